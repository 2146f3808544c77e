// The setup program: the wizard, or with --unattended the same steps without a window. Both run
// in the machine folder chosen by --machine DIR (or MKT_MACHINE), from the distribution folder
// that holds "vcl", "help", "sample" and "readme.txt" (the current folder, or --source DIR).

#include "Unattended.h"
#include "confirm.h"
#include "installer.h"

#include <base/Machine.h>
#include <qtbackend/QtDialogBackend.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (!TakeMachineOption(argc, argv)) {
        std::fputs("setup: --machine needs a folder\n", stderr);
        return ExitUsage;
    }
    EnsureMachineFolders();
    if (IsUnattended(argc, argv))
        return RunUnattended(argc, argv);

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
