/*
 * Fills a tree control with sample nodes that show its check types, disabled nodes, fonts,
 * colours, nesting and a large branch. Nodes are added between BeginUpdate and EndUpdate, and
 * branches are expanded only afterwards. A check type set on a parent shapes the nodes below it,
 * so the helpers build a typed parent first and then its captions. Nothing is cleared beforehand,
 * so a second call on the same tree appends a second set.
 */
#include "SampleTree.h"

#include <base/DateTimeText.h>

#include <mkTreeView/mkTreeView.h>

#include <string>
#include <vector>

namespace {

TmkTreeViewNode* Group(TmkTreeViewNodes* Items, const char* Text, TCheckType Type) {
    TmkTreeViewNode* node = Items->AddChild(nullptr, Text);
    node->SetCheckType(Type);
    return node;
}

// Adds the captions in list order; the caller later picks children by position with GetItem, so
// reordering a list changes which node gets checked or disabled.
void Children(TmkTreeViewNodes* Items, TmkTreeViewNode* Parent,
              std::initializer_list<const char*> Texts) {
    for (const char* text : Texts)
        Items->AddChild(Parent, text);
}

} // namespace

void FillSampleTree(TCustommkTreeView* Tree) {
    TmkTreeViewNodes* items = Tree->GetItems();
    items->BeginUpdate();

    TmkTreeViewNode* boxes = Group(items, "Check boxes", mktCheckBox);
    Children(items, boxes, {"Spell checking", "Auto save", "Line numbers", "Word wrap"});
    boxes->GetItem(0)->SetCheckState(mksChecked);
    boxes->GetItem(2)->SetCheckState(mksChecked);
    boxes->GetItem(3)->SetEnabled(false);

    TmkTreeViewNode* grayed = Group(items, "Three-state boxes", mktCheckBoxGrayed);
    TmkTreeViewNode* fruit = items->AddChild(grayed, "Fruit");
    fruit->SetCheckType(mktCheckBoxGrayed);
    Children(items, fruit, {"Apples", "Pears", "Plums"});
    // Checks only Pears, the second of three, so Fruit has a mix of checked and unchecked
    // children, while Vegetables has none checked.
    fruit->GetItem(1)->SetCheckState(mksChecked);
    TmkTreeViewNode* veg = items->AddChild(grayed, "Vegetables");
    veg->SetCheckType(mktCheckBoxGrayed);
    Children(items, veg, {"Carrots", "Leeks"});

    TmkTreeViewNode* radios = Group(items, "Radio buttons", mktRadioButton);
    Children(items, radios, {"Small", "Medium", "Large", "Unavailable"});
    radios->GetItem(1)->SetCheckState(mksChecked);
    radios->GetItem(3)->SetEnabled(false);

    // A node's check type governs its children, so each kind of push button gets a parent.
    TmkTreeViewNode* buttons = items->AddChild(nullptr, "Push buttons");
    struct {
        const char* Group;
        const char* Value;
        TCheckType Type;
    } const kinds[] = {{"Text", "Ada Lovelace", mktTextButton},
                       {"Number", "42", mktNumberButton},
                       {"Date", "", mktDateButton},
                       {"Time", "", mktTimeButton}};
    std::vector<TmkTreeViewNode*> holders;
    for (const auto& kind : kinds) {
        TmkTreeViewNode* holder = items->AddChild(buttons, kind.Group);
        holder->SetCheckType(kind.Type);
        // Dates and times are shown as the user's locale writes them, as edits store them.
        String value = kind.Value;
        TDateTime moment = 0;
        // The type is tested first, so each conversion runs only for its own row. If one fails,
        // value stays empty and the button is still added, without text.
        if (kind.Type == mktDateButton && TryEncodeDate(2026, 12, 15, moment))
            value = DateToStr(moment);
        else if (kind.Type == mktTimeButton && TryStrToTime("6:30", moment))
            value = TimeToStr(moment);
        items->AddChild(holder, value);
        holders.push_back(holder);
    }
    // The front holder is the "Text" one, as it comes first in kinds; a new first row there would
    // move this node.
    items->AddChild(holders.front(), "Locked value")->SetEnabled(false);

    TmkTreeViewNode* styled = items->AddChild(nullptr, "Fonts and colours");
    TmkTreeViewNode* red = items->AddChild(styled, "Red bold text");
    red->GetFont()->SetColor(clRed);
    red->GetFont()->SetStyle(TFontStyles{fsBold});
    TmkTreeViewNode* italic = items->AddChild(styled, "Blue italic text");
    italic->GetFont()->SetColor(clBlue);
    italic->GetFont()->SetStyle(TFontStyles{fsItalic});
    // A node with a background of its own sets its text colour too, so that it stays readable
    // whatever the desktop's text colour is (light under a dark theme).
    TmkTreeViewNode* yellow = items->AddChild(styled, "Yellow background");
    yellow->SetColor(clYellow);
    yellow->GetFont()->SetColor(clBlack);
    TmkTreeViewNode* both = items->AddChild(styled, "Green on light blue");
    both->GetFont()->SetColor(clGreen);
    // TColor keeps blue in the high byte: FF blue, E0 green, C0 red, a light blue.
    both->SetColor(TColor(0xFFE0C0));

    TmkTreeViewNode* deep = items->AddChild(nullptr, "Levels");
    TmkTreeViewNode* level = deep;
    // Each pass hangs the new node under the previous one, so "Level 5" ends up five levels below
    // "Levels".
    for (int i = 1; i <= 5; ++i)
        level = items->AddChild(level, "Level " + std::to_string(i));

    TmkTreeViewNode* bulk =
        items->AddChild(nullptr, "Large branch (" + std::to_string(SampleBulkCount) + " nodes)");
    for (int i = 1; i <= SampleBulkCount; ++i)
        items->AddChild(bulk, "Item " + std::to_string(i));

    items->EndUpdate();
    boxes->Expand(false);
    radios->Expand(false);
    buttons->Expand(false);
    // Expanding buttons with false opens that node alone, so each holder needs its own call;
    // grayed passes true to open Fruit and Vegetables with it.
    for (TmkTreeViewNode* holder : holders)
        holder->Expand(false);
    styled->Expand(false);
    grayed->Expand(true);
}
