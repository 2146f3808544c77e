// mkTreeViewWidget's Qt properties, as Qt Designer, QUiLoader and uic code set them by name:
// each one reaches the control at once, and the nodes travel as a base64 tree stream.

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QVariant>

#include <functional>

namespace {

// One property to try: the name and value handed to Qt, and a test on the control itself. Holds
// asks the tree's own getter, so a widget that merely stored the value would not pass.
struct PropertyRow {
    const char* Name;
    QVariant Value;
    std::function<bool(TmkTreeView*)> Holds;
};

TEST(TreeWidgetProperties, ASetPropertyReachesTheControlAtOnce) {
    // The enumerators written with mkTreeViewWidget:: are the widget's Qt versions and the bare or
    // :: ones the control's, so the rows check the mapping too. Colours change byte order:
    // QColor(0x10, 0x20, 0x30) becomes TColor 0x302010, with red in the lowest byte.
    const PropertyRow rows[] = {
        {"options",
         QVariant::fromValue(mkTreeViewWidget::TreeOptions(mkTreeViewWidget::moCheckSupport |
                                                           mkTreeViewWidget::moShowLines)),
         [](TmkTreeView* t) {
             return t->GetOptions() == TTreeOptions{moCheckSupport, moShowLines};
         }},
        {"borderStyle", QVariant::fromValue(mkTreeViewWidget::bsNone),
         [](TmkTreeView* t) { return t->GetBorderStyle() == ::bsNone; }},
        {"changeDelay", 250, [](TmkTreeView* t) { return t->GetChangeDelay() == 250; }},
        {"selectedColor", QColor(0x10, 0x20, 0x30),
         [](TmkTreeView* t) { return t->GetSelectedColor() == TColor(0x302010); }},
        {"markColor", QColor(0xFF, 0, 0),
         [](TmkTreeView* t) { return t->GetMarkColor() == TColor(0x0000FF); }},
        {"dragMode", QVariant::fromValue(mkTreeViewWidget::dmAutomatic),
         [](TmkTreeView* t) { return t->GetDragMode() == ::dmAutomatic; }},
        {"indent", 31, [](TmkTreeView* t) { return t->GetIndent() == 31; }},
        {"itemHeight", 28, [](TmkTreeView* t) { return t->GetItemHeight() == 28; }},
        {"scrollDelayTime", 500, [](TmkTreeView* t) { return t->GetScrollDelayTime() == 500; }},
        {"sortType", QVariant::fromValue(mkTreeViewWidget::stText),
         [](TmkTreeView* t) { return t->GetSortType() == ::stText; }},
    };
    for (const PropertyRow& row : rows) {
        // A new widget for each row, so no row can pass on what an earlier one set.
        mkTreeViewWidget widget(nullptr);
        // setProperty returns false for a name that the class does not declare, so a misspelt or
        // missing property stops the test here.
        ASSERT_TRUE(widget.setProperty(row.Name, row.Value)) << row.Name;
        EXPECT_TRUE(row.Holds(widget.tree())) << row.Name;
        EXPECT_EQ(widget.property(row.Name), row.Value) << row.Name;
    }
}

TEST(TreeWidgetProperties, TheNodesTravelAsABase64TreeStream) {
    mkTreeViewWidget source(nullptr);
    TmkTreeViewNodes* items = source.tree()->GetItems();
    TmkTreeViewNode* parent = items->AddChild(nullptr, "parent");
    parent->SetCheckType(mktCheckBox);
    items->AddChild(parent, "child")->SetCheckState(mksChecked);
    const QByteArray nodes = source.property("nodes").toByteArray();
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_FALSE(QByteArray::fromBase64(nodes).isEmpty());

    mkTreeViewWidget copy(nullptr);
    ASSERT_TRUE(copy.setProperty("nodes", nodes));
    TmkTreeViewNode* first = copy.tree()->GetItems()->GetFirstNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "parent");
    EXPECT_EQ(first->GetCheckType(), mktCheckBox);
    ASSERT_NE(first->GetFirstChild(), nullptr);
    EXPECT_EQ(first->GetFirstChild()->GetCheckState(), mksChecked);
    // Writing the copy out again must give the same bytes, which also covers whatever the single
    // checks above do not look at.
    EXPECT_EQ(copy.property("nodes").toByteArray(), nodes);
}

TEST(TreeWidgetProperties, EmptyOrDamagedNodesLeaveTheTreeWithoutNodes) {
    mkTreeViewWidget source(nullptr);
    source.tree()->GetItems()->AddChild(nullptr, "a node whose stream is cut short");
    const QByteArray stream = QByteArray::fromBase64(source.property("nodes").toByteArray());
    // The stream is decoded before the last 4 bytes are dropped and then encoded again, so the
    // value is still valid base64 and the damage lies in the tree stream itself.
    const QByteArray cut = stream.left(stream.size() - 4).toBase64();
    for (const QByteArray& value : {QByteArray(), cut}) {
        mkTreeViewWidget widget(nullptr);
        // An existing node shows that the old content is cleared, and not merely that nothing was
        // added.
        widget.tree()->GetItems()->AddChild(nullptr, "old");
        widget.setProperty("nodes", value);
        EXPECT_EQ(widget.tree()->GetItems()->GetCount(), 0) << value.toStdString();
        // A tree without nodes reads back as an empty value, not as the stream of an empty tree.
        EXPECT_TRUE(widget.property("nodes").toByteArray().isEmpty());
    }
}

} // namespace
