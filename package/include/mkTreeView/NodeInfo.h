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
// The fixed part of one node's record in the binary tree stream, laid out byte for byte as it is
// stored.
struct TNodeInfo {
    // The node's image index.
    Integer ImageIndex;
    // The node's image index while it is selected.
    Integer SelectedIndex;
    // The node's state image index.
    Integer StateIndex;
    // The node's overlay image index.
    Integer OverlayIndex;
    // The node's row height in rows.
    Integer MultiHeight;
    // The node's TCheckState.
    Byte CheckState;
    // The TCheckType that governs the node's children.
    Byte CheckType;
    // 1 when the node is enabled.
    Byte Enabled;
    // 1 when the node is expanded.
    Byte Expanded;
    // 1 when the node is selected.
    Byte Selected;
    // The node's user data, as 32 bits.
    Integer Data;
    // The number of child records that follow the node's own.
    Integer Count;
    // The node's own colour.
    Integer Color;
    // 1 when the node takes the control's colour.
    Byte ParentColor;
    // 1 when the node takes the control's font.
    Byte ParentFont;
    // Reserved; written as zeros.
    Byte Unused1[4];
    // The height of the node's own font.
    Integer FontHeight;
    // The pitch of the node's own font.
    Byte FontPitch;
    // The style bits of the node's own font.
    Byte FontStyle;
    // Reserved; written as zero.
    Byte Unused2;
    // A length byte (0 to 31) and the characters of the font name.
    Byte FontName[32];
    // Reserved; written as zero.
    Byte Unused3;
    // The colour of the node's own font.
    Integer FontColor;
    // The node's VarType.
    Integer VarType;
    // The length of the node's VarName, whose characters follow the record.
    Integer VarNameLength;
    // The length of the node's VarValue, whose characters follow the name.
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
