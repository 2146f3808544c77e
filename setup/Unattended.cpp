/*
 * Carries out setup's install or uninstall from command-line arguments alone and reports through
 * the exit status and the standard streams. RunUnattended first turns the arguments into a
 * TOptions through ParseOptions, then settles the destination, changes to the source folder,
 * checks the wanted versions against the detected ones and hands the work to TSetupActions. The
 * order matters, because changing the current folder affects the whole process and every relative
 * path used after it. Usage errors end the run before any folder is read or changed.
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
#include <iostream>
#include <unistd.h>

namespace {

constexpr char Usage[] =
    "usage: setup [--machine DIR]\n"
    "       setup --unattended --install|--uninstall --versions N[,N...] [--dest PATH]\n"
    "             [--source DIR] [--machine DIR]\n"
    "       setup --help | --version\n";

// The range 4 to 7 is spelled out here and in ParseOptions' message, while ParseVersions checks
// against FirstDelphiVersion and LastDelphiVersion, so a change to those constants has to be
// carried into both texts.
constexpr char Help[] =
    "Setup installs the component's packages, help and sample from the distribution folder\n"
    "into the machine folder (--machine DIR, else $MKT_MACHINE, else\n"
    "~/.local/share/mkTreeView/machine) and registers them with the Delphi versions found\n"
    "there. Without --unattended it shows its wizard, which needs a display and installs from\n"
    "the current folder; --unattended takes the same steps without a window:\n"
    "\n"
    "  --install | --uninstall   what to do\n"
    "  --versions N[,N...]       the Delphi versions, each from 4 to 7\n"
    "  --dest PATH               where to install: a DOS path (C:\\...) or a Linux path;\n"
    "                            by default the wizard's proposed folder\n"
    "  --source DIR              the distribution folder, by default the current folder\n"
    "\n"
    "Exit status: 0 success, 1 a failure (the message on standard error), 2 a usage error.\n";

// Install and uninstall are separate flags so that giving both can be told from giving one. An
// empty destination or source means the option was not given.
struct TOptions {
    bool install = false;
    bool uninstall = false;
    std::vector<int> versions;
    String destination;
    String source;
};

// Adds to the list instead of replacing it, so a repeated --versions accumulates. "7, 4,7" gives
// the items 7, 4 and 7, is stored as 7, 4 and ends up sorted as 4, 7. On false the list may
// already hold the items before the bad one.
bool ParseVersions(const String& text, std::vector<int>& versions) {
    std::size_t begin = 0;
    // With <= the empty item after a trailing comma is still examined: for "4," begin reaches 2,
    // the text's size. After the last item begin is size + 1, which ends the loop.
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

// Reads the unattended mode's arguments; returns what is wrong with them, or an empty string.
String ParseOptions(int argc, char** argv, TOptions& options) {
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
            // The index moves on before the check, so argv[i] in the message is the rejected
            // value, not the option.
            if (!ParseVersions(argv[++i], options.versions))
                return String("--versions takes Delphi versions from 4 to 7, not ") + argv[i];
        } else if (arg == "--dest" && hasValue && argv[i + 1][0] != 0)
            options.destination = argv[++i];
        else if (arg == "--source" && hasValue && argv[i + 1][0] != 0)
            options.source = argv[++i];
        else if (arg == "--versions" || arg == "--dest" || arg == "--source")
            return arg + " needs a value";
        else
            return UnexpectedArgumentMessage(arg);
    }
    // The flags are equal when both or neither were given.
    if (options.install == options.uninstall)
        return "give one of --install and --uninstall";
    if (options.versions.empty())
        return "--versions is missing";
    return {};
}

// Messages meant for a message box separate lines with a line feed and a carriage return; a
// terminal wants the line feed alone.
String ForTerminal(const String& text) {
    return AdjustLineBreaks(text, tlbsLF);
}

int Fail(const String& message) {
    std::fprintf(stderr, "%s\n", ForTerminal(message).c_str());
    return ExitFailure;
}

} // namespace

const TProgramText& SetupProgramText() {
    static const TProgramText text{"setup", Usage, Help};
    return text;
}

bool IsUnattended(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--unattended") == 0)
            return true;
    return false;
}

int RunUnattended(int argc, char** argv) {
    TOptions options;
    if (const String error = ParseOptions(argc, argv, options); !error.empty())
        return ReportUsageError(SetupProgramText(), error, std::cerr);
    const String windowsFolder = TSetupActions::ReadWindowsFolder();
    const String systemFolder = TSetupActions::ReadSystemFolder();
    // A Linux destination gets its DOS name before the current folder changes, so that the
    // registry holds names the IDE's side can read back.
    String destination = options.destination.empty()
                             ? TSetupActions::DefaultDestination(windowsFolder)
                             : options.destination;
    // UnixPathToDos runs while the starting folder is still current.
    if (!IsDosPath(destination))
        destination = UnixPathToDos(destination);
    if (!options.source.empty() && ::chdir(DosPathToUnix(options.source).c_str()) != 0)
        return Fail("Cannot open the source folder \"" + options.source + "\".");
    try {
        const std::vector<int> detected = TSetupActions::DetectVersions();
        if (detected.empty())
            return Fail("Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close.");
        // All wanted versions are checked before any is handled: with 4,7 asked for and only 4
        // detected, nothing is done for 4 either.
        for (int N : options.versions)
            if (std::find(detected.begin(), detected.end(), N) == detected.end())
                return Fail("Delphi " + std::to_string(N) + " is not detected.");
        TSetupActions actions(destination, systemFolder);
        // Declared outside the inner try so that its handler can still print the lines gathered so
        // far.
        String results;
        try {
            // ParseOptions lets exactly one flag through, so the else branch means install.
            if (options.uninstall) {
                actions.UninstallRun(options.versions, results);
            } else {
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
        // Ends the last line for the terminal; empty results print nothing at all.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        std::fputs(out.c_str(), stdout);
        return ExitSuccess;
    } catch (const Exception& error) {
        // Catches errors from the detection and from setting up the actions, where there are no
        // result lines to print.
        return Fail(error.Message());
    }
}
