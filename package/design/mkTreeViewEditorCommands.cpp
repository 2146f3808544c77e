// The editor's node commands (add, insert, clone, delete, move), files, closing, keys, hints, the
// tree's mouse and drag handlers, and the image buttons.

#include "mkTreeViewEditor.h"

#include <qtbackend/ImageListPixmap.h>
#include <qtbackend/ScreenScale.h>

#include <base/MemoryStream.h>
#include <base/ScopeExit.h>
#include <vcl/Application.h>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QToolButton>

#include <vector>

namespace {

// The side of an image button.
constexpr int ImageButtonSize = 32;
// The gap above the buttons; FillImageBox adds it to the row's height, giving 32 + 2 = 34.
constexpr int ImageButtonTop = 2;

} // namespace

// The first selected node, or null when there is none, tells Add where the new node belongs. The
// new node becomes the selection before the text field gets the focus, so that typing applies to
// it.
void TmkTreeViewEditor::SpeedButton8Click() {
    Guarded([&] {
        TmkTreeViewNodes* items = GetTree()->GetItems();
        TmkTreeViewNode* node = items->Add(items->GetFirstSelected(), "");
        GetTree()->SetSelection(node);
        edtTextEdit->setFocus();
    });
}

void TmkTreeViewEditor::AddChildItemClick() {
    Guarded([&] {
        TmkTreeViewNodes* items = GetTree()->GetItems();
        // A child needs a parent: with nothing selected no node is added, though the focus still
        // moves to the text field.
        if (TmkTreeViewNode* first = items->GetFirstSelected())
            GetTree()->SetSelection(items->AddChild(first, ""));
        edtTextEdit->setFocus();
    });
}

void TmkTreeViewEditor::SpeedButton1Click() {
    Guarded([&] {
        TmkTreeViewNodes* items = GetTree()->GetItems();
        TmkTreeViewNode* first = items->GetFirstSelected();
        // Insert needs a node to stand before, so without a selection, as in an empty tree, the
        // node is added at the top level instead.
        TmkTreeViewNode* node =
            first != nullptr ? items->Insert(first, "") : items->Add(nullptr, "");
        GetTree()->SetSelection(node);
        edtTextEdit->setFocus();
    });
}

void TmkTreeViewEditor::DuplicateNodeClick() {
    Guarded([&] {
        TmkTreeViewNodes* items = GetTree()->GetItems();
        items->BeginUpdate();
        items->LockSelection();
        // Undoes the two calls above in reverse order, also when copying throws half-way.
        TScopeExit done([items] {
            items->UnlockSelection();
            items->EndUpdate();
        });
        // Each selected node is copied with its whole subtree, without regard to what else is
        // selected. If a node and its child are both selected, the child is therefore copied
        // twice: inside its parent's copy and again beside itself.
        for (TmkTreeViewNode* source = items->GetFirstSelected(); source != nullptr;
             source = source->GetNextSelected()) {
            TmkTreeViewNode* copy = items->Insert(source, "");
            copy->Assign(source);
            CopyChildren(source, copy);
        }
    });
}

// Copies Source's subtree under Dest in pre-order. The open levels are a stack of their own
// rather than nested calls, so that a subtree of any depth the tree holds is copied.
void TmkTreeViewEditor::CopyChildren(TmkTreeViewNode* Source, TmkTreeViewNode* Dest) {
    struct TOpenLevel {
        TmkTreeViewNode* Source;
        TmkTreeViewNode* Dest;
        // Index of the next child of Source to copy. It lives in the level so that copying resumes
        // there once the child's own subtree is finished.
        Integer Next;
        // A level's count is taken when it opens: when Dest lies inside Source (a node cloned
        // under itself cannot happen here, but a caller may try), the copies would otherwise
        // be copied again forever.
        Integer Count;
    };
    TmkTreeViewNodes* items = GetTree()->GetItems();
    // For a Source with children A (which has a child A1) and B, the stack opens Source, copies A
    // and opens it, copies A1 and opens it, closes A1 and A as exhausted, then goes on in Source
    // with Next at 1 and copies B.
    std::vector<TOpenLevel> open{{Source, Dest, 0, Source->GetCount()}};
    while (!open.empty()) {
        // This reference points into the vector, and the push_back at the end of the loop may move
        // its elements. Do not use it after that call.
        TOpenLevel& level = open.back();
        if (level.Next >= level.Count) {
            open.pop_back();
            continue;
        }
        TmkTreeViewNode* child = level.Source->GetItem(level.Next++);
        TmkTreeViewNode* copy = items->AddChild(level.Dest, "");
        copy->Assign(child);
        open.push_back({child, copy, 0, child->GetCount()});
    }
}

