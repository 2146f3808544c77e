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

#include <qtbackend/QtDialogBackend.h>
#include <qtbackend/QtDialogDisplay.h>
#include <qtbackend/QtScreenBackend.h>

#include <base/Machine.h>
#include <vcl/Application.h>

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitFailure = 1;

const char Usage[] = "usage: formdesigner [--machine DIR] [--root DIR] [FORM]\n"
                     "       formdesigner --list-palette [--machine DIR] [--root DIR]\n";

struct Options {
    bool ListPalette = false;
    String Root;
    String Form;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const String arg = argv[i];
        if (arg == "--list-palette") {
            options.ListPalette = true;
        } else if (arg == "--root" && i + 1 < argc) {
            options.Root = argv[++i];
        } else if (arg.rfind("--root=", 0) == 0) {
            options.Root = arg.substr(std::strlen("--root="));
        } else if (!arg.empty() && arg[0] != '-' && options.Form.empty()) {
            options.Form = arg;
        } else {
            return false;
        }
    }
    return true;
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
    Options options;
    if (!TakeMachineOption(argc, argv) || !ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return ExitUsage;
    }
    // A registry or file the designer cannot read at start ends it with the reason, not a crash.
    try {
        return Run(options, argc, argv);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return ExitFailure;
    }
}
