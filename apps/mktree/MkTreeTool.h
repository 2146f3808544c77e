#pragma once
// The mktree command-line tool, callable in-process: runs one command line and returns the exit
// status (0 success, 1 a file that cannot be read, written or is malformed, 2 a usage error).

#include <ostream>

namespace mktree {

int Run(int argc, const char* const* argv, std::ostream& Out, std::ostream& Err);

} // namespace mktree
