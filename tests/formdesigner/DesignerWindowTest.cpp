// The designer's window driven as a user drives it, offscreen: a component dropped from the
// palette, moved and resized with the mouse, its property edited through the registered
// property editor, its verbs, the modified marker, and the form saved and opened again in both
// encodings.

#include "DesignerFixture.h"
#include "TestApplication.h"

#include <DesignSurface.h>
#include <DesignerWindow.h>
#include <ObjectInspector.h>

#include <designide/DesignEditors.h>
#include <vcl/Form.h>
#include <vcl/PropInfo.h>
#include <vcl/WinControl.h>

#include <base/Machine.h>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cstring>
#include <fstream>

using namespace formdesigner;

namespace {

// Lies in the overlay's coordinates, and the tests expect the same numbers as the control's Left
// and Top.
const QPoint DropPoint(40, 30);

// Each test starts with a visible designer that offers the test package. The helpers send mouse
// input to the overlay and read results back from the selection, the property tables and the
// window title.
class DesignerWindowTest : public DesignerFixture {
protected:
    void SetUp() override {
        DesignerFixture::SetUp();
        // Must come before OpenDesigner, which loads the list of packages only while it creates
        // the window.
        RegisterPackage(UnixPathToDos(TEST_PACKAGE));
        OpenDesigner();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
    }

    QWidget* Overlay() const { return FWindow->Surface()->Overlay(); }

    // Chooses the panel on the palette and clicks the form.
    TControl* DropPanel(QPoint At = DropPoint) {
        // A failed ASSERT returns without a value, which a function with a result can't do, so the
        // check is an EXPECT with its own return. Callers test the result for null.
        QToolButton* button = FWindow->PaletteButton("TTestPanel");
        EXPECT_NE(button, nullptr);
        if (button == nullptr)
            return nullptr;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(Overlay(), Qt::LeftButton, {}, At);
        // The drop leaves the new control selected, so the selection is the way to get at it. The
        // cast gives null if a non-control is selected.
        return dynamic_cast<TControl*>(FWindow->Surface()->GetSelection());
    }

    // Reads Lines.Text through the class tables, as the inspector would, so the test needs no
    // declaration of the panel's class. The panel must have a Lines property holding an object,
    // since neither lookup is checked for null.
    String Lines(TControl* Panel) const {
        const TPropInfo* lines = FindClassInfo(Panel)->FindProperty("Lines");
        TPersistent* object = lines->GetObject(Panel);
        return FindClassInfo(object)->FindProperty("Text")->GetStr(object);
    }

    // Lets the inspector's deferred refresh (a zero timer) run, so it shows the latest values.
    void Settle() { QCoreApplication::processEvents(); }

    // A trailing asterisk in the title stands for unsaved changes.
    bool TitleMarked() const { return FWindow->windowTitle().endsWith("*"); }
};

} // namespace

TEST_F(DesignerWindowTest, PaletteShowsThePackagesPage) {
    ASSERT_GE(FWindow->Palette()->count(), 1);
    bool found = false;
    for (int i = 0; i < FWindow->Palette()->count(); ++i)
        found = found || FWindow->Palette()->tabText(i) == "Tests";
    EXPECT_TRUE(found);
    // No bitmap resource: the button shows the class name.
    EXPECT_EQ(FWindow->PaletteButton("TTestPanel")->text(), "TTestPanel");
}

TEST_F(DesignerWindowTest, DroppedControlIsNamedPlacedSelectedAndMarksTheForm) {
    EXPECT_FALSE(TitleMarked());
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetName(), "TestPanel1");
    // The cast brings the parent to the root's pointer type, so that the two can be compared.
    EXPECT_EQ(static_cast<TComponent*>(panel->GetParent()), FWindow->GetRoot());
    EXPECT_EQ(QPoint(panel->GetLeft(), panel->GetTop()), DropPoint);
    EXPECT_TRUE(panel->GetComponentState().Contains(csDesigning));
    EXPECT_TRUE(TitleMarked());
    // A single selection has a handle at each corner and at the middle of each side. Counted
    // clockwise from the top left, the bottom-right corner is index 4.
    EXPECT_EQ(FWindow->Surface()->Handles().size(), 8u);
    // The palette is back to the pointer: the next click selects instead of dropping.
    QTest::mouseClick(Overlay(), Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(FWindow->Surface()->GetSelection(), FWindow->GetRoot());
    EXPECT_EQ(FWindow->GetRoot()->GetComponentCount(), 1);
    // TestPanel1 is still on the form, so the second panel has to take the next free number.
    EXPECT_EQ(DropPanel(QPoint(200, 150))->GetName(), "TestPanel2");
}

