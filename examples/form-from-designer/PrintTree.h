#pragma once
// Prints the nodes of the form's tree, one a line, indented by level, with their mark and their
// user strings: what both programs of this example show of the form they made.

#include <mkTreeView/mkTreeView.h>

#include <cstdio>

inline void PrintTree(TmkTreeView* tree) {
    for (TmkTreeViewNode* n = tree->GetItems()->GetFirstNode(); n != nullptr; n = n->GetNext()) {
        const char* mark = n->GetCheckState() == mksChecked ? " [x]" : "";
        std::printf("%*s%s%s", 2 * n->GetLevel(), "", n->GetText().c_str(), mark);
        if (!n->GetVarName().empty())
            std::printf(" (%s=%s)", n->GetVarName().c_str(), n->GetVarValue().c_str());
        std::printf("\n");
    }
    std::printf("indent: %d\n", tree->GetIndent());
}
