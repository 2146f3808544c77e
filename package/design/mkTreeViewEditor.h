#pragma once
// The items editor: the modal dialog in which a developer builds the nodes of a TmkTreeView by
// hand. It works on a private copy of the nodes in a tree of its own, where every property field
// applies to all selected nodes at once and shows their common value (or an empty or grayed field
// where they differ); the copy goes back to the edited collection only on OK.
//
// The layout lives in package/resources/mkTreeViewEditor.ui; the widgets keep the form's control
// names as object names, and the handlers are the slots of this class.

#include <mkTreeView/mkTreeView.h>

#include <vcl/Dialogs.h>

#include "ui_mkTreeViewEditor.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QMenu;
class QScrollArea;

// The node properties the fields edit, for the multi-selection helpers.
enum TNodeField {
    nfParentFont,
    nfParentColor,
    nfMultiHeight,
    nfImageIndex,
    nfSelectedIndex,
    nfStateIndex,
    nfFont,
    nfColor,
    nfCheckType,
    nfEnabled,
    nfVarType,
    nfVarName,
    nfVarValue,
    nfText
};

class TmkTreeViewEditor : public QDialog, public Ui::TmkTreeViewEditor {
    Q_OBJECT

public:
    explicit TmkTreeViewEditor(QWidget* parent = nullptr);
    ~TmkTreeViewEditor() override;

    // The editor's own tree (the control inside the `Tree` widget).
    TmkTreeView* GetTree() const { return Tree->tree(); }

    // Copies the look of the collection's control and the nodes into the editor's tree, and
    // clears its selection. StoreNodes copies the editor's nodes back.
    void LoadNodes(TmkTreeViewNodes* Nodes);
    void StoreNodes(TmkTreeViewNodes* Nodes);

    // The multi-selection helpers; each needs at least one selected node.
    bool SelectedNodesAgree(TNodeField Field);
    // Value is the integer to store, or for nfFont the address of a TFont.
    void SetSelectedNodesValue(TNodeField Field, NativeInt Value);
    void SetSelectedNodesText(TNodeField Field, const String& Value);
    // Copies Source's subtree, depth first, as new last children of Dest.
    void CopyChildren(TmkTreeViewNode* Source, TmkTreeViewNode* Dest);

    // Refills the fields from the whole selection of the tree; Node is not used.
    void TreeChange(TObject* Sender, TmkTreeViewNode* Node);

    // The non-visual components of the form.
    std::unique_ptr<TFontDialog> FontDialog;
    std::unique_ptr<TColorDialog> ColorDialog;
    std::unique_ptr<TSaveDialog> SaveDialog1;
    std::unique_ptr<TOpenDialog> OpenDialog1;
    QMenu* PopupMenu = nullptr;
    QAction* InsertNode = nullptr;
    QAction* AddChildItem = nullptr;
    QAction* DuplicateNode = nullptr;
    QAction* N1 = nullptr;
    QAction* DeleteNode = nullptr;
    QAction* N2 = nullptr;
    QAction* Expand = nullptr;
    QAction* Collapse = nullptr;
    QAction* SelectAll = nullptr;

    // The status bar's two panels: hints, and the number of selected nodes.
    QLabel* HintPanel = nullptr;
    QLabel* CountPanel = nullptr;

public slots:
    void FormCreate();
    void FormShow();
    void SpeedButton8Click();
    void AddChildItemClick();
    void SpeedButton1Click();
    void DuplicateNodeClick();
    void DeleteNodeClick();
    void InsertNodeClick();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void ExpandClick();
    void SelectAllClick();
    void PopupMenuPopup();
    void edtTextEditChange();
    void edtVarNameChange();
    void edtVarValueChange();
    void edtVarTypeChange();
    void IntegralEditChange();
    void EnabledBoxClick();
    void ParentFontBoxClick();
    void ParentColorBoxClick();
    void CheckStyleComboChange();
    void FontButtonClick();
    void ColorButtonClick();
    void UnselectedImageClick();
    void SelectedImageClick();
    void StateImageClick();
    void OKButtonClick();
    void CancelButtonClick();
    void DisplayHint(const QString& Hint);

public:
    // Handlers of the editor's tree, a control of the class library.
    void TreeKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void TreeMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X, Integer Y);
    void TreeStartDrag(TObject* Sender, TDragObject*& DragObject);
    void TreeDragOver(TObject* Sender, TObject* Source, Integer X, Integer Y, TDragState State,
                      bool& Accept);
    void TreeDragDrop(TObject* Sender, TObject* Source, Integer X, Integer Y);
    void FormKeyPress(char& Key);
    void edtVarNameEnter(QLineEdit* Edit);
    void IntegralEditEnter();

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void showEvent(QShowEvent* Event) override;

private:
    void WireTree();
    void BuildPopupMenu();
    // Runs a handler that may raise the platform's errors and reports them through the
    // application's error display, as an escaping exception would be reported. Every slot that
    // changes nodes runs through it: an exception must not cross Qt's event loop.
    void Guarded(const std::function<void()>& Handler);
    void SetFieldsEnabled(bool Enabled);
    void KeepCheckTypeLabelWide();
    void ShowCheckBox(QCheckBox* Box, bool Agree, bool Checked);
    void ShowEdit(QLineEdit* Edit, bool Agree, const String& Text);
    void ClearEdit(QLineEdit* Edit);
    void ShowImageGroup(const char* Prefix, QAbstractButton* First, TNodeField Field,
                        Integer Index);
    void FillImageBox(QScrollArea* Box, TImageList* List, const char* Prefix, int Group,
                      QAbstractButton*& First, void (TmkTreeViewEditor::*Click)());
    void ImageClicked(TNodeField Field);
    static bool DownAndRaiseOthers(QAbstractButton* Button);

    bool FUpdating = false;
    bool FShown = false;
    QAbstractButton* FFirstImageButton = nullptr;
    QAbstractButton* FFirstSelectedImageButton = nullptr;
    QAbstractButton* FFirstStateImageButton = nullptr;
};

// Shows the editor for the collection and returns true when the user left it with OK (the
// collection then holds the edited nodes), false when cancelled (the collection is untouched).
bool PopupEditor(TmkTreeViewNodes* Nodes);
