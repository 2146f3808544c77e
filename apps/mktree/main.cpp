#include "MkTreeTool.h"

#include <base/Machine.h>

#include <cstdlib>
#include <iostream>

namespace {
constexpr int UsageErrorStatus = 2;
}

int main(int argc, char** argv) {
    // The platform draws and measures text with Qt inside; its warnings about the desktop
    // session (no runtime folder and the like) are noise on a command line whose standard error
    // carries one line per failure.
    setenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false", 0);
    // Like every program of the product it runs in the machine folder that --machine names.
    if (!TakeMachineOption(argc, argv)) {
        std::cerr << "mktree: --machine needs a folder\n";
        return UsageErrorStatus;
    }
    return mktree::Run(argc, argv, std::cout, std::cerr);
}
