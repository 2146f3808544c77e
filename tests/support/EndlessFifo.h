#pragma once
// A named pipe with a writer that sends a head and then zeros for as long as the reader reads, up
// to a cap: a source that, for the reader, never ends. The cap keeps a reader that reads all of
// its source (the fault the tests look for) from taking the machine's memory; how much was
// written tells a test how far the reader read.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TEndlessFifo {
public:
    // More than any reader that stops at once takes, and little enough to fill memory with.
    static constexpr long long Cap = 64ll << 20;

    TEndlessFifo(std::string Path, std::string Head) : FPath(std::move(Path)) {
        // A reader that stops closes the pipe: the writer's next write fails instead of
        // killing the process.
        std::signal(SIGPIPE, SIG_IGN);
        ::mkfifo(FPath.c_str(), 0600);
        FWriter = std::thread([this, head = std::move(Head)] {
            const int fd = ::open(FPath.c_str(), O_WRONLY);
            if (fd < 0)
                return;
            if (::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()))
                FWritten += static_cast<long long>(head.size());
            static const char zeros[1 << 16] = {};
            while (FWritten < Cap) {
                const ssize_t n = ::write(fd, zeros, sizeof zeros);
                if (n <= 0)
                    break;
                FWritten += n;
            }
            ::close(fd);
        });
    }
    ~TEndlessFifo() {
        Join();
        std::filesystem::remove(FPath);
    }
    TEndlessFifo(const TEndlessFifo&) = delete;
    TEndlessFifo& operator=(const TEndlessFifo&) = delete;

    const std::string& Path() const { return FPath; }
    // Waits for the writer, which ends when the reader has closed the pipe or the cap is
    // reached, and returns how many bytes it wrote. A reader that never opened the pipe is
    // stood in for, so that the writer does not wait forever.
    long long Join() {
        if (FWriter.joinable()) {
            const int fd = ::open(FPath.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            FWriter.join();
        }
        return FWritten;
    }

private:
    std::string FPath;
    std::thread FWriter;
    long long FWritten = 0;
};
