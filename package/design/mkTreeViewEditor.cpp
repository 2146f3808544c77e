/*
 * Builds the node-editing dialog, ties its private tree to the form's handlers, and carries nodes
 * between that tree and the collection being edited. PopupEditor runs a whole session: it
 * constructs the form, fills it with LoadNodes, enters the modal loop, and calls StoreNodes only
 * after acceptance. LoadNodes has to come before the form is shown, because it hands over the
 * image lists from which the first show builds the image buttons. The tree calls back into the
 * form through handlers that capture the form's pointer, so they are set in construction and
 * cleared in destruction.
 */
#include "mkTreeViewEditor.h"

#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <vcl/Application.h>

#include <QApplication>
#include <QMenu>

namespace {

// The width of the status bar's hint panel; the count panel takes the rest.
constexpr int HintPanelWidth = 530;

} // namespace

TmkTreeViewEditor::TmkTreeViewEditor(QWidget* parent)
    : QDialog(parent), FontDialog(std::make_unique<TFontDialog>(nullptr)),
      ColorDialog(std::make_unique<TColorDialog>(nullptr)),
      SaveDialog1(std::make_unique<TSaveDialog>(nullptr)),
      OpenDialog1(std::make_unique<TOpenDialog>(nullptr)) {
    setupUi(this);
    // No border icons at all: no system menu, close, minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FontDialog->SetOptions(TFontDialogOptions{fdEffects, fdForceFontExist});
    ColorDialog->SetOptions(TColorDialogOptions{cdAnyColor});
    SaveDialog1->SetFilter("mkTreeView  file|*.mkt");
    OpenDialog1->SetFilter("mkTreeView file|*.mkt");

    HintPanel = new QLabel(StatusBar);
    HintPanel->setFixedWidth(HintPanelWidth);
    CountPanel = new QLabel(StatusBar);
    StatusBar->addWidget(HintPanel);
    StatusBar->addWidget(CountPanel, 1);

    // eventFilter casts whatever it watches, other than Tree, to QLineEdit on a focus event, so
    // only line edits may join this list.
    for (QLineEdit* edit : {edtTextEdit, edtVarName, edtVarValue, edtVarType, IntegralEdit})
        edit->installEventFilter(this);
    Tree->installEventFilter(this);
    KeepCheckTypeLabelWide();
    BuildPopupMenu();
    WireTree();
    FormCreate();
}

TmkTreeViewEditor::~TmkTreeViewEditor() {
    // The tree's handlers point at this form, which is going.
    TmkTreeView* tree = GetTree();
    // The widgets are children of the dialog, so Qt deletes them in the base class destructor,
    // after this body and after the form's own members are gone. The handlers cleared here must
    // match the ones WireTree sets; one left behind could still run during that teardown.
    tree->OnChange = nullptr;
    tree->OnKeyDown = nullptr;
    tree->OnMouseUp = nullptr;
    tree->OnStartDrag = nullptr;
    tree->OnDragOver = nullptr;
    tree->OnDragDrop = nullptr;
}

void TmkTreeViewEditor::WireTree() {
    TmkTreeView* tree = GetTree();
    tree->SetDragMode(dmAutomatic);
    tree->SetMarkColor(static_cast<TColor>(13160660));
    tree->SetScrollDelayTime(0);
    tree->SetParentColor(false);
    tree->OnChange = [this](TObject* Sender, TmkTreeViewNode* Node) { TreeChange(Sender, Node); };
    tree->OnKeyDown = [this](TObject* Sender, Word& Key, TShiftState Shift) {
        TreeKeyDown(Sender, Key, Shift);
    };
    tree->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                             Integer Y) { TreeMouseUp(Sender, Button, Shift, X, Y); };
    // TreeStartDrag only picks the drag cursor and leaves DragObject as it was passed in.
    tree->OnStartDrag = [this](TObject* Sender, TDragObject*& DragObject) {
        TreeStartDrag(Sender, DragObject);
    };
    tree->OnDragOver = [this](TObject* Sender, TObject* Source, Integer X, Integer Y,
                              TDragState State,
                              bool& Accept) { TreeDragOver(Sender, Source, X, Y, State, Accept); };
    tree->OnDragDrop = [this](TObject* Sender, TObject* Source, Integer X, Integer Y) {
        TreeDragDrop(Sender, Source, X, Y);
    };
}