void TmkTreeViewEditor::DeleteNodeClick() {
    Guarded([&] {
        GetTree()->GetItems()->DeleteSelected();
        // The fields would otherwise go on showing the values of nodes that are gone.
        TreeChange(GetTree(), nullptr);
    });
}

void TmkTreeViewEditor::InsertNodeClick() {
    Guarded([&] {
        TmkTreeViewNodes* items = GetTree()->GetItems();
        if (items->GetSelectedCount() == 0) {
            items->Add(nullptr, "New Node");
            return;
        }
        // One node goes in before each selected node, captioned by whether it lands at the top
        // level or under a parent. Unlike SpeedButton1Click, this does not select the new nodes.
        for (TmkTreeViewNode* s = items->GetFirstSelected(); s != nullptr;
             s = s->GetNextSelected()) {
            TmkTreeViewNode* node =
                items->Insert(s, s->GetParent() == nullptr ? "New Node" : "New Child");
            node->MakeVisible();
        }
    });
}

// Moves the selected node relative to the sibling two places back. Among siblings A, B, C, moving
// C uses A as the anchor. B has only one sibling before it, so it becomes its parent's first child
// instead, with a null parent at the top level. A stays where it is.
void TmkTreeViewEditor::SpeedButton3Click() {
    Guarded([&] {
        TmkTreeViewNode* s = GetTree()->GetSelection();
        if (s == nullptr)
            return;
        TmkTreeViewNode* prev = s->GetPrevSibling();
        TmkTreeViewNode* p2 = prev != nullptr ? prev->GetPrevSibling() : nullptr;
        if (p2 != nullptr)
            s->MoveTo(p2, naInsert);
        else if (prev != nullptr)
            s->MoveTo(s->GetParent(), naAddChildFirst);
    });
}

void TmkTreeViewEditor::SpeedButton4Click() {
    Guarded([&] {
        TmkTreeViewNode* s = GetTree()->GetSelection();
        if (s == nullptr)
            return;
        // The last sibling has nothing to move past and stays.
        if (TmkTreeViewNode* next = s->GetNextSibling())
            s->MoveTo(next, naInsert);
    });
}

void TmkTreeViewEditor::ExpandClick() {
    Guarded([&] {
        TmkTreeView* tree = GetTree();
        if (tree->GetItems()->GetCount() == 0)
            return;
        tree->GetItems()->BeginUpdate();
        TScopeExit done([tree] { tree->GetItems()->EndUpdate(); });
        // Expand and Collapse both trigger this slot. Any other caller, including a direct call
        // with no sender, gets the expanding branch.
        if (sender() == Collapse)
            tree->FullCollapse();
        else
            tree->FullExpand();
    });
}

void TmkTreeViewEditor::SelectAllClick() {
    Guarded([&] { GetTree()->GetItems()->SelectAll(); });
}

void TmkTreeViewEditor::PopupMenuPopup() {
    const Integer n = GetTree()->GetItems()->GetSelectedCount();
    // These three work on selected nodes. InsertNode is left out because it also works without a
    // selection.
    for (QAction* action : {DuplicateNode, DeleteNode, AddChildItem})
        action->setEnabled(n > 0);
    // With three nodes selected the caption becomes "D&elete 3 Items + children". With none it
    // keeps its last text, as the action is disabled then.
    if (n == 1)
        DeleteNode->setText("D&elete Item + children");
    else if (n > 1)
        DeleteNode->setText(QStringLiteral("D&elete %1 Items + children").arg(n));
}

// ---- files ----

void TmkTreeViewEditor::SpeedButton6Click() {
    if (SaveDialog1->Execute())
        Guarded([&] { GetTree()->SaveToFile(SaveDialog1->GetFileName(), true); });
}

