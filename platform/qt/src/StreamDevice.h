#pragma once
// A Qt output device over a stream of the platform, for Qt writers (the PDF writer) whose own
// files would report no write errors. A write the stream refuses keeps the system's reason, and
// every later write fails too, so that the writer's output is known to be whole or not.

#include <base/Stream.h>

#include <QIODevice>

namespace qtbackend {

class StreamDevice final : public QIODevice {
public:
    // Opens the device for writing; Stream must outlive it.
    explicit StreamDevice(TStream* Stream);

    bool isSequential() const override { return true; }
    // Whether a write failed, and the system's reason (an errno value; EIO when the stream gave
    // none).
    bool Failed() const { return FError != 0; }
    int Error() const { return FError; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override;

private:
    TStream* FStream;
    int FError = 0;
};

} // namespace qtbackend