void TmkTreeViewEditor::BuildPopupMenu() {
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // The object name lets the action be found by name, and the status tip reaches the hint panel
    // through event(). An empty hint, as for DeleteNode, shows an empty panel.
    auto add = [this](const char* name, const char* caption, const char* hint,
                      void (TmkTreeViewEditor::*slot)()) {
        QAction* action = PopupMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(name);
        action->setStatusTip(QString::fromLatin1(hint));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    InsertNode = add("InsertNode", "&Insert node", "inserts a new node before the focused node",
                     &TmkTreeViewEditor::InsertNodeClick);
    AddChildItem = add("AddChildItem", "&Add Child", "adds a child node to the focused node",
                       &TmkTreeViewEditor::AddChildItemClick);
    DuplicateNode = add("DuplicateNode", "&Duplicate node(s)",
                        "duplicates all selected nodes plus their child node structure",
                        &TmkTreeViewEditor::DuplicateNodeClick);
    N1 = PopupMenu->addSeparator();
    N1->setObjectName("N1");
    DeleteNode = add("DeleteNode", "D&elete node(s)", "", &TmkTreeViewEditor::DeleteNodeClick);
    N2 = PopupMenu->addSeparator();
    N2->setObjectName("N2");
    Expand = add("Expand", "&Expand all", "expands all nodes in the tree",
                 &TmkTreeViewEditor::ExpandClick);
    // Shares its slot with Expand; ExpandClick tells the two apart by comparing sender() with
    // Collapse.
    Collapse = add("Collapse", "&Collapse all", "collapses all nodes in the tree",
                   &TmkTreeViewEditor::ExpandClick);
    SelectAll = add("SelectAll", "&Select all nodes", "selects all nodes in the tree",
                    &TmkTreeViewEditor::SelectAllClick);
    // Captions and enabled states depend on the selection, so they are worked out each time the
    // menu is about to open.
    connect(PopupMenu, &QMenu::aboutToShow, this, &TmkTreeViewEditor::PopupMenuPopup);
}

void TmkTreeViewEditor::Guarded(const std::function<void()>& Handler) {
    try {
        Handler();
    } catch (...) {
        // The exception is not passed along, so this call has to stay inside the catch block,
        // where it is still the current one.
        Application->HandleException(nullptr);
    }
}

void TmkTreeViewEditor::FormCreate() {}

// ---- copying in and out ----

void TmkTreeViewEditor::LoadNodes(TmkTreeViewNodes* Nodes) {
    TCustommkTreeView* c = Nodes->GetOwner();
    TmkTreeView* tree = GetTree();
    tree->SetColor(c->GetColor());
    tree->SetDropSelectedColor(c->GetDropSelectedColor());
    tree->SetSelectedColor(c->GetSelectedColor());
    tree->SetUnfocusedSelectedColor(c->GetUnfocusedSelectedColor());
    tree->SetIndent(c->GetIndent());
    tree->SetItemHeight(c->GetItemHeight());
    tree->GetFont()->Assign(c->GetFont());
    tree->SetImages(c->GetImages());
    tree->SetStateImages(c->GetStateImages());
    TTreeOptions options = c->GetOptions();
    // The selection must stay visible while the focus is in one of the property fields, since
    // those fields act on the selected nodes.
    options.Exclude(moHideSelection);
    options.Include(moAutoEraseBackground).Include(moMultiSelect).Include(moRightClickSelect);
    tree->SetOptions(options);

    TmkTreeViewNodes* items = tree->GetItems();
    if (Nodes->GetCount() > 0) {
        items->BeginUpdate();
        TScopeExit end([&] { items->EndUpdate(); });
        items->Assign(Nodes);
    } else {
        // An empty collection has no nodes to assign, but its check type still has to reach the
        // editor.
        items->SetCheckType(Nodes->GetCheckType());
    }
    // Nodes of the two trees are different objects, so the scroll position is carried over by
    // absolute index: if node 12 is on top in the edited control, node 12 of the copy goes on top
    // here. This needs the copied nodes in place.
    if (TmkTreeViewNode* top = c->GetTopItem())
        tree->SetTopItem(items->GetNodeFromIndex(top->GetAbsoluteIndex()));
    tree->SetSelection(nullptr);
    // Called directly so that the fields match the cleared selection whether or not the tree
    // reported a change.
    TreeChange(tree, nullptr);
}

void TmkTreeViewEditor::StoreNodes(TmkTreeViewNodes* Nodes) {
    TmkTreeView* tree = GetTree();
    Nodes->BeginUpdate();
    // The guard closes the update even when Assign throws; otherwise the collection would stay in
    // its update state.
    TScopeExit end([&] { Nodes->EndUpdate(); });
    Nodes->Assign(tree->GetItems());
    if (TmkTreeViewNode* top = tree->GetTopItem())
        if (top->GetAbsoluteIndex() < Nodes->GetCount())
            Nodes->GetOwner()->SetTopItem(Nodes->GetNodeFromIndex(top->GetAbsoluteIndex()));
}

bool PopupEditor(TmkTreeViewNodes* Nodes) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorSet = true;
    // Override cursors form a stack in Qt, so each one set must be restored once. The guard covers
    // an exception while the form is built or loaded; clearing cursorSet after the normal restore
    // stops it from popping a cursor that belongs to someone else.
    TScopeExit restoreCursor([&] {
        if (cursorSet)
            QApplication::restoreOverrideCursor();
    });
    TmkTreeViewEditor form(QApplication::activeWindow());
    form.LoadNodes(Nodes);
    // The modal loop shows the normal cursor.
    QApplication::restoreOverrideCursor();
    cursorSet = false;
    if (form.exec() != QDialog::Accepted)
        return false;
    form.StoreNodes(Nodes);
    return true;
}
