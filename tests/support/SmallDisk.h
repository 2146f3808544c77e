#pragma once
// A file system that fills up at once, for tests of what a full disk does to a save: a small
// tmpfs mounted on a folder of its own for the lifetime of the object. Mounting needs the
// privilege to mount; where it is missing, Mounted() is false and Reason() says why, and the
// test skips with that message.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

class TSmallDisk {
public:
    // Room for a few small files; anything of some size fills it.
    static constexpr const char* DefaultSize = "64k";
    // The file that Fill makes.
    static constexpr const char* FillerName = ".filler";

    explicit TSmallDisk(const std::string& Name, const char* Size = DefaultSize)
        : FFolder(std::filesystem::temp_directory_path() /
                  (Name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(FFolder);
        const std::string options = std::string("size=") + Size;
        if (::mount("tmpfs", FFolder.c_str(), "tmpfs", 0, options.c_str()) == 0)
            FMounted = true;
        else
            FReason = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) +
                      "); a full disk cannot be tested";
    }
    ~TSmallDisk() {
        if (FMounted)
            ::umount(FFolder.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(FFolder, ignored);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool Mounted() const { return FMounted; }
    const std::string& Reason() const { return FReason; }
    std::string Path(const std::string& Name) const { return (FFolder / Name).string(); }

    // Takes every byte left with a file of its own, so that the next write to the disk fails.
    void Fill() const {
        std::FILE* filler = std::fopen(Path(FillerName).c_str(), "wb");
        if (filler == nullptr)
            return;
        std::setvbuf(filler, nullptr, _IONBF, 0);
        const char block[512] = {};
        while (std::fwrite(block, 1, sizeof block, filler) == sizeof block) {
        }
        while (std::fwrite(block, 1, 1, filler) == 1) {
        }
        std::fclose(filler);
    }

private:
    std::filesystem::path FFolder;
    bool FMounted = false;
    std::string FReason;
};
