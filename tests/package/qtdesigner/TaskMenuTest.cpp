// The task menu of a placed mkTreeViewWidget, as Designer shows it: the component editor's five
// commands with their captions, driven offscreen. Modal dialogs are answered from a script: the
// items editor through its buttons, the file dialogs through the platform's dialog interface,
// and the errors reported are recorded.

#include "../ModalScript.h"

#include <mkTreeViewTaskMenu.h>

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/mkTreeViewWidget.h>
#include <vcl/Application.h>
#include <vcl/Dialogs.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

// Answers file dialogs with the next scripted name (an empty one cancels) and records the
// errors reported.
class ScriptedDialogs : public IDialogDisplay, public IErrorDisplay {
public:
    ScriptedDialogs() {
        SetDialogDisplay(this);
        Application->SetErrorDisplay(this);
    }
    ~ScriptedDialogs() override {
        SetDialogDisplay(nullptr);
        Application->SetErrorDisplay(nullptr);
    }
    std::deque<String> Files;
    std::vector<String> Messages;

    bool ExecuteFont(TFontDialog&) override { return false; }
    bool ExecuteColor(TColorDialog&) override { return false; }
    bool ExecuteFile(TOpenDialog& Dialog) override {
        const String answer = Files.empty() ? String() : Files.front();
        if (!Files.empty())
            Files.pop_front();
        Dialog.SetFileName(answer);
        return !answer.empty();
    }
    void ShowError(const String&, const String& Message) override { Messages.push_back(Message); }
};

std::string Texts(TmkTreeViewNodes* Items) {
    std::string s;
    for (TmkTreeViewNode* n = Items->GetFirstNode(); n != nullptr; n = n->GetNext())
        s += (s.empty() ? "" : ",") + n->GetText();
    return s;
}

class TaskMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        TmkTreeViewNodes* items = Widget.tree()->GetItems();
        TmkTreeViewNode* a = items->AddChild(nullptr, "A");
        items->AddChild(a, "A1");
        items->AddChild(nullptr, "B");
    }
    void TearDown() override { std::filesystem::remove_all(Folder); }

    QAction* Action(const char* Caption) {
        for (QAction* action : Menu.taskActions())
            if (action->text() == Caption)
                return action;
        ADD_FAILURE() << "no action " << Caption;
        return nullptr;
    }
    TmkTreeViewNodes* Items() { return Widget.tree()->GetItems(); }
    String FileIn(const char* Name) {
        std::filesystem::create_directories(Folder);
        return (Folder / Name).string();
    }

    ScriptedDialogs Dialogs;
    mkTreeViewWidget Widget{nullptr};
    mkTreeViewTaskMenu Menu{&Widget, nullptr};
    std::filesystem::path Folder =
        std::filesystem::temp_directory_path() / ("mktree-task-menu-" + std::to_string(getpid()));
};

TEST_F(TaskMenuTest, OffersTheComponentEditorsCommandsAndEditsOnDoubleClick) {
    QStringList captions;
    for (QAction* action : Menu.taskActions())
        captions << action->text();
    EXPECT_EQ(captions, QStringList({"Edit nodes...", "Load from file...", "Save to file...",
                                     "Clear nodes", "About..."}));
    EXPECT_EQ(Menu.preferredEditAction(), Menu.taskActions().value(0));
}

TEST_F(TaskMenuTest, TheItemsEditorWritesTheNodesBackOnOkOnly) {
    struct Row {
        const char* Leave;
        std::string Texts;
    };
    const Row rows[] = {{"SpeedButton9", "A,A1,B"}, {"OKButton", "A,A1,B,"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Leave);
        WithModal(
            [&](QDialog& editor) {
                Click(editor, "Button1"); // a new node at the end
                Click(editor, row.Leave);
            },
            [&] { Action("Edit nodes...")->trigger(); });
        EXPECT_EQ(Texts(Items()), row.Texts);
    }
}

TEST_F(TaskMenuTest, SavesLoadsAndClearsTheNodes) {
    const String file = FileIn("saved.mkt");
    Dialogs.Files = {file};
    Action("Save to file...")->trigger();
    ASSERT_TRUE(std::filesystem::exists(file));

    Action("Clear nodes")->trigger();
    EXPECT_EQ(Items()->GetCount(), 0);

    Dialogs.Files = {file};
    Action("Load from file...")->trigger();
    EXPECT_EQ(Texts(Items()), "A,A1,B");
}

TEST_F(TaskMenuTest, AFailedLoadIsReportedAndKeepsTheNodesOfTheForm) {
    // Indented text that goes down two levels at once: the reader has cleared the nodes by the
    // time it meets the second line.
    const String file = FileIn("damaged.txt");
    std::ofstream(file) << "A\n\t\tB\n";
    Dialogs.Files = {file};
    Action("Load from file...")->trigger();
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Texts(Items()), "A,A1,B");
}

} // namespace
