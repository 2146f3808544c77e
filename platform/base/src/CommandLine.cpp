/*
 * Answers the command-line requests that programs share and words their errors, writing only to
 * the streams passed in. A caller gets an exit code to return, or nullopt when it should carry on,
 * and output counts as delivered only once FinishOutput has flushed it.
 */
#include <base/CommandLine.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr char HelpOption[] = "--help";
constexpr char VersionOption[] = "--version";
constexpr char EndOfOptions[] = "--";

} // namespace

String ProductVersion() {
    return MKTREE_VERSION;
}

// A lone "-" is an ordinary argument, while "--" counts as an option.
bool IsOptionArgument(const String& Arg) {
    return Arg.size() > 1 && Arg[0] == '-';
}

String UnexpectedArgumentMessage(const String& Arg) {
    return (IsOptionArgument(Arg) ? "unknown option " : "unexpected argument ") + Arg;
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const* argv,
                                       const TProgramText& Program, std::ostream& Out,
                                       std::ostream& Err) {
    for (int i = 1; i < argc; ++i) {
        // Whatever follows "--" is left alone, even if it reads "--help".
        if (std::strcmp(argv[i], EndOfOptions) == 0)
            break;
        if (std::strcmp(argv[i], HelpOption) == 0) {
            Out << Program.Usage;
            if (!Program.Help.empty())
                Out << '\n' << Program.Help;
            return FinishOutput(Program.Name, Out, Err);
        }
        if (std::strcmp(argv[i], VersionOption) == 0) {
            Out << Program.Name << ' ' << ProductVersion() << '\n';
            return FinishOutput(Program.Name, Out, Err);
        }
    }
    return std::nullopt;
}

int FinishOutput(const String& ProgramName, std::ostream& Out, std::ostream& Err) {
    // Cleared first, so that a stream that failed earlier is not reported with an unrelated errno;
    // the reason is left out when errno stays 0.
    errno = 0;
    Out.flush();
    if (Out)
        return 0;
    const int error = errno;
    Err << ProgramName << ": cannot write to standard output" << (error != 0 ? ": " : "")
        << (error != 0 ? std::strerror(error) : "") << '\n';
    return 1;
}

int ReportUsageError(const TProgramText& Program, const String& Message, std::ostream& Err) {
    Err << Program.Name << ": " << Message << '\n' << Program.Usage;
    return ExitUsageError;
}
