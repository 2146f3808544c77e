// The editor's fields: the multi-selection helpers, the refresh of the fields from the selection,
// and the handlers that write a field into every selected node.

#include "mkTreeViewEditor.h"

#include <base/Format.h>
#include <base/ScopeExit.h>
#include <base/SysUtils.h>

#include <QApplication>

#include <algorithm>

namespace {

constexpr char CountFormat[] = "Number of the selected node(s):  %d";
// The check type's label names the selected nodes' children or, with nothing selected, the root.
constexpr char ChildrenCheckTypeCaption[] = "Children Check Type";
constexpr char RootCheckTypeCaption[] = "Root Check Type";

// String holds bytes in the local encoding. The length is passed along, so the text is not cut at
// a zero byte.
QString FromString(const String& S) {
    return QString::fromLocal8Bit(S.data(), qsizetype(S.size()));
}
// Characters that the local encoding cannot hold do not survive this. Merely showing a node does
// not bring its text here, because the change handlers skip the conversion while FUpdating is set.
String ToString(const QString& S) {
    return S.toLocal8Bit().toStdString();
}

// The value of a non-string field of a node, for comparing nodes.
NativeInt FieldValue(TmkTreeViewNode* Node, TNodeField Field) {
    switch (Field) {
    case nfParentFont:
        return Node->GetParentFont();
    case nfParentColor:
        return Node->GetParentColor();
    case nfMultiHeight:
        return Node->GetMultiHeight();
    case nfImageIndex:
        return Node->GetImageIndex();
    case nfSelectedIndex:
        return Node->GetSelectedIndex();
    case nfStateIndex:
        return Node->GetStateIndex();
    case nfCheckType:
        return Node->GetCheckType();
    case nfEnabled:
        return Node->GetEnabled();
    case nfVarType:
        return Node->GetVarType();
    // Text fields, the font and the colour have no number here; SelectedNodesAgree decides about
    // them without relying on this 0.
    default:
        return 0;
    }
}

// Null means that Field is not a text, which is how SelectedNodesAgree picks its comparison. The
// pointer refers to the node's own string and must not outlive it.
const String* FieldText(TmkTreeViewNode* Node, TNodeField Field) {
    switch (Field) {
    case nfVarName:
        return &Node->GetVarName();
    case nfVarValue:
        return &Node->GetVarValue();
    case nfText:
        return &Node->GetText();
    default:
        return nullptr;
    }
}

// The edit's colour: the window colour when it can be edited, the button face when not.
void PaintEdit(QLineEdit* Edit, bool Editable) {
    QPalette palette = Edit->palette();
    // The colour comes from the application's palette, since the edit's own may still hold the one
    // set by an earlier call.
    palette.setColor(QPalette::Base,
                     QApplication::palette().color(Editable ? QPalette::Base : QPalette::Button));
    Edit->setPalette(palette);
}

} // namespace

bool TmkTreeViewEditor::SelectedNodesAgree(TNodeField Field) {
    // TreeChange shows no common font or colour, so these two always count as agreeing.
    if (Field == nfFont || Field == nfColor)
        return true;
    TmkTreeViewNode* first = GetTree()->GetItems()->GetFirstSelected();
    if (first == nullptr)
        return true;
    const String* text = FieldText(first, Field);
    const NativeInt value = FieldValue(first, Field);
    // Comparing with the first node is enough: heights 1, 1 and 2 fail at the third node, and a
    // single node always agrees.
    for (TmkTreeViewNode* node = first->GetNextSelected(); node != nullptr;
         node = node->GetNextSelected()) {
        if (text != nullptr ? *FieldText(node, Field) != *text : FieldValue(node, Field) != value)
            return false;
    }
    return true;
}

void TmkTreeViewEditor::SetSelectedNodesValue(TNodeField Field, NativeInt Value) {
    // The selection list is read afresh at each step: a setter's events may change it.
    for (TmkTreeViewNode* node = GetTree()->GetItems()->GetFirstSelected(); node != nullptr;
         node = node->GetNextSelected()) {
        // A setter that raises ends the walk: the nodes before it keep the new value, the ones
        // after it the old.
        switch (Field) {
        case nfParentFont:
            node->SetParentFont(Value != 0);
            break;
        case nfParentColor:
            node->SetParentColor(Value != 0);
            break;
        case nfEnabled:
            node->SetEnabled(Value != 0);
            break;
        case nfMultiHeight:
            node->SetMultiHeight(static_cast<Integer>(Value));
            break;
        case nfImageIndex:
            node->SetImageIndex(static_cast<Integer>(Value));
            break;
        case nfSelectedIndex:
            node->SetSelectedIndex(static_cast<Integer>(Value));
            break;
        case nfStateIndex:
            node->SetStateIndex(static_cast<Integer>(Value));
            break;
        case nfFont:
            node->SetFont(reinterpret_cast<TFont*>(Value));
            break;
        case nfColor:
            node->SetColor(static_cast<TColor>(Value));
            break;
        case nfCheckType:
            node->SetCheckType(static_cast<TCheckType>(Value));
            break;
        case nfVarType:
            node->SetVarType(static_cast<Integer>(Value));
            break;
        default:
            break;
        }
    }
}

