#pragma once
// Setup without a window, for scripts:
//   setup --unattended --install|--uninstall --versions 4,7 [--dest PATH] [--source DIR]
// (--machine DIR is taken by the program before). Prints the result lines on standard output;
// a failure prints the program's message on standard error.

#include <base/CommandLine.h>

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = ExitUsageError;

// Setup's usage and help, both modes', for --help and for usage errors.
const TProgramText& SetupProgramText();

// Whether the arguments ask for the unattended mode.
bool IsUnattended(int argc, char** argv);
// Runs it; returns the exit status.
int RunUnattended(int argc, char** argv);