void TmkTreeViewEditor::SpeedButton7Click() {
    if (!OpenDialog1->Execute())
        return;
    // A file that turns out bad half-way would leave the nodes read so far; the editor's tree
    // keeps what it had instead, so that a wrong file costs the user nothing.
    TmkTreeView* tree = GetTree();
    TMemoryStream before;
    tree->SaveToStream(&before, true);
    Guarded([&] {
        try {
            tree->LoadFromFile(OpenDialog1->GetFileName());
        } catch (...) {
            // Saving left the position at the end of the stream, so it must be rewound before the
            // nodes can be read back.
            before.SetPosition(0);
            tree->LoadFromStream(&before);
            // Passes the error on to Guarded, which reports it once the old nodes are back.
            throw;
        }
    });
    // Runs after success and failure alike, since both replace the nodes that the fields were
    // describing.
    TreeChange(tree, nullptr);
}

// ---- closing, keys and hints ----

void TmkTreeViewEditor::OKButtonClick() {
    done(QDialog::Accepted);
}

void TmkTreeViewEditor::CancelButtonClick() {
    done(QDialog::Rejected);
}

void TmkTreeViewEditor::FormKeyPress(char& Key) {
    if (Key == '\x1b') {
        // Zero marks the key as used up for the caller.
        Key = 0;
        done(QDialog::Rejected);
    }
}

void TmkTreeViewEditor::keyPressEvent(QKeyEvent* Event) {
    // Catches Escape when the focused widget did not use it; Escape in the tree is taken earlier,
    // by eventFilter.
    if (Event->key() == Qt::Key_Escape) {
        char key = '\x1b';
        FormKeyPress(key);
        return;
    }
    // Enter anywhere outside the tree presses the default button, "Add New Item".
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) &&
        Event->modifiers() == Qt::NoModifier) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TmkTreeViewEditor::DisplayHint(const QString& Hint) {
    HintPanel->setText(Hint);
}

bool TmkTreeViewEditor::event(QEvent* Event) {
    if (Event->type() == QEvent::StatusTip) {
        DisplayHint(static_cast<QStatusTipEvent*>(Event)->tip());
        return true;
    }
    return QDialog::event(Event);
}

