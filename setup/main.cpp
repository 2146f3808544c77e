// The setup program: the wizard, or with --unattended the same steps without a window. Both run
// in the machine folder chosen by --machine DIR (or MKT_MACHINE), from the distribution folder
// that holds "vcl", "help", "sample" and "readme.txt" (the current folder, or --source DIR).

#include "Unattended.h"
#include "confirm.h"
#include "installer.h"

#include <base/Machine.h>
#include <qtbackend/DisplayCheck.h>
#include <qtbackend/QtDialogBackend.h>

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    if (const auto status =
            AnswerHelpOrVersion(argc, argv, SetupProgramText(), std::cout, std::cerr))
        return *status;
    if (!TakeMachineOption(argc, argv))
        return ReportUsageError(SetupProgramText(), "--machine needs a folder", std::cerr);
    if (IsUnattended(argc, argv)) {
        EnsureMachineFolders();
        return RunUnattended(argc, argv);
    }
    // The wizard takes no arguments but the machine folder.
    if (argc > 1)
        return ReportUsageError(SetupProgramText(), UnexpectedArgumentMessage(argv[1]), std::cerr);
    if (!qtbackend::DisplayAvailable()) {
        std::cerr << qtbackend::NoDisplayMessage(
                         "setup", "setup --unattended installs without one (see setup --help)")
                  << '\n';
        return ExitUsage;
    }
    EnsureMachineFolders();

    QApplication app(argc, argv);
    QtDialogBackend dialogs;
    SetDialogBackend(&dialogs);
    // Both forms are made before the message loop starts, the main window first.
    TfrmMain mainForm;
    TfrmConfirm confirmForm(&mainForm);
    int status = 0;
    if (!mainForm.IsTerminated()) {
        QObject::connect(&mainForm, &TfrmMain::terminated, &app, &QApplication::quit);
        mainForm.show();
        status = app.exec();
    }
    SetDialogBackend(nullptr);
    return status;
}