void TmkTreeViewEditor::SetSelectedNodesText(TNodeField Field, const String& Value) {
    for (TmkTreeViewNode* node = GetTree()->GetItems()->GetFirstSelected(); node != nullptr;
         node = node->GetNextSelected()) {
        switch (Field) {
        case nfVarName:
            node->SetVarName(Value);
            break;
        case nfVarValue:
            node->SetVarValue(Value);
            break;
        case nfText:
            node->SetText(Value);
            break;
        default:
            break;
        }
    }
}

// The check type combo is left out because without a selection it edits the check type of the
// whole collection. The edits are left out because ShowEdit and ClearEdit switch them.
void TmkTreeViewEditor::SetFieldsEnabled(bool Enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{
             SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5, SpeedButton10, FontButton,
             ParentFontBox, ColorButton, ParentColorBox, EnabledBox})
        control->setEnabled(Enabled);
}

void TmkTreeViewEditor::ShowCheckBox(QCheckBox* Box, bool Agree, bool Checked) {
    // A grayed box is a three-state box in its middle state; a click on it then checks it.
    Box->setTristate(!Agree);
    Box->setCheckState(!Agree ? Qt::PartiallyChecked : Checked ? Qt::Checked : Qt::Unchecked);
}

void TmkTreeViewEditor::ShowEdit(QLineEdit* Edit, bool Agree, const String& Text) {
    Edit->setEnabled(true);
    PaintEdit(Edit, true);
    // Where the nodes differ the edit starts empty but stays usable, and what is typed then goes
    // to all of them.
    Edit->setText(Agree ? FromString(Text) : QString());
}

void TmkTreeViewEditor::ClearEdit(QLineEdit* Edit) {
    Edit->clear();
    Edit->setEnabled(false);
    PaintEdit(Edit, false);
}

void TmkTreeViewEditor::TreeChange(TObject*, TmkTreeViewNode*) {
    FUpdating = true;
    TScopeExit done([this] { FUpdating = false; });
    TmkTreeView* tree = GetTree();
    const Integer n = tree->GetItems()->GetSelectedCount();
    TmkTreeViewNode* f = tree->GetItems()->GetFirstSelected();
    CountPanel->setText(FromString(Format(CountFormat, n)));

    if (tree->GetImages() != nullptr && tree->GetImages()->GetCount() > 0) {
        ShowImageGroup("I", FFirstImageButton, nfImageIndex, f ? f->GetImageIndex() : -1);
        ShowImageGroup("SI", FFirstSelectedImageButton, nfSelectedIndex,
                       f ? f->GetSelectedIndex() : -1);
    }
    if (tree->GetStateImages() != nullptr && tree->GetStateImages()->GetCount() > 0)
        ShowImageGroup("STI", FFirstStateImageButton, nfStateIndex, f ? f->GetStateIndex() : -1);

    SetFieldsEnabled(n >= 1);
    if (n >= 1) {
        ShowCheckBox(ParentFontBox, SelectedNodesAgree(nfParentFont), f->GetParentFont());
        ShowCheckBox(ParentColorBox, SelectedNodesAgree(nfParentColor), f->GetParentColor());
        ShowCheckBox(EnabledBox, SelectedNodesAgree(nfEnabled), f->GetEnabled());
        CheckTypeLabel->setText(ChildrenCheckTypeCaption);
        CheckStyleCombo->setCurrentIndex(SelectedNodesAgree(nfCheckType) ? f->GetCheckType() : -1);
        ShowEdit(IntegralEdit, SelectedNodesAgree(nfMultiHeight), IntToStr(f->GetMultiHeight()));
        ShowEdit(edtVarName, SelectedNodesAgree(nfVarName), f->GetVarName());
        ShowEdit(edtVarValue, SelectedNodesAgree(nfVarValue), f->GetVarValue());
        ShowEdit(edtVarType, SelectedNodesAgree(nfVarType), IntToStr(f->GetVarType()));
        ShowEdit(edtTextEdit, SelectedNodesAgree(nfText), f->GetText());
    } else {
        CheckTypeLabel->setText(RootCheckTypeCaption);
        CheckStyleCombo->setCurrentIndex(tree->GetItems()->GetCheckType());
        for (QLineEdit* edit : {IntegralEdit, edtVarName, edtVarValue, edtVarType, edtTextEdit})
            ClearEdit(edit);
    }
}

// The label's column is as wide as its widest label, so the label keeps the width of its longer
// caption: otherwise the whole form would move whenever the selection comes or goes.
void TmkTreeViewEditor::KeepCheckTypeLabelWide() {
    const QString shown = CheckTypeLabel->text();
    int width = 0;
    for (const char* caption : {ChildrenCheckTypeCaption, RootCheckTypeCaption}) {
        CheckTypeLabel->setText(caption);
        width = std::max(width, CheckTypeLabel->sizeHint().width());
    }
    CheckTypeLabel->setText(shown);
    CheckTypeLabel->setMinimumWidth(width);
}

