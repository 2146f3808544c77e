// The platform's message boxes and folder picker on Qt, answered by clicks once they show.

#include <qtbackend/QtDialogBackend.h>

#include "TestApplication.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

namespace {

// Shows a message box through the backend and returns the text it showed, once it was closed
// with its first button.
QString ShownText(const String& Message) {
    QString shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->buttons().front()->click();
    });
    QtDialogBackend backend;
    backend.MessageBox("Setup", Message, mtError, TMsgDlgButtons{mbOK});
    return shown;
}

TEST(DialogBackend, AMessageBreaksEachLineOnce) {
    qttest::App();
    struct Row {
        const char* Name;
        const char* Message;
    } const rows[] = {
        {"LF CR", "Cannot detect Delphi 4/5/6/7 installed.\n\rSetup will close."},
        {"CR LF", "Cannot detect Delphi 4/5/6/7 installed.\r\nSetup will close."},
        {"LF", "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(ShownText(row.Message).toStdString(),
                  "Cannot detect Delphi 4/5/6/7 installed.\nSetup will close.");
    }
}

// What the folder picker showed when it opened, and what it answered.
struct PickerRun {
    QString OpenedAt; // the folder current in its tree
    QString Path;     // its path field
    bool ChooseEnabled = false;
    bool Accepted = false;
    String Folder;
};

// Opens the picker at Proposed; Act may change the choice before Choose is clicked.
PickerRun RunPicker(
    const QString& Proposed, const std::function<void(QDialog*)>& Act = [](QDialog*) {}) {
    PickerRun run;
    QTimer::singleShot(0, [&run, &Act] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto* folders = picker->findChild<QTreeView*>("folders");
        ASSERT_NE(folders, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        run.OpenedAt = model->filePath(folders->currentIndex());
        run.Path = picker->findChild<QLineEdit*>("folderPath")->text();
        Act(picker);
        auto* choose = picker->findChild<QPushButton*>("choose");
        ASSERT_NE(choose, nullptr);
        run.ChooseEnabled = choose->isEnabled();
        if (choose->isEnabled())
            choose->click();
        else
            picker->reject();
    });
    QtDialogBackend backend;
    run.Folder = Proposed.toStdString();
    run.Accepted = backend.BrowseForFolder("Destination Folder", run.Folder, true);
    return run;
}

TEST(DialogBackend, TheFolderPickerOpensAtTheProposedFolderAndTakesOneNotMadeYet) {
    qttest::App();
    QTemporaryDir temp;
    const QString base = QDir(temp.path()).canonicalPath();
    ASSERT_TRUE(QDir(base).mkpath("Program Files"));

    // A proposed folder that does not exist yet: the picker opens in the nearest folder above
    // it, and the folder itself can be chosen.
    const QString proposed = base + "/Program Files/Velmora/mkTreeView";
    PickerRun run = RunPicker(proposed);
    EXPECT_EQ(run.OpenedAt, base + "/Program Files");
    EXPECT_EQ(run.Path, proposed);
    EXPECT_TRUE(run.ChooseEnabled);
    EXPECT_TRUE(run.Accepted);
    EXPECT_EQ(run.Folder, proposed.toStdString());

    // An existing one opens at itself.
    run = RunPicker(base + "/Program Files");
    EXPECT_EQ(run.OpenedAt, base + "/Program Files");
    EXPECT_EQ(run.Folder, (base + "/Program Files").toStdString());

    // A folder picked in the tree is the answer.
    run = RunPicker(proposed, [&base](QDialog* picker) {
        auto* folders = picker->findChild<QTreeView*>("folders");
        auto* model = qobject_cast<QFileSystemModel*>(folders->model());
        folders->setCurrentIndex(model->index(base));
    });
    EXPECT_EQ(run.Folder, base.toStdString());

    // Below a file no folder can be made: Choose stays disabled and nothing is chosen.
    ASSERT_TRUE(QFile(base + "/a file").open(QIODevice::WriteOnly));
    run = RunPicker(base + "/a file/below");
    EXPECT_FALSE(run.ChooseEnabled);
    EXPECT_FALSE(run.Accepted);
    EXPECT_EQ(run.Folder, (base + "/a file/below").toStdString());
}

} // namespace
