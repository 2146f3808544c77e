// A form file made for Qt Designer, loaded at run time through QUiLoader and the designer plugin:
// the tree comes back with its properties and with every field of every node.

#include <mkTreeView/mkTreeView.h>
#include <qtbackend/mkTreeViewWidget.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QUiLoader>

#include <memory>

namespace {

// A tree with what the tree files keep: check boxes and radio buttons in their states, own
// fonts and colours, user strings, data, image indexes, a disabled node and an expanded one.
void FillSample(TmkTreeViewNodes* Items) {
    TmkTreeViewNode* fruit = Items->AddChild(nullptr, "Fruit");
    fruit->SetCheckType(mktCheckBox);
    fruit->SetVarType(3);
    fruit->SetVarName("kind");
    fruit->SetVarValue("sweet");
    TmkTreeViewNode* apples = Items->AddChild(fruit, "Apples");
    apples->SetCheckState(mksChecked);
    // The data is a plain number carried in a pointer and is not dereferenced here. Going through
    // intptr_t widens -7 to pointer size before the cast, so the comparison after loading also
    // shows whether a negative value keeps its sign.
    apples->SetData(reinterpret_cast<Pointer>(static_cast<std::intptr_t>(-7)));
    apples->GetFont()->SetName("DejaVu Serif");
    apples->GetFont()->SetSize(14);
    apples->GetFont()->SetStyle(TFontStyles{fsBold, fsItalic});
    apples->GetFont()->SetColor(clRed);
    TmkTreeViewNode* pears = Items->AddChild(fruit, "Pears");
    pears->SetEnabled(false);
    pears->SetColor(clYellow);
    pears->SetImageIndex(2);
    pears->SetSelectedIndex(3);
    fruit->SetExpanded(true);
    TmkTreeViewNode* size = Items->AddChild(nullptr, "Size");
    size->SetCheckType(mktRadioButton);
    Items->AddChild(size, "Small");
    // AddChild returns the new node, so the state goes to "Large" alone. "Small" stays as created,
    // which gives the comparison a radio group with differing siblings.
    Items->AddChild(size, "Large")->SetCheckState(mksChecked);
}

// Compares one node and then, by recursion, everything below it. The field checks are EXPECTs, so
// one run reports each field that differs. The traces nest with the recursion: a mismatch in
// "Apples" is reported under both "Fruit" and "Apples".
void ExpectSameNode(TmkTreeViewNode* Expected, TmkTreeViewNode* Actual) {
    SCOPED_TRACE(Expected->GetText());
    EXPECT_EQ(Actual->GetText(), Expected->GetText());
    EXPECT_EQ(Actual->GetData(), Expected->GetData());
    EXPECT_EQ(Actual->GetVarType(), Expected->GetVarType());
    EXPECT_EQ(Actual->GetVarName(), Expected->GetVarName());
    EXPECT_EQ(Actual->GetVarValue(), Expected->GetVarValue());
    EXPECT_EQ(Actual->GetImageIndex(), Expected->GetImageIndex());
    EXPECT_EQ(Actual->GetSelectedIndex(), Expected->GetSelectedIndex());
    EXPECT_EQ(Actual->GetOverlayIndex(), Expected->GetOverlayIndex());
    EXPECT_EQ(Actual->GetStateIndex(), Expected->GetStateIndex());
    EXPECT_EQ(Actual->GetMultiHeight(), Expected->GetMultiHeight());
    EXPECT_EQ(Actual->GetColor(), Expected->GetColor());
    EXPECT_EQ(Actual->GetParentColor(), Expected->GetParentColor());
    EXPECT_EQ(Actual->GetParentFont(), Expected->GetParentFont());
    EXPECT_EQ(Actual->GetFont()->GetName(), Expected->GetFont()->GetName());
    EXPECT_EQ(Actual->GetFont()->GetSize(), Expected->GetFont()->GetSize());
    EXPECT_EQ(Actual->GetFont()->GetStyle(), Expected->GetFont()->GetStyle());
    EXPECT_EQ(Actual->GetFont()->GetColor(), Expected->GetFont()->GetColor());
    EXPECT_EQ(Actual->GetExpanded(), Expected->GetExpanded());
    EXPECT_EQ(Actual->GetCheckType(), Expected->GetCheckType());
    EXPECT_EQ(Actual->GetCheckState(), Expected->GetCheckState());
    EXPECT_EQ(Actual->GetEnabled(), Expected->GetEnabled());
    // This has to be an ASSERT: it leaves the function when the counts differ, so the loop below
    // does not ask Actual for a child it lacks. It ends only this call; the caller goes on with
    // the next sibling.
    ASSERT_EQ(Actual->GetCount(), Expected->GetCount());
    for (Integer i = 0; i < Expected->GetCount(); ++i)
        ExpectSameNode(Expected->GetItem(i), Actual->GetItem(i));
}

// Nodes goes into the XML as it stands, without escaping, so it must already be text that is valid
// inside an element. The property values written here are repeated as expectations in the test
// below, and the object name "tree" is what it searches for; change them together.
QByteArray FormWithTree(const QByteArray& Nodes) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ui version=\"4.0\"><class>Form</class>"
           "<widget class=\"QWidget\" name=\"Form\">"
           "<layout class=\"QVBoxLayout\" name=\"layout\"><item>"
           "<widget class=\"mkTreeViewWidget\" name=\"tree\">"
           "<property name=\"options\"><set>mkTreeViewWidget::moCheckSupport|"
           "mkTreeViewWidget::moShowButtons|mkTreeViewWidget::moRowSelect</set></property>"
           "<property name=\"borderStyle\"><enum>mkTreeViewWidget::bsNone</enum></property>"
           "<property name=\"indent\"><number>25</number></property>"
           "<property name=\"selectedColor\"><color><red>16</red><green>32</green>"
           "<blue>48</blue></color></property>"
           "<property name=\"nodes\"><cstring>" +
           Nodes +
           "</cstring></property>"
           "</widget></item></layout></widget><resources/><connections/></ui>\n";
}

