#pragma once
// The fixed parts of the binary tree stream: the magic of a tree file and TNodeInfo, the packed
// 355-byte record that every node's entry begins with. The layout is little-endian and has no
// version field, so the record is declared byte for byte and checked at compile time.

#include <base/Types.h>

#include <bit>
#include <cstddef>

static_assert(std::endian::native == std::endian::little,
              "the tree stream stores integers little-endian and is copied as it lies in memory");

// The five bytes a tree file starts with: carriage return, "MKT", carriage return.
inline constexpr Byte mkTreeFileMagic[5] = {0x0D, 'M', 'K', 'T', 0x0D};

#pragma pack(push, 1)
struct TNodeInfo {
    Integer ImageIndex;
    Integer SelectedIndex;
    Integer StateIndex;
    Integer OverlayIndex;
    Integer MultiHeight;
    Byte CheckState;
    Byte CheckType;
    Byte Enabled;
    Byte Expanded;
    Byte Selected;
    Integer Data;
    Integer Count;
    Integer Color;
    Byte ParentColor;
    Byte ParentFont;
    Byte Unused1[4];
    Integer FontHeight;
    Byte FontPitch;
    Byte FontStyle;
    Byte Unused2;
    // A length byte (0 to 31) and the characters of the font name.
    Byte FontName[32];
    Byte Unused3;
    Integer FontColor;
    Integer VarType;
    Integer VarNameLength;
    Integer VarValueLength;
    // A length byte (0 to 255) and the characters of the text; a record stores only 1 + length.
    Byte Text[256];
};
#pragma pack(pop)

static_assert(sizeof(TNodeInfo) == 355);
static_assert(offsetof(TNodeInfo, Data) == 25);
static_assert(offsetof(TNodeInfo, FontHeight) == 43);
static_assert(offsetof(TNodeInfo, FontName) == 50);
static_assert(offsetof(TNodeInfo, FontColor) == 83);
static_assert(offsetof(TNodeInfo, Text) == 99);

// The size of the info part of a record: the fixed fields before the text's characters.
inline constexpr Integer mkNodeInfoFixedSize = 100;