TEST_F(DesignerWindowTest, MouseMovesAndResizesTheSelectedControl) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    const QRect before = FWindow->Surface()->ControlRect(panel);
    // The centre keeps the press away from the handles at the border, where a drag would resize
    // instead of move.
    const QPoint grab = before.center();
    const QPoint delta(25, 15);
    QTest::mousePress(Overlay(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(Overlay(), grab + delta);
    QTest::mouseRelease(Overlay(), Qt::LeftButton, {}, grab + delta);
    // The move must match to the pixel: a panel dropped at (40, 30) ends at (65, 45), with its
    // size unchanged.
    EXPECT_EQ(FWindow->Surface()->ControlRect(panel), before.translated(delta));

    // The bottom-right handle (the fifth, clockwise from top-left) resizes.
    const QPoint corner = FWindow->Surface()->Handles()[4].center();
    QTest::mousePress(Overlay(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(Overlay(), corner + delta);
    QTest::mouseRelease(Overlay(), Qt::LeftButton, {}, corner + delta);
    // Only the size grows in this second drag, by 25 and 15. The top left stays where the first
    // drag put it, hence a single delta in the position check below.
    EXPECT_EQ(panel->GetWidth(), before.width() + delta.x());
    EXPECT_EQ(panel->GetHeight(), before.height() + delta.y());
    EXPECT_EQ(QPoint(panel->GetLeft(), panel->GetTop()), before.topLeft() + delta);
}

TEST_F(DesignerWindowTest, RegisteredPropertyEditorEditsAndMarksModified) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    // The drop has marked the form as modified. Saving clears the marker, so that it can show
    // below whether the property editor sets it.
    ASSERT_TRUE(FWindow->SaveFormFile(Path("form.dfm"), TFormEncoding::Text));
    ASSERT_FALSE(TitleMarked());
    Settle();
    QTreeWidgetItem* row = FWindow->Inspector()->FindRow("Lines");
    ASSERT_NE(row, nullptr);
    TPropertyEditor* editor = FWindow->Inspector()->EditorOf(row);
    EXPECT_EQ(editor->GetAttributes(),
              (TPropertyAttributes{paDialog, paReadOnly, paSubProperties}));
    auto* ellipsis = FWindow->Inspector()->itemWidget(row, 1)->findChild<QToolButton*>("ellipsis");
    ASSERT_NE(ellipsis, nullptr);

    // The editor asks before it changes the lines. With No, both the value and the marker must
    // stay as they were.
    FDialogs.Answers = {mrNo};
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    EXPECT_EQ(Lines(panel), "");
    EXPECT_FALSE(TitleMarked());

    // The first answer was taken from the queue, so the second click needs one of its own.
    FDialogs.Answers = {mrYes};
    QTest::mouseClick(ellipsis, Qt::LeftButton);
    EXPECT_EQ(Lines(panel), "line");
    EXPECT_TRUE(TitleMarked());
    // The sub-property shows the new value once the inspector has caught up.
    Settle();
    // The row of a sub-property is found by its path, with a dot between the names.
    QTreeWidgetItem* text = FWindow->Inspector()->FindRow("Lines.Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(FWindow->Inspector()->itemWidget(text, 1)->findChild<QLineEdit*>("value")->text(),
              "line");
}

TEST_F(DesignerWindowTest, TypedValueGoesThroughTheEditorAndABadOneIsRefused) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    Settle();
    // Finds the edit field anew on each call, so no pointer is kept across a refresh of the
    // inspector. The path must name an existing row, because the result of FindRow is used
    // unchecked.
    auto valueOf = [this](const char* path) {
        return FWindow->Inspector()
            ->itemWidget(FWindow->Inspector()->FindRow(path), 1)
            ->findChild<QLineEdit*>("value");
    };
    QLineEdit* left = valueOf("Left");
    left->setText("77");
    // setText does not emit editingFinished, so the test emits it in place of the Enter key or the
    // loss of focus.
    emit left->editingFinished();
    EXPECT_EQ(panel->GetLeft(), 77);
    Settle();
    QLineEdit* width = valueOf("Width");
    width->setText("wide");
    emit width->editingFinished();
    // No answer is scripted for this message; the dialogs then pick the first button offered and
    // still record the text.
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0], "Invalid property value");
    Settle();
    // The refused text "wide" must be gone after the refresh, with the panel's actual width back
    // in the field.
    EXPECT_EQ(valueOf("Width")->text(), QString::number(panel->GetWidth()));
}

