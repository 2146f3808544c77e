// F1 help: the help file found through the IDE's help system files and the Windows help
// registry, as setup registers it, and shown in the help viewer; the compiled help of the
// component.

#include "DesignerFixture.h"

#include <DesignSurface.h>
#include <DesignerWindow.h>
#include <HelpFile.h>
#include <HelpViewer.h>
#include <IdeSettings.h>

#include <base/Machine.h>

#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>

#include <fstream>

using namespace formdesigner;

namespace {

// Registers a help file the way setup does: its folder in the Windows help registry, and the
// lines setup appends to the IDE's contents, link and index files.
void RegisterHelp(const std::filesystem::path& Root, const String& Folder, const String& Name) {
    // Opened for appending, so the entries already in the IDE's files are kept.
    std::ofstream(Root / "help" / "D7.cnt", std::ios::app) << ":Index Test Help=" << Name << "\r\n";
    std::ofstream(Root / "help" / "D7.ohl", std::ios::app) << ":Link " << Name << "\r\n";
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // The key is opened without permission to create it, so it must already be there from SetUp.
    // If it is missing, the assertion leaves this helper before the value is written, while the
    // calling test goes on.
    ASSERT_TRUE(reg.OpenKey("\\Software\\Microsoft\\Windows\\Help", false));
    reg.WriteString(Name, UnixPathToDos(Folder));
}

} // namespace

TEST_F(DesignerFixture, HelpFileRoundTripsAndContentsAreRead) {
    // The second topic has a body line that starts with a colon. It must come back as text,
    // although such lines carry directives elsewhere in these files.
    THelpFile file{"Title",
                   {{"A", "First", {"TOne", "Two"}, "<p>one</p>\n"},
                    {"B", "Second", {}, "<p>two</p>\n:Not a directive\n"}}};
    std::ofstream(Path("x.hlp"), std::ios::binary) << HelpFileText(file);
    const THelpFile read = ReadHelpFile(Path("x.hlp"));
    EXPECT_EQ(read.Title, "Title");
    ASSERT_EQ(read.Topics.size(), 2u);
    // Keywords match without regard to case, so "tone" finds "TOne".
    EXPECT_EQ(read.FindKeyword("tone")->Id, "A");
    EXPECT_EQ(read.FindTopic("B")->Html, "<p>two</p>\n:Not a directive\n");
    EXPECT_EQ(read.FindKeyword("Three"), nullptr);

    std::ofstream(Path("x.cnt"), std::ios::binary)
        << ":Base x.hlp\r\n:Title T\r\n1 Book\r\n2 First=A\r\n";
    const auto entries = ReadContentsFile(Path("x.cnt"));
    // Of the four lines, the two that start with a colon are settings and not entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Caption, "Book");
    // A line without "=" is a heading and has no topic. "2 First=A" splits into level 2, caption
    // "First" and topic "A".
    EXPECT_EQ(entries[0].TopicId, "");
    EXPECT_EQ(entries[1].Level, 2);
    EXPECT_EQ(entries[1].TopicId, "A");

    std::ofstream(Path("bad.hlp")) << "<html></html>\n";
    EXPECT_THROW(ReadHelpFile(Path("bad.hlp")), EReadError);
}

TEST_F(DesignerFixture, CompiledHelpAnswersForTheControlOnceRegistered) {
    THelpHit hit;
    // The same search fails before registration and succeeds after it, so the hit below is due to
    // what RegisterHelp wrote.
    EXPECT_FALSE(FindHelp({"TmkTreeView"}, ReadRootDir(), hit));
    RegisterHelp(FRoot, HELP_FOLDER, "mkTreeView.hlp");
    // Several class names may be given; the topic found here belongs to the first.
    ASSERT_TRUE(FindHelp({"TmkTreeView", "TCustommkTreeView"}, ReadRootDir(), hit));
    EXPECT_EQ(hit.TopicId, "TmkTreeView");
    // The folder was registered in DOS form, and the hit gives it back as a Unix path. Comparing
    // path objects avoids depending on how the separators are written.
    EXPECT_EQ(std::filesystem::path(hit.HelpFile),
              std::filesystem::path(HELP_FOLDER) / "mkTreeView.hlp");
    EXPECT_EQ(ReadContentsFile(hit.ContentsFile).size(), 5u);
}

TEST_F(DesignerFixture, F1OnTheSelectionOpensItsTopic) {
    RegisterPackage(UnixPathToDos(TEST_PACKAGE));
    THelpFile file{"Test Help", {{"Panel", "The panel", {"TTestPanel"}, "<p>About panels</p>\n"}}};
    std::ofstream(Path("test.hlp"), std::ios::binary) << HelpFileText(file);
    std::ofstream(Path("test.cnt"), std::ios::binary) << ":Base test.hlp\r\n1 The panel=Panel\r\n";

    DesignerWindow& window = OpenDesigner();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* overlay = window.Surface()->Overlay();
    QTest::mouseClick(window.PaletteButton("TTestPanel"), Qt::LeftButton);
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(20, 20));

    // Nothing registered yet: the user is told.
    QTest::keyClick(overlay, Qt::Key_F1);
    ASSERT_EQ(FDialogs.Messages.size(), 1u);
    EXPECT_EQ(FDialogs.Messages[0], "No help is installed for TTestPanel");
    EXPECT_EQ(window.Help(), nullptr);

    RegisterHelp(FRoot, FMachine.Dir().string(), "test.hlp");
    QTest::keyClick(overlay, Qt::Key_F1);
    ASSERT_NE(window.Help(), nullptr);
    EXPECT_TRUE(window.Help()->isVisible());
    EXPECT_EQ(window.Help()->windowTitle(), "Test Help");
    EXPECT_TRUE(window.Help()->Browser()->toPlainText().contains("About panels"));
    ASSERT_EQ(window.Help()->Contents()->topLevelItemCount(), 1);
    EXPECT_EQ(window.Help()->Contents()->currentItem()->text(0), "The panel");
}

// A title longer than the contents pane is wide can be read whole: the column is as wide as the
// title, and the title is its tool tip too.
TEST_F(DesignerFixture, TheHelpContentsShowLongTitlesWhole) {
    const String html = "<p>A topic.</p>\n";
    const String title = "A very long title of a topic that does not fit into the contents pane";
    THelpFile file{"Test Help", {{"Long", title, {"TTestPanel"}, html}}};
    std::ofstream(Path("long.hlp"), std::ios::binary) << HelpFileText(file);
    std::ofstream(Path("long.cnt"), std::ios::binary)
        << ":Base long.hlp\r\n1 " << title << "=Long\r\n";
    HelpViewer viewer;
    viewer.ShowHit({Path("long.hlp"), Path("long.cnt"), "Long"});
    viewer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
    QTreeWidget* contents = viewer.Contents();
    QTreeWidgetItem* item = contents->topLevelItem(0);
    const int textWidth = contents->fontMetrics().horizontalAdvance(item->text(0));
    ASSERT_LT(contents->viewport()->width(), textWidth) << "the title is longer than the pane";
    EXPECT_GE(contents->columnWidth(0), textWidth) << "the title is cut";
    EXPECT_EQ(item->toolTip(0), item->text(0));
}
