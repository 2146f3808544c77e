#include "MkTreeTool.h"

#include <iostream>

int main(int argc, char** argv) {
    return mktree::Run(argc, argv, std::cout, std::cerr);
}
