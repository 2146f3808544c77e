// The form designer: the stand-in for the IDE. It makes sure the IDE's registry keys exist,
// loads the packages of "Known Packages", and shows the palette, a form and the Object
// Inspector. With --list-palette it prints the palette and the packages that failed to load
// instead, with no window.
//
//   formdesigner [--machine DIR] [--root DIR] [FORM.dfm]
//   formdesigner --list-palette [--machine DIR] [--root DIR]

#include "DesignerWindow.h"
#include "IdeSettings.h"
#include "PackageLoader.h"

#include <qtbackend/DisplayCheck.h>
#include <qtbackend/QtDialogBackend.h>
#include <qtbackend/QtDialogDisplay.h>
#include <qtbackend/QtScreenBackend.h>

#include <base/CommandLine.h>
#include <base/Machine.h>
#include <vcl/Application.h>

#include <QApplication>

#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

constexpr int ExitFailure = 1;

const TProgramText Program{
    "formdesigner",
    "usage: formdesigner [--machine DIR] [--root DIR] [FORM]\n"
    "       formdesigner --list-palette [--machine DIR] [--root DIR]\n"
    "       formdesigner --help | --version\n",
    "The form designer loads the packages that the machine's registry lists under the IDE's\n"
    "\"Known Packages\", shows their palette, a form (FORM, a .dfm file, when given) and the\n"
    "Object Inspector; it needs a display. --list-palette prints the palette and the packages\n"
    "that failed to load instead, without a window.\n"
    "\n"
    "  --machine DIR   the machine folder (else $MKT_MACHINE, else\n"
    "                  ~/.local/share/mkTreeView/machine)\n"
    "  --root DIR      the IDE's root folder, by default the program's own folder\n"
    "\n"
    "Exit status: 0 success, 1 a registry or file that cannot be read at start, 2 a usage\n"
    "error or no display.\n"};

struct Options {
    bool ListPalette = false;
    String Root;
    String Form;
};

// Reads the arguments; returns what is wrong with them, or an empty string.
String ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const String arg = argv[i];
        if (arg == "--list-palette") {
            options.ListPalette = true;
        } else if (arg == "--root" && i + 1 < argc) {
            options.Root = argv[++i];
        } else if (arg.rfind("--root=", 0) == 0) {
            options.Root = arg.substr(std::strlen("--root="));
        } else if (arg == "--root") {
            return "--root needs a folder";
        } else if (!arg.empty() && !IsOptionArgument(arg) && options.Form.empty()) {
            options.Form = arg;
        } else {
            return UnexpectedArgumentMessage(arg);
        }
    }
    return {};
}

// The designer's own folder, the IDE's root folder: where the program lives, unless --root
// says otherwise.
String OwnFolder(const Options& options, const char* argv0) {
    if (!options.Root.empty())
        return std::filesystem::absolute(options.Root).lexically_normal().string();
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::absolute(argv0) : self).parent_path().string();
}

void ReportSettingsProblems(const std::vector<String>& problems) {
    for (const String& line : problems)
        std::cerr << line << '\n';
}

int ListPalette() {
    const auto results = formdesigner::LoadKnownPackages();
    for (const String& line : formdesigner::PaletteLines())
        std::cout << line << '\n';
    for (const auto& result : results)
        if (!result.Loaded)
            std::cout << formdesigner::PackageFailureLine(result) << '\n';
    return 0;
}

int Run(const Options& options, int argc, char** argv) {
    ReportSettingsProblems(formdesigner::EnsureIdeSettings(OwnFolder(options, argv[0])));
    if (options.ListPalette)
        return ListPalette();

    QApplication app(argc, argv);
    qtbackend::Install(app);
    // The trees take the look of the desktop's style, as the widgets beside them do.
    Application->SetVisualStyles(true);
    QtDialogBackend dialogs;
    SetDialogBackend(&dialogs);
    qtbackend::QtDialogDisplay display;

    auto results = formdesigner::LoadKnownPackages();
    for (const auto& result : results)
        if (!result.Loaded)
            std::cerr << formdesigner::PackageFailureLine(result) << '\n';
    formdesigner::DesignerWindow window(std::move(results));
    window.resize(1000, 640);
    window.show();
    window.ReportPackageFailures();
    if (!options.Form.empty())
        window.OpenFormFile(options.Form);
    const int code = app.exec();
    SetDialogBackend(nullptr);
    return code;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto status = AnswerHelpOrVersion(argc, argv, Program, std::cout, std::cerr))
        return *status;
    if (!TakeMachineOption(argc, argv))
        return ReportUsageError(Program, "--machine needs a folder", std::cerr);
    Options options;
    if (const String error = ParseOptions(argc, argv, options); !error.empty())
        return ReportUsageError(Program, error, std::cerr);
    if (!options.ListPalette && !qtbackend::DisplayAvailable()) {
        std::cerr << qtbackend::NoDisplayMessage(
                         Program.Name, "formdesigner --list-palette lists the palette without one")
                  << '\n';
        return ExitUsageError;
    }
    // A registry or file the designer cannot read at start ends it with the reason, not a crash.
    try {
        return Run(options, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return ExitFailure;
    }
}
