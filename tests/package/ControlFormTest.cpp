// A form holding a tree control is written to a form file and read back with its properties
// and its nodes.

#include "TreeFixture.h"

#include <base/MemoryStream.h>
#include <vcl/FormText.h>

using namespace mktest;

namespace {

// Writes a form with a tree control to a text stream, destroys it, and reads the stream into a
// second form to see that options, colour, border and nodes come back.
class ControlFormTest : public TreeTest {};

TEST_F(ControlFormTest, AFormWithATreeIsReadBackWithPropertiesAndNodes) {
    auto* host = new TForm(nullptr);
    host->SetBounds(0, 0, 300, 200);
    host->Show();
    auto* tree = new TmkTreeView(host);
    tree->SetName("Tree1");
    tree->SetParent(host);
    // The inner call runs first and returns root, which becomes the parent of leaf.
    tree->GetItems()->AddChild(tree->GetItems()->AddChild(nullptr, "root"), "leaf");
    TTreeOptions options = tree->GetOptions();
    tree->SetOptions(options.Include(moMultiSelect).Exclude(moShowLines));
    tree->SetSelectedColor(clRed);
    tree->SetBorderStyle(bsNone);

    TMemoryStream stream;
    WriteComponentToStream(host, &stream, TFormEncoding::Text);
    // With the first form gone, the values compared below can come only from the stream.
    delete host;
    // Writing left the position at the end, so it is moved back before reading.
    stream.SetPosition(0);
    auto* copy = new TForm(nullptr);
    copy->SetBounds(0, 0, 400, 300);
    ReadComponentFromStream(&stream, copy);
    auto* read = dynamic_cast<TmkTreeView*>(copy->FindComponent("Tree1"));
    ASSERT_NE(read, nullptr);
    // Include and Exclude changed options itself, so it still holds the expected set.
    EXPECT_EQ(read->GetOptions(), options);
    EXPECT_EQ(read->GetSelectedColor(), clRed);
    EXPECT_EQ(read->GetBorderStyle(), bsNone);
    TmkTreeViewNode* first = read->GetItems()->GetFirstNode();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText(), "root");
    ASSERT_NE(first->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext()->GetText(), "leaf");
    delete copy;
}

} // namespace
