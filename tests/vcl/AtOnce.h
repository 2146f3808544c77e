#pragma once
// Runs work in two processes that start at the same moment, for tests of programs that change
// the same files at once. Each child ends with work's result as its exit status; the test fails
// unless both end with 0.

#include <gtest/gtest.h>

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

inline void RunTwoAtOnce(const std::function<int(int process)>& work) {
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    pid_t children[2];
    for (int process = 0; process < 2; ++process) {
        children[process] = ::fork();
        ASSERT_GE(children[process], 0);
        if (children[process] == 0) {
            ::close(gate[1]);
            char go;
            // Both start when the parent closes the pipe.
            if (::read(gate[0], &go, 1) < 0)
                ::_exit(2);
            ::_exit(work(process));
        }
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}