TEST_F(DesignerWindowTest, VerbsAndDoubleClickRunTheComponentEditor) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    // The menu has no parent, so this pointer owns it. It has to live until the last trigger
    // below, which still uses one of its actions.
    std::unique_ptr<QMenu> menu = FWindow->BuildVerbMenu(panel, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Add line");
    EXPECT_EQ(actions[1]->text(), "Clear lines");
    actions[0]->trigger();
    EXPECT_EQ(Lines(panel), "verb");

    // Clears the marker that the first verb may have left, so that the check after the double
    // click speaks for the double click alone.
    FWindow->SaveFormFile(Path("form.dfm"), TFormEncoding::Text);
    QTest::mouseDClick(Overlay(), Qt::LeftButton, {},
                       FWindow->Surface()->ControlRect(panel).center());
    // A double click runs the "Add line" verb once more, and the text joins the two lines with a
    // comma.
    EXPECT_EQ(Lines(panel), "verb,verb");
    EXPECT_TRUE(TitleMarked());
    actions[1]->trigger();
    EXPECT_EQ(Lines(panel), "");
}

TEST_F(DesignerWindowTest, FormSavedAndOpenedAgainInEitherEncoding) {
    struct Row {
        const char* Case;
        Integer FilterIndex;
        TFormEncoding Encoding;
        const char* Start;
    };
    // Filter index 1 saves as text and 2 as binary. Start holds the first bytes expected in the
    // file.
    const Row rows[] = {{"text", 1, TFormEncoding::Text, "object Form1: TForm"},
                        {"binary", 2, TFormEncoding::Binary, "TPF0"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Case);
        // The form is unmodified here in both rounds, either just created or just opened, so no
        // question about saving uses up an answer.
        ASSERT_TRUE(FWindow->NewForm());
        TControl* panel = DropPanel();
        ASSERT_NE(panel, nullptr);
        FDialogs.Answers = {mrYes};
        FWindow->Inspector()->EditorOf(FWindow->Inspector()->FindRow("Lines"))->Edit();
        const String file = Path(String(row.Case) + ".dfm");
        // A new form has no file name yet, so SaveForm asks for one and takes the encoding from
        // the chosen filter.
        FDialogs.Files = {{file, row.FilterIndex}};
        ASSERT_TRUE(FWindow->SaveForm());
        EXPECT_FALSE(TitleMarked());
        EXPECT_TRUE(FWindow->windowTitle().endsWith(QString::fromStdString(row.Case) + ".dfm"));
        std::ifstream in(file, std::ios::binary);
        // Reads just as many bytes as the expected start has, 4 for "TPF0". A shorter file leaves
        // zero bytes in the string, and the comparison fails.
        String start(std::strlen(row.Start), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, row.Start);

        ASSERT_TRUE(FWindow->NewForm());
        // The filter index is 1 for the binary file too, so the encoding checked next can't come
        // from the filter chosen on opening.
        FDialogs.Files = {{file, 1}};
        ASSERT_TRUE(FWindow->OpenForm());
        EXPECT_EQ(FWindow->GetEncoding(), row.Encoding);
        auto* opened = dynamic_cast<TControl*>(FWindow->GetRoot()->FindComponent("TestPanel1"));
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Lines(opened), "line");
        EXPECT_EQ(QPoint(opened->GetLeft(), opened->GetTop()), DropPoint);
        // The first check reads the stored properties, this one the place on the surface; both
        // must agree with the original drop.
        EXPECT_EQ(FWindow->Surface()->ControlRect(opened).topLeft(), DropPoint);
    }
}

TEST_F(DesignerWindowTest, UnsavedChangesAreAskedAbout) {
    ASSERT_NE(DropPanel(), nullptr);
    // Cancel makes NewForm return false and keeps the panel, while No, further down, discards it
    // without saving.
    FDialogs.Answers = {mrCancel};
    EXPECT_FALSE(FWindow->NewForm());
    EXPECT_EQ(FWindow->GetRoot()->GetComponentCount(), 1);
    FDialogs.Answers = {mrNo};
    EXPECT_TRUE(FWindow->NewForm());
    EXPECT_EQ(FWindow->GetRoot()->GetComponentCount(), 0);
    // Both attempts must have asked, as the cancelled one leaves the form modified.
    EXPECT_EQ(FDialogs.Messages,
              (std::vector<String>{"Save changes to Form1?", "Save changes to Form1?"}));
}

