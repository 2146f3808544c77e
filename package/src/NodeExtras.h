#pragma once
// The fields of a node that few nodes use. A node that needs any of them gets one of these in
// its collection's table; a node without keeps none of their room.

#include <base/Types.h>
#include <gfx/Color.h>
#include <gfx/Font.h>

#include <memory>

struct TmkNodeExtras {
    String VarName;
    String VarValue;
    std::unique_ptr<TFont> Font;
    Integer VarType = 0;
    Integer OverlayIndex = -1;
    TColor Color = 0;
    Integer UpdateCount = 0;
    // Image indexes outside the 16 bits the node keeps them in.
    Integer ImageIndex = -1;
    Integer SelectedIndex = -1;
};