// The nodes make a full round trip: filled into a source widget, written out by its nodes
// property, placed in the form's XML, read back by the loader, and compared with the source, which
// stays alive as the reference.
TEST(UiLoader, MakesTheTreeOfAFormWithItsPropertiesAndEveryFieldOfItsNodes) {
    // The state images a node shows follow the tree's options, which the form sets too.
    mkTreeViewWidget source(nullptr);
    source.tree()->SetOptions(TTreeOptions{moCheckSupport, moShowButtons, moRowSelect});
    FillSample(source.tree()->GetItems());
    QByteArray form = FormWithTree(source.nodes());
    // The buffer reads from the byte array it is pointed at and does not own it, so form has to
    // outlive it.
    QBuffer file(&form);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));

    QUiLoader loader;
    // Clearing comes first, since it would also drop the path added next. With only the build's
    // own directory left, a plugin installed elsewhere on the machine cannot be the one tested.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(MKTREE_BUILD_PLUGIN_DIR "/designer"));
    // Checked before loading, so that a plugin that was not found fails here and not later as a
    // missing tree.
    ASSERT_TRUE(loader.availableWidgets().contains("mkTreeViewWidget"));
    std::unique_ptr<QWidget> loaded(loader.load(&file));
    ASSERT_NE(loaded, nullptr) << loader.errorString().toStdString();
    // The loader returns the outermost widget, the form; the tree lies inside it and is destroyed
    // with it.
    auto* widget = loaded->findChild<mkTreeViewWidget*>("tree");
    ASSERT_NE(widget, nullptr);

    TmkTreeView* tree = widget->tree();
    EXPECT_EQ(tree->GetOptions(), (TTreeOptions{moCheckSupport, moShowButtons, moRowSelect}));
    EXPECT_EQ(tree->GetBorderStyle(), ::bsNone);
    EXPECT_EQ(tree->GetIndent(), 25);
    // TColor holds red in the lowest byte: the form's red 16, green 32 and blue 48 are 0x10, 0x20
    // and 0x30, which gives 0x302010.
    EXPECT_EQ(tree->GetSelectedColor(), TColor(0x302010));
    TmkTreeViewNodes* expected = source.tree()->GetItems();
    ASSERT_EQ(tree->GetItems()->GetCount(), expected->GetCount());
    ASSERT_NE(tree->GetItems()->GetFirstNode(), nullptr);
    // Steps through the top-level nodes of both trees side by side; ExpectSameNode takes care of
    // the levels below.
    for (TmkTreeViewNode *e = expected->GetFirstNode(), *a = tree->GetItems()->GetFirstNode();
         e != nullptr && a != nullptr; e = e->GetNextSibling(), a = a->GetNextSibling())
        ExpectSameNode(e, a);
}

} // namespace
