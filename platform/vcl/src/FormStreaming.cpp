#include <base/AtomicFile.h>
#include <base/Format.h>
#include <base/MemoryStream.h>
#include <vcl/Component.h>
#include <vcl/Filer.h>
#include <vcl/FormText.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr char SOnLine[] = "%s on line %d";

bool StartsWithSignature(TStream* stream) {
    const Int64 position = stream->GetPosition();
    char signature[4] = {};
    const Integer count = stream->Read(signature, 4);
    stream->SetPosition(position);
    return count == 4 && std::memcmp(signature, FilerSignature, 4) == 0;
}

// The text line that produced the binary form at offset: the last marked item starting there or
// before.
Integer LineAt(const kernel::TLineMap& lines, Int64 offset) {
    Integer line = lines.empty() ? 1 : lines.front().second;
    for (const auto& [start, textLine] : lines) {
        if (start > offset)
            break;
        line = textLine;
    }
    return line;
}

} // namespace

void WriteComponentToStream(TComponent* Component, TStream* Stream, TFormEncoding Encoding,
                            TComponent* Ancestor) {
    if (Encoding == TFormEncoding::Binary) {
        TWriter writer(Stream);
        writer.WriteDescendent(Component, Ancestor);
        return;
    }
    TMemoryStream binary;
    {
        TWriter writer(&binary);
        writer.WriteDescendent(Component, Ancestor);
    }
    binary.SetPosition(0);
    ObjectBinaryToText(&binary, Stream);
}

void WriteComponentToFile(TComponent* Component, const String& FileName, TFormEncoding Encoding,
                          TComponent* Ancestor) {
    SaveStreamToFileAtomically(FileName, [&](TStream* stream) {
        WriteComponentToStream(Component, stream, Encoding, Ancestor);
    });
}

TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Root, TComponent* Owner) {
    if (StartsWithSignature(Stream)) {
        TReader reader(Stream);
        return reader.ReadRootComponent(Root, Owner);
    }
    TMemoryStream binary;
    kernel::TLineMap lines;
    kernel::ObjectTextToBinary(Stream, &binary, &lines);
    binary.SetPosition(0);
    TReader reader(&binary);
    try {
        return reader.ReadRootComponent(Root, Owner);
    } catch (Exception& error) {
        // The binary form is only a step on the way; the user needs to know where in the text.
        error.SetMessage(Format(SOnLine, error.Message(), LineAt(lines, reader.GetPosition())));
        throw;
    }
}

// The form is read whole first: the reader checks lengths against the bytes left, which a pipe or
// a device does not report.
TComponent* ReadComponentFromFile(const String& FileName, TComponent* Root, TComponent* Owner) {
    TMemoryStream content;
    content.LoadFromFile(FileName);
    return ReadComponentFromStream(&content, Root, Owner);
}
