#pragma once
// A stand-in for Wine's server on a machine folder, for tests: a child process that holds the lock
// of the server's folder as a running server does, named the way Debian's Wine names it (the
// prefix's file "wineserver" says where the server's folder lies). The lock goes when the object
// does.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TFakeWineServer {
public:
    TFakeWineServer(const std::filesystem::path& machineFolder,
                    const std::filesystem::path& scratch) {
        struct stat info {};
        EXPECT_EQ(::stat(machineFolder.c_str(), &info), 0);
        char name[64];
        std::snprintf(name, sizeof name, "server-%llx-%llx",
                      static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino));
        const std::filesystem::path folder = scratch / name;
        std::filesystem::create_directories(folder);
        std::ofstream(machineFolder / "wineserver") << scratch.string();
        const std::string lock = (folder / "lock").string();
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        FChild = ::fork();
        if (FChild == 0) {
            const int handle = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
            struct flock hold {};
            hold.l_type = F_WRLCK;
            hold.l_whence = SEEK_SET;
            hold.l_len = 1;
            if (handle < 0 || ::fcntl(handle, F_SETLK, &hold) != 0)
                ::_exit(1);
            if (::write(ready[1], "r", 1) != 1)
                ::_exit(1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char answer = 0;
        EXPECT_EQ(::read(ready[0], &answer, 1), 1) << "the stand-in holds the lock";
        ::close(ready[0]);
    }
    ~TFakeWineServer() {
        ::kill(FChild, SIGKILL);
        int status = 0;
        ::waitpid(FChild, &status, 0);
    }
    TFakeWineServer(const TFakeWineServer&) = delete;
    TFakeWineServer& operator=(const TFakeWineServer&) = delete;

    pid_t Process() const { return FChild; }

private:
    pid_t FChild = -1;
};
