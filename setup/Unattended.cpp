/*
 * Runs the setup from the command line without the wizard and reports through the terminal and the
 * exit code. RunUnattended parses the options, settles the destination, enters the source folder
 * and checks the requested versions against the detected ones before handing the work to
 * TSetupActions. Bad options end with the usage text and ExitUsage, while later failures go
 * through Fail and end with ExitFailure.
 */
#include "Unattended.h"

#include "SetupActions.h"

#include <base/Exceptions.h>
#include <base/Machine.h>
#include <base/SysUtils.h>
#include <win/WinFiles.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

constexpr char Usage[] =
    "usage: setup --unattended --install|--uninstall --versions N[,N...] [--dest PATH]\n"
    "             [--source DIR] [--machine DIR]\n"
    "  N is a Delphi version from 4 to 7; PATH a DOS path (C:\\...) or a Linux path.\n";

// install and uninstall are separate flags so that ParseOptions can tell when both or neither were
// given.
struct TOptions {
    bool install = false;
    bool uninstall = false;
    std::vector<int> versions;
    String destination;
    String source;
};

// "7, 5,5" yields 5 and 7. Items are added to what the list already holds, so a repeated
// --versions option extends the choice. After a false return the list may be partly filled.
bool ParseVersions(const String& text, std::vector<int>& versions) {
    std::size_t begin = 0;
    // The bound includes text.size() so that the empty item after a trailing comma is still seen:
    // "5," is refused, as is an empty text.
    while (begin <= text.size()) {
        std::size_t end = text.find(',', begin);
        if (end == String::npos)
            end = text.size();
        const String item = Trim(text.substr(begin, end - begin));
        Integer N = 0;
        if (!TryStrToInt(item, N) || N < FirstDelphiVersion || N > LastDelphiVersion)
            return false;
        if (std::find(versions.begin(), versions.end(), N) == versions.end())
            versions.push_back(N);
        begin = end + 1;
    }
    // The versions are always handled in the order 4, 5, 6, 7.
    std::sort(versions.begin(), versions.end());
    return !versions.empty();
}

// An option that takes a value consumes the next argument through ++i. When the value is absent,
// or empty for --dest and --source, the chain falls through to the final else and the whole
// command line is refused.
bool ParseOptions(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const String arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--unattended")
            continue;
        if (arg == "--install")
            options.install = true;
        else if (arg == "--uninstall")
            options.uninstall = true;
        else if (arg == "--versions" && hasValue) {
            if (!ParseVersions(argv[++i], options.versions))
                return false;
        } else if (arg == "--dest" && hasValue && argv[i + 1][0] != 0)
            options.destination = argv[++i];
        else if (arg == "--source" && hasValue && argv[i + 1][0] != 0)
            options.source = argv[++i];
        else
            return false;
    }
    // The inequality holds when exactly one of the two actions was chosen.
    return options.install != options.uninstall && !options.versions.empty();
}

// Messages meant for a message box separate lines with a line feed and a carriage return; a
// terminal wants the line feed alone.
String ForTerminal(const String& text) {
    String out;
    for (char c : text)
        if (c != '\r')
            out += c;
    return out;
}

// Returns the exit code so that callers can print the message and leave in a single return
// statement.
int Fail(const String& message) {
    std::fprintf(stderr, "%s\n", ForTerminal(message).c_str());
    return ExitFailure;
}

} // namespace

bool IsUnattended(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--unattended") == 0)
            return true;
    return false;
}

int RunUnattended(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    const String windowsFolder = TSetupActions::ReadWindowsFolder();
    const String systemFolder = TSetupActions::ReadSystemFolder();
    // A Linux destination gets its DOS name before the current folder changes, so that the
    // registry holds names the IDE's side can read back.
    String destination = options.destination.empty()
                             ? TSetupActions::DefaultDestination(windowsFolder)
                             : options.destination;
    if (!IsDosPath(destination))
        destination = UnixPathToDos(destination);
    // InstallRun copies from names relative to the current folder, so the change must come before
    // it runs.
    if (!options.source.empty() && ::chdir(DosPathToUnix(options.source).c_str()) != 0)
        return Fail("Cannot open the source folder \"" + options.source + "\".");
    try {
        const std::vector<int> detected = TSetupActions::DetectVersions();
        if (detected.empty())
            return Fail("Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close.");
        // All requested versions are checked before the first one is handled, so one undetected
        // version stops the run before any file or registry entry is changed.
        for (int N : options.versions)
            if (std::find(detected.begin(), detected.end(), N) == detected.end())
                return Fail("Delphi " + std::to_string(N) + " is not detected.");
        TSetupActions actions(destination, systemFolder);
        String results;
        // The inner try exists because results is still in scope in its handler; the outer one
        // covers failures from detection and construction, when there are no result lines to
        // print.
        try {
            if (options.uninstall) {
                actions.UninstallRun(options.versions, results);
            } else {
                // Only an install needs the folder. Uninstalling finds the old search path entry
                // through the registry, so --dest does not affect it.
                if (!actions.MakeDestination())
                    return Fail("Cannot create destination folder.");
                actions.InstallRun(options.versions, results);
            }
        } catch (const Exception& error) {
            // The lines of the versions finished before the failure still tell what was done.
            std::fputs(ForTerminal(results).c_str(), stdout);
            return Fail(error.Message());
        }
        String out = ForTerminal(results);
        // An install ends with the help line, which has no line break, so one is added. Uninstall
        // results already end in a line feed once the carriage returns are gone.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        std::fputs(out.c_str(), stdout);
        return ExitSuccess;
    } catch (const Exception& error) {
        return Fail(error.Message());
    }
}