bool TmkTreeViewEditor::eventFilter(QObject* Watched, QEvent* Event) {
    // The form sees the tree's keys first (key preview): Escape closes it, unless the tree is
    // editing a label, where Escape cancels the edit.
    if (Watched == Tree) {
        if (Event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape && !GetTree()->IsEditing()) {
            char key = '\x1b';
            FormKeyPress(key);
            return true;
        }
        return QDialog::eventFilter(Watched, Event);
    }
    // What gets here comes from one of the line edits registered in the constructor, which is what
    // makes the cast below valid. The event is not consumed, so the edit still handles its own
    // focus change.
    if (Event->type() == QEvent::FocusIn) {
        auto* edit = static_cast<QLineEdit*>(Watched);
        // After the focus change, or the mouse press that gave the focus clears the selection.
        QMetaObject::invokeMethod(
            this,
            [this, edit] { edit == IntegralEdit ? IntegralEditEnter() : edtVarNameEnter(edit); },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(Watched, Event);
}

void TmkTreeViewEditor::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    // A dialog can receive several show events; the flag keeps FormShow from building a second set
    // of image buttons.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

// ---- the tree's handlers ----

void TmkTreeViewEditor::TreeKeyDown(TObject*, Word& Key, TShiftState) {
    // While a label is being edited, Insert and Delete belong to the text, not to the nodes.
    if (GetTree()->IsEditing())
        return;
    if (Key == VK_INSERT)
        InsertNodeClick();
    else if (Key == VK_DELETE)
        DeleteNodeClick();
}

void TmkTreeViewEditor::TreeMouseUp(TObject*, TMouseButton Button, TShiftState Shift, Integer X,
                                    Integer Y) {
    if (Button != mbRight || Shift != TShiftState{})
        return;
    TmkTreeView* tree = GetTree();
    if (TmkTreeViewNode* node = tree->GetNodeAt(X, Y)) {
        node->SetSelected(true);
        node->SetFocused(true);
        // The pop-up menu is shown beside the node, where the right click was.
        POINT p{X, Y};
        // The click is relative to the tree's own window, while mapToGlobal expects a point
        // relative to the Tree widget. Both are taken to screen coordinates and subtracted: a
        // click at screen (340, 210) with the widget's origin at (300, 200) gives the offset (40,
        // 10).
        ClientToScreen(tree->GetHandle(), &p);
        POINT origin{0, 0};
        ClientToScreen(Tree->Handle(), &origin);
        // The offset is in the kernel's pixels; Qt places the menu in its own.
        PopupMenu->popup(
            Tree->mapToGlobal(qtbackend::FromKernel(POINT{p.X - origin.X, p.Y - origin.Y})));
    } else {
        // A right click on empty space clears the selection and opens no menu.
        tree->SetSelection(nullptr);
    }
    TreeChange(tree, nullptr);
}

void TmkTreeViewEditor::TreeStartDrag(TObject*, TDragObject*&) {
    TmkTreeView* tree = GetTree();
    TmkTreeViewNode* current = tree->GetSelection();
    if (current == nullptr)
        return;
    // Two selected nodes, or a single one with at least two direct children, give the multiple
    // cursor; a single node with one child still gets the plain one.
    const bool many = current->GetCount() >= 2 || tree->GetItems()->GetSelectedCount() >= 2;
    tree->SetDragCursor(many ? crMultiDrag : crDrag);
}

void TmkTreeViewEditor::TreeDragOver(TObject*, TObject*, Integer X, Integer Y, TDragState,
                                     bool& Accept) {
    Accept = false;
    TmkTreeView* tree = GetTree();
    TmkTreeViewNode* target = tree->GetNodeAt(X, Y);
    if (target == nullptr)
        return;
    // One movable node is enough to accept the drop: a node cannot go under its own descendant,
    // but others in the selection may. TreeDragDrop applies the same test to each node and leaves
    // out those that fail it, so the two tests must stay alike.
    for (TmkTreeViewNode* s = tree->GetItems()->GetFirstSelected(); s != nullptr;
         s = s->GetNextSelected())
        if (!target->HasAsParent(s)) {
            Accept = true;
            return;
        }
}

void TmkTreeViewEditor::TreeDragDrop(TObject*, TObject*, Integer X, Integer Y) {
    TmkTreeView* tree = GetTree();
    TmkTreeViewNodes* items = tree->GetItems();
    items->BeginUpdate();
    items->LockSelection();
    TScopeExit done([items] {
        items->UnlockSelection();
        items->EndUpdate();
    });
    if (TmkTreeViewNode* target = tree->GetNodeAt(X, Y)) {
        // The nodes to move are taken first: a move re-orders nothing in the selection list, but
        // the walk must not depend on what the moves do to the tree.
        std::vector<TmkTreeViewNode*> moving;
        for (TmkTreeViewNode* s = items->GetFirstSelected(); s != nullptr; s = s->GetNextSelected())
            if (!target->HasAsParent(s))
                moving.push_back(s);
        // Each node goes directly under the target, so a selected child of a selected node ends up
        // beside its former parent, no longer below it.
        for (TmkTreeViewNode* s : moving)
            s->MoveTo(target, naAddChild);
    }
    TreeChange(tree, tree->GetSelection());
}

// ---- the image buttons ----

bool TmkTreeViewEditor::DownAndRaiseOthers(QAbstractButton* Button) {
    // One group per box, in which all buttons may be up: a button that goes down raises the
    // others.
    if (Button->isChecked())
        for (auto* other : Button->parentWidget()->findChildren<QAbstractButton*>())
            if (other != Button)
                other->setChecked(false);
    // Qt toggles a checkable button before it emits clicked, so this is the state after the click:
    // false means the user released the pressed button.
    return Button->isChecked();
}

void TmkTreeViewEditor::FillImageBox(QScrollArea* Box, TImageList* List, const char* Prefix,
                                     int Group, QAbstractButton*& First,
                                     void (TmkTreeViewEditor::*Click)()) {
    QWidget* row = Box->widget();
    // The caller makes sure the list is not null. Each image gets one button, placed left to
    // right: image 3 starts at x = 96.
    const int count = List->GetCount();
    for (int i = 0; i < count; ++i) {
        auto* button = new QToolButton(row);
        // ShowImageGroup finds a button by this name, such as "SI4", so the pattern must be the
        // same in both places.
        button->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(i));
        button->setGeometry(i * ImageButtonSize, ImageButtonTop, ImageButtonSize, ImageButtonSize);
        button->setIcon(QIcon(qtbackend::ImageListPixmap(List, i)));
        button->setIconSize(QSize(List->GetWidth(), List->GetHeight()));
        button->setCheckable(true);
        // The image index, which ImageClicked reads back and stores in the nodes.
        button->setProperty("Tag", i);
        button->setProperty("GroupIndex", Group);
        // A click must not pull the focus away from the tree or from a field being edited.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStatusTip(Box->statusTip());
        connect(button, &QToolButton::clicked, this, Click);
        // Qt keeps a child hidden when it is added to a parent that is already visible, until it
        // is shown explicitly.
        button->show();
        // Keeps a way to reach the row later; ShowImageGroup takes a null here to mean that the
        // box has no buttons.
        if (i == 0)
            First = button;
    }
    row->resize(count * ImageButtonSize, ImageButtonSize + ImageButtonTop);
}

void TmkTreeViewEditor::FormShow() {
    TmkTreeView* tree = GetTree();
    // Normal and selected images come from the same list, so it fills two boxes, told apart by
    // name prefix and slot.
    if (TImageList* images = tree->GetImages(); images != nullptr && images->GetCount() > 0) {
        FillImageBox(ImageBox, images, "I", 1, FFirstImageButton,
                     &TmkTreeViewEditor::UnselectedImageClick);
        FillImageBox(SImageBox, images, "SI", 2, FFirstSelectedImageButton,
                     &TmkTreeViewEditor::SelectedImageClick);
    }
    if (TImageList* states = tree->GetStateImages(); states != nullptr && states->GetCount() > 0)
        FillImageBox(StateImageBox, states, "STI", 3, FFirstStateImageButton,
                     &TmkTreeViewEditor::StateImageClick);
    const COLORREF rgb = ColorToRGB(tree->GetColor());
    // A COLORREF holds red in its lowest byte, then green, then blue: 0x00FF8000 gives red 0,
    // green 128 and blue 255.
    const QColor colour(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
    // The row is only as wide as its buttons, so the viewport behind it needs the colour as well.
    for (QScrollArea* box : {ImageBox, SImageBox, StateImageBox})
        for (QWidget* area : {box->viewport(), box->widget()}) {
            QPalette palette = area->palette();
            palette.setColor(QPalette::Window, colour);
            area->setPalette(palette);
            area->setAutoFillBackground(true);
        }
    // The buttons exist now; show the selection's images on them.
    TreeChange(tree, nullptr);
}

void TmkTreeViewEditor::ShowImageGroup(const char* Prefix, QAbstractButton* First, TNodeField Field,
                                       Integer Index) {
    if (First == nullptr)
        return;
    QWidget* row = First->parentWidget();
    // SelectedNodesAgree needs at least one selected node, so the count has to be tested first.
    const bool agree = GetTree()->GetItems()->GetSelectedCount() > 0 && SelectedNodesAgree(Field);
    // When the nodes differ, or share an index without a button such as -1, nothing is found and
    // the loop below raises every button in the row.
    auto* pressed = agree ? row->findChild<QAbstractButton*>(
                                QStringLiteral("%1%2").arg(QLatin1String(Prefix)).arg(Index),
                                Qt::FindDirectChildrenOnly)
                          : nullptr;
    // setChecked does not emit clicked, so showing a selection never writes image indexes back
    // into the nodes.
    for (auto* button : row->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        button->setChecked(button == pressed);
}

void TmkTreeViewEditor::ImageClicked(TNodeField Field) {
    // The slots call this synchronously through Guarded, so sender() still names the clicked
    // button. Called outside a signal it yields null, and nothing happens.
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (button == nullptr || GetTree()->GetSelection() == nullptr)
        return;
    const bool down = DownAndRaiseOthers(button);
    // Releasing the pressed button stores -1, the index for which no button is shown pressed.
    SetSelectedNodesValue(Field, down ? button->property("Tag").toInt() : -1);
}

void TmkTreeViewEditor::UnselectedImageClick() {
    Guarded([&] { ImageClicked(nfImageIndex); });
}

void TmkTreeViewEditor::SelectedImageClick() {
    Guarded([&] {
        ImageClicked(nfSelectedIndex);
        GetTree()->Refresh();
    });
}

void TmkTreeViewEditor::StateImageClick() {
    Guarded([&] { ImageClicked(nfStateIndex); });
}
