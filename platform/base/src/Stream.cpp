#include <base/Stream.h>

#include <base/Consts.h>
#include <base/Exceptions.h>
#include <base/Format.h>
#include <base/SysUtils.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// CopyFrom moves data through a buffer of this size.
constexpr Integer CopyBufferSize = 0xF000;
} // namespace

Int64 TStream::GetSize() {
    const Int64 position = Seek(0, soCurrent);
    const Int64 size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(Int64) {}

Int64 TStream::SeekTarget(Int64 position, Int64 size, Int64 offset, TSeekOrigin origin) {
    const Int64 base = origin == soBeginning ? 0 : origin == soCurrent ? position : size;
    if (offset < -base || offset > std::numeric_limits<Int64>::max() - base)
        return -1;
    return base + offset;
}

// The platform's message, then the file and the system's reason where the stream knows them:
// "Stream read error in file "a.mkt". Input/output error".
String TStream::ErrorText(const char* message) const {
    String text = message;
    const String subject = GetErrorSubject();
    if (!subject.empty())
        text += Format(SStreamErrorFile, subject);
    if (const int error = GetLastError(); error != 0)
        text += ". " + SysErrorMessage(error);
    return text;
}

void TStream::ReadError() const {
    throw EReadError(ErrorText(SReadError));
}

void TStream::WriteError() const {
    throw EWriteError(ErrorText(SWriteError));
}

void TStream::ReadBuffer(void* buffer, Integer count) {
    if (count != 0 && Read(buffer, count) != count)
        ReadError();
}

void TStream::WriteBuffer(const void* buffer, Integer count) {
    if (count != 0 && Write(buffer, count) != count)
        WriteError();
}

Int64 TStream::CopyFrom(TStream* source, Int64 count) {
    if (count < 0)
        throw EReadError(SReadError);
    if (count == 0) {
        source->SetPosition(0);
        return CopyToEnd(source);
    }
    const Int64 total = count;
    std::vector<Byte> buffer(static_cast<std::size_t>(std::min<Int64>(count, CopyBufferSize)));
    while (count > 0) {
        const Integer n = static_cast<Integer>(std::min<Int64>(count, CopyBufferSize));
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

Int64 TStream::CopyToEnd(TStream* source) {
    std::vector<Byte> buffer(static_cast<std::size_t>(CopyBufferSize));
    Int64 total = 0;
    for (;;) {
        const Integer n = source->Read(buffer.data(), CopyBufferSize);
        if (n > 0)
            WriteBuffer(buffer.data(), n);
        total += std::max(n, 0);
        // A read that moves fewer bytes than asked has met the end of the data (or a failure).
        if (n < CopyBufferSize)
            break;
    }
    if (source->GetLastError() != 0)
        source->ReadError();
    return total;
}