TEST_F(DesignerWindowTest, DeleteKeyRemovesTheSelectedControl) {
    ASSERT_NE(DropPanel(), nullptr);
    // Saved first, so the marker at the end can only come from the deletion.
    FWindow->SaveFormFile(Path("form.dfm"), TFormEncoding::Text);
    QTest::keyClick(Overlay(), Qt::Key_Delete);
    EXPECT_EQ(FWindow->GetRoot()->GetComponentCount(), 0);
    // The selection must not stay on the deleted control; it falls back to the form.
    EXPECT_EQ(FWindow->Surface()->GetSelection(), FWindow->GetRoot());
    EXPECT_TRUE(TitleMarked());
}

// A set property unfolds into one check box per member, each of which includes or excludes its
// member; a cursor shows its name; every value's tool tip shows it whole.
TEST_F(DesignerWindowTest, SetsUnfoldIntoMembersCursorsShowTheirNamesAndValuesTheirWholeText) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    Settle();
    ObjectInspector* inspector = FWindow->Inspector();
    auto value = [inspector](const char* Path) {
        return inspector->itemWidget(inspector->FindRow(Path), 1)->findChild<QLineEdit*>("value");
    };
    ASSERT_NE(inspector->FindRow("Cursor"), nullptr);
    EXPECT_EQ(value("Cursor")->text(), "crDefault");
    EXPECT_EQ(value("Font")->toolTip(), value("Font")->text());

    QTreeWidgetItem* style = inspector->FindRow("Font.Style");
    ASSERT_NE(style, nullptr);
    // The four members are bold, italic, underline and strike-out in the order of their
    // declaration, which puts fsItalic at index 1.
    ASSERT_EQ(style->childCount(), 4);
    EXPECT_EQ(style->child(1)->text(0), "fsItalic");
    QTreeWidgetItem* italic = inspector->FindRow("Font.Style.fsItalic");
    ASSERT_EQ(italic, style->child(1));
    auto* box = qobject_cast<QCheckBox*>(inspector->itemWidget(italic, 1));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(panel->GetFont()->GetStyle().Contains(fsItalic));
    EXPECT_TRUE(TitleMarked());
    Settle();
    EXPECT_EQ(value("Font.Style")->text(), "[fsItalic]");
    // The box is looked up again after the refresh instead of using the earlier pointer.
    auto* again = qobject_cast<QCheckBox*>(
        inspector->itemWidget(inspector->FindRow("Font.Style.fsItalic"), 1));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isChecked());
    // Clicking the checked box takes the member out again, so the set loses fsItalic.
    QTest::mouseClick(again, Qt::LeftButton);
    EXPECT_FALSE(panel->GetFont()->GetStyle().Contains(fsItalic));
}

// The form shows as the form it is: inside a frame, under a title bar that shows its Caption;
// the controls keep their places in its client area, and a press on the title bar selects it.
TEST_F(DesignerWindowTest, TheFormShowsItsCaptionInATitleBarAndAFrame) {
    TControl* panel = DropPanel();
    ASSERT_NE(panel, nullptr);
    DesignSurface* surface = FWindow->Surface();
    const QRect title = surface->TitleBarRect();
    const QRect client = surface->ClientRect();
    ASSERT_GT(title.height(), 0);
    // QRect's bottom() is the last row inside the rectangle: a bar of 20 rows from 0 ends at 19,
    // and the client area starts at 20.
    EXPECT_EQ(client.top(), title.bottom() + 1);
    EXPECT_GT(client.left(), 0) << "a frame on the left";
    auto* form = dynamic_cast<TCustomForm*>(FWindow->GetRoot());
    ASSERT_NE(form, nullptr);
    // The overlay covers exactly the client area, which is why mouse positions on it equal
    // positions on the form.
    EXPECT_EQ(Overlay()->geometry(), client);
    EXPECT_EQ(client.size(), QSize(form->GetWidth(), form->GetHeight()));

    const QImage before = surface->grab(title).toImage();
    form->SetCaption("A form with another caption");
    // The caption was set on the form directly, past the inspector, so the surface has to be told
    // to catch up before the next picture.
    surface->SyncToRoot();
    const QImage after = surface->grab(title).toImage();
    EXPECT_NE(before, after) << "the title bar shows the caption";
    form->SetCaption("");
    surface->SyncToRoot();
    const QImage empty = surface->grab(title).toImage();
    // An empty caption must show as such and not bring back the picture of the first one.
    EXPECT_NE(empty, before);

    // The dropped panel is still selected, so the click has a selection to change. It goes to the
    // surface itself, since the title bar lies outside the overlay.
    QTest::mouseClick(surface, Qt::LeftButton, {}, title.center());
    EXPECT_EQ(surface->GetSelection(), form);
}
