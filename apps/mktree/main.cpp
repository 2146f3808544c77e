#include "MkTreeTool.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    // The platform draws and measures text with Qt inside; its warnings about the desktop
    // session (no runtime folder and the like) are noise on a command line whose standard error
    // carries one line per failure.
    setenv("QT_LOGGING_RULES", "*.debug=false;*.info=false;*.warning=false", 0);
    return mktree::Run(argc, argv, std::cout, std::cerr);
}