// ---- field handlers ----

void TmkTreeViewEditor::edtTextEditChange() {
    // Each keystroke goes to all selected nodes at once. Clearing the field empties their texts
    // too, unlike the number fields below, which skip an empty one.
    Guarded([&] {
        if (!FUpdating)
            SetSelectedNodesText(nfText, ToString(edtTextEdit->text()));
    });
}

void TmkTreeViewEditor::edtVarNameChange() {
    Guarded([&] {
        if (!FUpdating)
            SetSelectedNodesText(nfVarName, ToString(edtVarName->text()));
    });
}

void TmkTreeViewEditor::edtVarValueChange() {
    Guarded([&] {
        if (!FUpdating)
            SetSelectedNodesText(nfVarValue, ToString(edtVarValue->text()));
    });
}

void TmkTreeViewEditor::edtVarTypeChange() {
    // An empty field is a normal state, shown when the nodes differ or while the user retypes, and
    // StrToInt would raise on it. A lone minus sign does raise, and Guarded reports it.
    if (FUpdating || edtVarType->text().isEmpty())
        return;
    Guarded([&] { SetSelectedNodesValue(nfVarType, StrToInt(ToString(edtVarType->text()))); });
}

void TmkTreeViewEditor::IntegralEditChange() {
    if (FUpdating || IntegralEdit->text().isEmpty())
        return;
    Guarded([&] {
        const Integer v = StrToInt(ToString(IntegralEdit->text()));
        // Below one is no height at all: ignored without a word, as the user is still typing.
        if (v >= 1)
            SetSelectedNodesValue(nfMultiHeight, v);
    });
}

// eventFilter calls this after the focus change, so that typing replaces the whole text.
void TmkTreeViewEditor::edtVarNameEnter(QLineEdit* Edit) {
    Edit->selectAll();
}

void TmkTreeViewEditor::IntegralEditEnter() {
    IntegralEdit->selectAll();
}

void TmkTreeViewEditor::EnabledBoxClick() {
    Guarded([&] {
        // A box grayed for differing nodes becomes an ordinary one at the first click. That click
        // checks it and enables all selected nodes; the next unchecks it and disables them all.
        EnabledBox->setTristate(false);
        if (!FUpdating)
            SetSelectedNodesValue(nfEnabled, EnabledBox->isChecked());
    });
}

void TmkTreeViewEditor::ParentFontBoxClick() {
    Guarded([&] {
        ParentFontBox->setTristate(false);
        if (!FUpdating)
            SetSelectedNodesValue(nfParentFont, ParentFontBox->isChecked());
    });
}

void TmkTreeViewEditor::ParentColorBoxClick() {
    Guarded([&] {
        ParentColorBox->setTristate(false);
        if (!FUpdating)
            SetSelectedNodesValue(nfParentColor, ParentColorBox->isChecked());
    });
}

void TmkTreeViewEditor::CheckStyleComboChange() {
    Guarded([&] {
        // An index of -1 means that no entry is shown, so there is no type to store.
        if (FUpdating || CheckStyleCombo->currentIndex() < 0)
            return;
        const auto type = static_cast<TCheckType>(CheckStyleCombo->currentIndex());
        TmkTreeViewNodes* items = GetTree()->GetItems();
        if (items->GetSelectedCount() == 0)
            items->SetCheckType(type);
        else
            SetSelectedNodesValue(nfCheckType, type);
    });
}

void TmkTreeViewEditor::FontButtonClick() {
    Guarded([&] {
        TmkTreeViewNode* first = GetTree()->GetItems()->GetFirstSelected();
        if (first == nullptr)
            return;
        FontDialog->SetFont(first->GetFont());
        if (!FontDialog->Execute())
            return;
        // The font is still the dialog's; its address travels as an integer, and
        // SetSelectedNodesValue casts it back.
        SetSelectedNodesValue(nfFont, reinterpret_cast<NativeInt>(FontDialog->GetFont()));
        // With the new font stored, ParentFont is turned off in every selected node through the
        // check box's own handler, which keeps box and nodes in step.
        ParentFontBox->setChecked(false);
        ParentFontBoxClick();
    });
}

void TmkTreeViewEditor::ColorButtonClick() {
    Guarded([&] {
        TmkTreeViewNode* current = GetTree()->GetSelection();
        if (current == nullptr)
            return;
        // For a node that takes its parent's colour the dialog opens with the tree's colour
        // instead of the one stored in the node.
        ColorDialog->SetColor(current->GetParentColor() ? GetTree()->GetColor()
                                                        : current->GetColor());
        if (!ColorDialog->Execute())
            return;
        SetSelectedNodesValue(nfColor, ColorDialog->GetColor());
        // As in FontButtonClick, the box is unchecked and its handler carries that to all selected
        // nodes.
        ParentColorBox->setChecked(false);
        ParentColorBoxClick();
    });
}
