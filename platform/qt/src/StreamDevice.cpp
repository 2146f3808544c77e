/*
 * Forwards the bytes a Qt writer hands over to a TStream, piece by piece, and turns the first
 * short write into a lasting failure.
 */
#include "StreamDevice.h"

#include <base/SysUtils.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace qtbackend {

StreamDevice::StreamDevice(TStream* Stream) : FStream(Stream) {
    open(QIODevice::WriteOnly);
}

qint64 StreamDevice::writeData(const char* Data, qint64 Size) {
    if (FError != 0)
        return -1;
    qint64 done = 0;
    while (done < Size) {
        // Write counts in Integer, so a larger block is split rather than cut off by the cast.
        const auto piece = static_cast<Integer>(
            std::min<qint64>(Size - done, std::numeric_limits<Integer>::max()));
        const Integer n = FStream->Write(Data + done, piece);
        // A negative result adds nothing and, being below piece, takes the error path.
        done += std::max(n, 0);
        if (n < piece) {
            const int error = FStream->GetLastError();
            FError = error != 0 ? error : EIO;
            setErrorString(QString::fromStdString(SysErrorMessage(FError)));
            return -1;
        }
    }
    return done;
}

} // namespace qtbackend
