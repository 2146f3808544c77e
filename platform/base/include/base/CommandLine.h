#pragma once
// What every program of the product answers alike on its command line: --help prints the
// program's usage and help on standard output, --version its name and the product's version,
// both with exit status 0; an unknown option or a missing argument is a usage error, one line
// naming it and then the usage on standard error, with exit status 2.

#include <base/Types.h>

#include <optional>
#include <ostream>

// The exit status of a usage error.
inline constexpr int ExitUsageError = 2;

// How a program introduces itself on its command line.
struct TProgramText {
    // The name its messages start with ("mktree").
    String Name;
    // The usage lines, the first starting with "usage: ", each ending in a line feed.
    String Usage;
    // What --help prints after the usage and an empty line; may be empty.
    String Help;
};

// The product's version, as the build names it ("0.1.0").
String ProductVersion();

// Whether a command-line argument is an option: it starts with '-' and is more than "-" alone,
// which names standard input or output by custom.
bool IsOptionArgument(const String& Arg);

// What a usage error says of an argument a program does not take: "unknown option --x", or
// "unexpected argument x" for one that is not an option.
String UnexpectedArgumentMessage(const String& Arg);

// Looks for --help and --version among the arguments, up to a "--" that ends the options. When
// one is there, prints the usage and help, or the name and version, on Out and returns the exit
// status of FinishOutput. Returns nothing when neither is there.
std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv,
                                       const TProgramText& Program, std::ostream& Out,
                                       std::ostream& Err);

// Output that could not be written is a failure, not a success with nothing to show: flushes Out
// and returns 0 when all of it was written, else says so on Err, in one line that starts with
// the program's name, and returns 1.
int FinishOutput(const String& ProgramName, std::ostream& Out, std::ostream& Err);

// Reports a usage error on Err: the program's name and Message on one line, then the usage.
// Returns ExitUsageError.
int ReportUsageError(const TProgramText& Program, const String& Message, std::ostream& Err);
