// The component's own packages in the designer, placed as setup places them: the run-time
// package in the machine's system folder, the design-time package in the destination's
// vcl\d7 folder and registered in "Known Packages". A process can hold the packages only once,
// so one test walks the whole road: the palette, a tree dropped on the form, its Items edited
// through the property editor with the items editor answered by script, the form saved and
// opened again with its nodes. The test program does not link the component (the package
// brings it), so it sees the tree as the designer does: through the filer's class tables and
// the tree's window.

#include "DesignerFixture.h"

#include <DesignSurface.h>
#include <DesignerWindow.h>
#include <ObjectInspector.h>

#include <base/Machine.h>
#include <comctl/CommCtrl.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>

using namespace formdesigner;
namespace fs = std::filesystem;

namespace {

// Whether the process has mapped a file whose path ends so.
bool MappedFrom(const String& Ending) {
    std::ifstream maps("/proc/self/maps");
    for (String line; std::getline(maps, line);)
        if (line.size() >= Ending.size() &&
            line.compare(line.size() - Ending.size(), Ending.size(), Ending) == 0)
            return true;
    return false;
}

// Answers the items editor that Action opens: a new node, then OK.
void AddNodeInItemsEditor(const std::function<void()>& Action) {
    bool answered = false;
    QTimer::singleShot(0, [&answered] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        answered = true;
        editor->findChild<QAbstractButton*>("Button1")->click();
        editor->findChild<QAbstractButton*>("OKButton")->click();
    });
    Action();
    EXPECT_TRUE(answered);
}

// The number of nodes of a tree, as its window counts its items.
LRESULT NodeCount(TComponent* Tree) {
    auto* control = dynamic_cast<TWinControl*>(Tree);
    return control != nullptr ? SendMessage(control->GetHandle(), TVM_GETCOUNT, 0, 0) : -1;
}

} // namespace

TEST_F(DesignerFixture, ComponentPackagesFromTheSystemFolderDesignATree) {
    const fs::path system = FMachine.Dir() / "drive_c" / "windows" / "system32";
    const fs::path vcl = FMachine.Dir() / "dest" / "vcl" / "d7";
    fs::create_directories(vcl);
    fs::copy_file(RUNTIME_PACKAGE, system / "mkTreeStd70.bpl");
    fs::copy_file(DESIGN_PACKAGE, vcl / "mkTreeLib70.bpl");
    RegisterPackage(UnixPathToDos((vcl / "mkTreeLib70.bpl").string()));

    DesignerWindow& window = OpenDesigner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(MappedFrom("system32/mkTreeStd70.bpl"));
    const std::vector<String> palette = PaletteLines();
    EXPECT_NE(std::find(palette.begin(), palette.end(), "Velmora: TmkTreeView"), palette.end());
    QToolButton* button = window.PaletteButton("TmkTreeView");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->icon().isNull());

    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(window.Surface()->Overlay(), Qt::LeftButton, {}, QPoint(16, 12));
    TComponent* tree = window.Surface()->GetSelection();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(FindClassInfo(tree)->Name(), "TmkTreeView");
    EXPECT_EQ(tree->GetName(), "mkTreeView1");
    const fs::path form = FMachine.Dir() / "tree.dfm";
    ASSERT_TRUE(window.SaveFormFile(form.string(), TFormEncoding::Text));
    std::unique_ptr<QMenu> verbs = window.BuildVerbMenu(tree, nullptr);
    EXPECT_EQ(verbs->actions().size(), 5);

    QCoreApplication::processEvents();
    QTreeWidgetItem* items = window.Inspector()->FindRow("Items");
    ASSERT_NE(items, nullptr);
    auto* ellipsis = window.Inspector()->itemWidget(items, 1)->findChild<QToolButton*>("ellipsis");
    ASSERT_NE(ellipsis, nullptr);
    AddNodeInItemsEditor([&] { ellipsis->click(); });
    EXPECT_EQ(NodeCount(tree), 1);
    EXPECT_TRUE(window.windowTitle().endsWith("*"));

    for (TFormEncoding encoding : {TFormEncoding::Text, TFormEncoding::Binary}) {
        ASSERT_TRUE(window.SaveFormFile(form.string(), encoding));
        EXPECT_FALSE(window.windowTitle().endsWith("*"));
        // The nodes are stored in the collection's binary property "Data".
        EXPECT_NE(FileContent(form).find("Items.Data"), String::npos);
        EXPECT_EQ(FileContent(form).rfind("TPF0", 0) == 0, encoding == TFormEncoding::Binary);
        ASSERT_TRUE(window.NewForm());
        ASSERT_TRUE(window.OpenFormFile(form.string()));
        EXPECT_EQ(window.GetEncoding(), encoding);
        tree = window.GetRoot()->FindComponent("mkTreeView1");
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(NodeCount(tree), 1);
    }
}
