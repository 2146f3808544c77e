// A node's part of the two tree formats: its binary record with its subtree, and its lines of
// indented text with its subtree.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

#include "NodeExtras.h"
#include "NodeWatch.h"
#include "NodeWatchers.h"
#include "PreOrderWalk.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/CodePage.h>
#include <base/Stream.h>
#include <base/SysUtils.h>
#include <comctl/TreeView.h>
#include <gfx/ImageList.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The piece a string of a record grows by when the stream's length is unknown.
constexpr std::size_t UnknownLengthPiece = 1 << 16;

// The message of a jump of more than one level in indented text.
constexpr char SInvalidLevel[] = "Invalid level in tree text";

// The bytes left between the stream's position and its end; -1 when the stream cannot say.
Int64 BytesLeft(TStream* Stream) {
    const Int64 position = Stream->GetPosition();
    const Int64 size = Stream->GetSize();
    if (position < 0 || size < 0)
        return -1;
    return std::max<Int64>(0, size - position);
}

[[noreturn]] void Malformed(const String& What) {
    throw EReadError("Malformed tree stream: " + What);
}

// Reads a string of Length bytes and cuts it at its first zero byte. The length was checked
// against the bytes left, so a crafted length cannot make the buffer larger than the stream.
String ReadCutString(TStream* Stream, Integer Length, const char* Name) {
    if (Length <= 0)
        return String();
    const Int64 left = BytesLeft(Stream);
    if (left >= 0 && Length > left)
        Malformed(String(Name) + " of " + IntToStr(Length) +
                  " bytes runs past the end of the stream");
    String s;
    if (left >= 0) {
        s.resize(static_cast<std::size_t>(Length));
        Stream->ReadBuffer(s.data(), Length);
    } else {
        // From a stream of unknown length (a pipe) the string grows piece by piece, as the bytes
        // come, so that a false length claims no memory the stream never fills.
        while (static_cast<Integer>(s.size()) < Length) {
            const std::size_t start = s.size();
            const auto piece = static_cast<Integer>(std::min<std::size_t>(
                static_cast<std::size_t>(Length) - start, UnknownLengthPiece));
            s.resize(start + static_cast<std::size_t>(piece));
            Stream->ReadBuffer(s.data() + start, piece);
        }
    }
    const std::size_t zero = s.find('\0');
    if (zero != String::npos)
        s.resize(zero);
    return s;
}

} // namespace

// ---- Binary records ----

// One record of this node alone: its size, its info part and its two strings.
void TmkTreeViewNodeDoor::WriteRecord(TmkTreeViewNode& Self, TStream* Stream, TNodeInfo* Info) {
    // The record holds 255 bytes of text; a longer text is cut between two characters.
    const Integer textLength = static_cast<Integer>(AnsiCutLength(Self.FText, 255));
    const Integer size = mkNodeInfoFixedSize + textLength;
    // Every byte that goes out is set for this node: unused bytes and, with the control's
    // font, the font fields are zeros rather than leftovers of the node before. Of the text only
    // the length byte and the characters go out, and both are written below.
    std::memset(Info, 0, offsetof(TNodeInfo, Text));
    const String& varName = Self.GetVarName();
    const String& varValue = Self.GetVarValue();
    Info->VarNameLength = static_cast<Integer>(varName.size());
    Info->VarValueLength = static_cast<Integer>(varValue.size());
    Info->VarType = Self.GetVarType();
    Info->Text[0] = static_cast<Byte>(textLength);
    std::memcpy(Info->Text + 1, Self.FText.data(), static_cast<std::size_t>(textLength));
    Info->ImageIndex = Self.GetImageIndex();
    Info->SelectedIndex = Self.GetSelectedIndex();
    Info->OverlayIndex = Self.GetOverlayIndex();
    Info->StateIndex = Self.FStateIndex;
    Info->MultiHeight = Self.GetMultiHeight();
    Info->CheckType = Self.FCheckType;
    Info->CheckState = Self.FCheckState;
    Info->Enabled = Self.FEnabled ? 1 : 0;
    Info->Expanded = Self.GetExpanded() ? 1 : 0;
    const bool designing = Self.GetmkTreeView()->GetComponentState().Contains(csDesigning);
    Info->Selected = Self.GetSelected() && !designing ? 1 : 0;
    // The file keeps the low 32 bits of the pointer-sized data.
    Info->Data = static_cast<Integer>(reinterpret_cast<std::intptr_t>(Self.FData));
    Info->Color = TmkTreeViewNodeDoor::StoredColor(Self);
    Info->ParentFont = Self.FParentFont ? 1 : 0;
    Info->ParentColor = Self.FParentColor ? 1 : 0;
    if (const TFont* font = TmkTreeViewNodeDoor::OwnFont(Self);
        !Self.FParentFont && font != nullptr) {
        Info->FontHeight = font->GetHeight();
        const String& name = font->GetName();
        const std::size_t nameLength = AnsiCutLength(name, 31);
        Info->FontName[0] = static_cast<Byte>(nameLength);
        std::memcpy(Info->FontName + 1, name.data(), nameLength);
        Info->FontPitch = static_cast<Byte>(font->GetPitch());
        Byte style = 0;
        const TFontStyles styles = font->GetStyle();
        for (const TFontStyle item : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if (styles.Contains(item))
                style |= static_cast<Byte>(1u << item);
        Info->FontStyle = style;
        Info->FontColor = font->GetColor();
    }
    Info->Count = Self.GetCount();
    Stream->WriteBuffer(&size, sizeof size);
    Stream->WriteBuffer(Info, size);
    if (!varName.empty())
        Stream->WriteBuffer(varName.data(), static_cast<Integer>(varName.size()));
    if (!varValue.empty())
        Stream->WriteBuffer(varValue.data(), static_cast<Integer>(varValue.size()));
}

// The subtree in pre-order, with a stack of its own: a tree of any depth the component can
// hold is written without running out of call stack.
void TmkTreeViewNode::WriteData(TStream* Stream, TNodeInfo* Info) {
    TmkTreeViewNodeDoor::WriteRecord(*this, Stream, Info);
    WalkPreOrder(this, [&](TmkTreeViewNode* Node, Integer) {
        TmkTreeViewNodeDoor::WriteRecord(*Node, Stream, Info);
    });
}

namespace {

// One record as read, checked, before anything of it reaches a node.
struct TReadRecord {
    String Text;
    String VarName;
    String VarValue;
};

// Reads one record into Info and Record. Everything the record itself claims is checked
// against the format and against the bytes left, so that a crafted size or length cannot make
// a buffer larger than the stream, and a record cut short is refused whole.
void ReadRecord(TStream* Stream, TNodeInfo* Info, TReadRecord& Record) {
    Integer size = 0;
    const Int64 left = BytesLeft(Stream);
    if (left == 0)
        Malformed("the stream ends before every node it announces was read");
    if (left > 0 && left < static_cast<Int64>(sizeof size) + mkNodeInfoFixedSize)
        Malformed("a node record is cut short by the end of the stream");
    Stream->ReadBuffer(&size, sizeof size);
    if (size < mkNodeInfoFixedSize || size > static_cast<Integer>(sizeof(TNodeInfo)))
        Malformed("node record size " + IntToStr(size) + " is outside 100..355");
    if (const Int64 rest = BytesLeft(Stream); rest >= 0 && size > rest)
        Malformed("a node record of " + IntToStr(size) +
                  " bytes is cut short by the end of the stream");
    Stream->ReadBuffer(Info, size);
    const Integer textLength = Info->Text[0];
    if (textLength != size - mkNodeInfoFixedSize)
        Malformed("node text of " + IntToStr(textLength) + " bytes does not fill a record of " +
                  IntToStr(size) + " bytes");
    if (Info->VarNameLength < 0 || Info->VarValueLength < 0)
        Malformed("negative variable string length");
    if (Info->Count < 0)
        Malformed("negative child count " + IntToStr(Info->Count));
    if (Info->CheckState > mksTimeButton)
        Malformed("check state " + IntToStr(Info->CheckState) + " is out of range");
    Record.Text.assign(reinterpret_cast<const char*>(Info->Text + 1),
                       static_cast<std::size_t>(textLength));
    Record.VarName = ReadCutString(Stream, Info->VarNameLength, "variable name");
    Record.VarValue = ReadCutString(Stream, Info->VarValueLength, "variable value");
}

// Every child needs at least its size field and the fixed part of its info.
void CheckChildCount(TStream* Stream, Integer Count) {
    const Int64 left = BytesLeft(Stream);
    if (left >= 0 && static_cast<Int64>(Count) * (4 + mkNodeInfoFixedSize) > left)
        Malformed(IntToStr(Count) + " child records announced, more than the stream holds");
}

} // namespace

// The fields of one record, through the node's setters in the documented order, for their side
// effects. A setter that would store the value the new node already has, and tell the native
// item what it knows already, is left out: loading a large file is mostly such calls. Returns
// false when an event handler deleted the node on the way.
bool TmkTreeViewNodeDoor::ApplyRecord(TmkTreeViewNode& Self, const TNodeInfo& Info,
                                      const String& Text, const String& VarName,
                                      const String& VarValue) {
    TmkNodeWatch watch(Self.FOwner);
    Self.SetText(Text);
    Self.SetVarName(VarName);
    Self.SetVarValue(VarValue);
    Self.SetVarType(Info.VarType);
    if (Info.ImageIndex != Self.GetImageIndex())
        Self.SetImageIndex(Info.ImageIndex);
    if (Info.SelectedIndex != Self.GetSelectedIndex())
        Self.SetSelectedIndex(Info.SelectedIndex);
    if (Info.StateIndex != Self.FStateIndex)
        Self.SetStateIndex(Info.StateIndex);
    Self.SetCheckType(static_cast<TCheckType>(Info.CheckType));
    TmkTreeViewNodeDoor::ChangeCheckState(Self, static_cast<TCheckState>(Info.CheckState), true);
    if (!watch.Alive(&Self))
        return false;
    // A state image the record holds is already the one of its enabled or disabled form, so
    // SetEnabled's swap applies only to an image chosen for a record without one.
    if (Info.StateIndex > mkCheckImage::None)
        Self.FEnabled = Info.Enabled != 0;
    else
        Self.SetEnabled(Info.Enabled != 0);
    if (Info.Selected != 0) {
        Self.FOwner->SelectNode(&Self, stSet);
        if (!watch.Alive(&Self))
            return false;
    }
    if (Info.OverlayIndex != Self.GetOverlayIndex())
        Self.SetOverlayIndex(Info.OverlayIndex);
    if (Info.MultiHeight != Self.GetMultiHeight())
        Self.SetMultiHeight(Info.MultiHeight);
    Self.SetData(reinterpret_cast<Pointer>(static_cast<std::intptr_t>(Info.Data)));
    if (!watch.Alive(&Self))
        return false;
    TmkTreeViewNodeDoor::ApplyRecordLook(Self, Info);
    return true;
}

void TmkTreeViewNodeDoor::ApplyRecordLook(TmkTreeViewNode& Self, const TNodeInfo& Info) {
    Self.FParentColor = Info.ParentColor != 0;
    if (!Self.FParentColor)
        TmkTreeViewNodeDoor::SetStoredColor(Self, Info.Color);
    Self.FParentFont = Info.ParentFont != 0;
    if (!Self.FParentFont) {
        auto font = std::make_unique<TFont>();
        font->Assign(Self.GetmkTreeView()->GetFont());
        font->SetHeight(Info.FontHeight);
        const std::size_t nameLength = std::min<std::size_t>(Info.FontName[0], 31);
        font->SetName(String(reinterpret_cast<const char*>(Info.FontName + 1), nameLength));
        font->SetPitch(static_cast<TFontPitch>(std::min<Byte>(Info.FontPitch, fpFixed)));
        TFontStyles styles;
        for (const TFontStyle item : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if ((Info.FontStyle & (1u << item)) != 0)
                styles.Include(item);
        font->SetStyle(styles);
        font->SetColor(Info.FontColor);
        font->OnChange = [node = &Self](TObject* Sender) {
            TmkTreeViewNodeDoor::FontChanged(*node, Sender);
        };
        TmkTreeViewNodeDoor::SetOwnFont(Self, std::move(font));
    } else {
        TmkTreeViewNodeDoor::SetOwnFont(Self, nullptr);
    }
}

// The record reader's own way to make a child, for reads that no handler or derived class can
// watch (ReadsLean) under a parent whose children carry no check marks: the node gets every
// field of its record directly and its native item everything in one insertion, which is where
// AddChild and ApplyRecord's setters would have left them one message at a time. The parent is
// told that it has children once, with the First child of this read.
TmkTreeViewNode* TmkTreeViewNodeDoor::AddReadChild(TmkTreeViewNode& Self, const TNodeInfo& Info,
                                                   String& Text, const String& VarName,
                                                   const String& VarValue, bool First) {
    TmkTreeViewNodesDoor::CheckNotSorting(*Self.FOwner);
    TmkTreeViewNode* node = TmkTreeViewNodeDoor::NewPooled(Self.FOwner);
    TVINSERTSTRUCT insert;
    insert.hParent = Self.FItemId;
    insert.hInsertAfter = TVI_LAST;
    TVITEMEX& item = insert.itemex;
    item.mask =
        TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN | TVIF_STATE;
    item.pszText = LPSTR_TEXTCALLBACK;
    item.iImage = I_IMAGECALLBACK;
    item.iSelectedImage = I_IMAGECALLBACK;
    item.cChildren = 0;
    item.lParam = reinterpret_cast<LPARAM>(node);
    const UINT stateImage = Info.StateIndex == -1 ? 0 : static_cast<UINT>(Info.StateIndex);
    item.stateMask = TVIS_STATEIMAGEMASK | TVIS_OVERLAYMASK;
    item.state = (INDEXTOSTATEIMAGEMASK(stateImage) & TVIS_STATEIMAGEMASK) |
                 (INDEXTOOVERLAYMASK(static_cast<UINT>(Info.OverlayIndex) + 1u) & TVIS_OVERLAYMASK);
    if (Info.MultiHeight != 1) {
        item.mask |= TVIF_INTEGRAL;
        item.iIntegral = Info.MultiHeight;
        node->FOwnHeight = true;
    }
    if (First && &Self != Self.FOwner->GetRoot())
        item.mask |= TVIF_MARKPARENT;
    const HTREEITEM handle = TreeView_InsertItem(Self.GetHandle(), &insert);
    if (handle == nullptr) {
        delete node;
        throw EOutOfResources(SInsertError);
    }
    node->FItemId = handle;
    node->FParent = &Self;
    node->FInTree = true;
    try {
        if (First)
            TmkTreeViewNodesDoor::AddedNode(*Self.FOwner, &Self);
        TmkTreeNodeList& children = TmkTreeViewNodeDoor::Children(Self);
        children.PlaceChild(children.Add(node));
        node->FText = std::move(Text);
        node->SetVarName(VarName);
        node->SetVarValue(VarValue);
        node->SetVarType(Info.VarType);
        TmkTreeViewNodeDoor::StoreImageIndex(*node, Info.ImageIndex, false);
        TmkTreeViewNodeDoor::StoreImageIndex(*node, Info.SelectedIndex, true);
        node->FStateIndex = Info.StateIndex;
        if (Info.OverlayIndex != -1)
            TmkTreeViewNodeDoor::Extras(*node).OverlayIndex = Info.OverlayIndex;
        node->FCheckType = static_cast<TCheckType>(Info.CheckType);
        node->FCheckState = static_cast<TCheckState>(Info.CheckState);
        node->FEnabled = Info.Enabled != 0;
        node->FData = reinterpret_cast<Pointer>(static_cast<std::intptr_t>(Info.Data));
        TmkTreeViewNodeDoor::ApplyRecordLook(*node, Info);
        if (Info.Selected != 0)
            Self.FOwner->SelectNode(node, stSet);
    } catch (...) {
        // The node's destruction takes out whatever of it exists: list entry and native item.
        delete node;
        throw;
    }
    Self.FOwner->InvalidateItemCache();
    return node;
}

// Whether this read may make its nodes with AddReadChild: nobody watches what making and filling
// a node one field at a time would show (mkWatchedBy::LeanRead).
bool TmkTreeViewNodeDoor::ReadsLean(const TmkTreeViewNode& Self) {
    return TmkNodeWatchers::Of(*Self.GetmkTreeView(), mkWatchedBy::LeanRead).empty();
}

// A node all of whose children were read: its saved expansion, now that it has children to
// show. A node without children can be neither expanded nor collapsed.
void TmkTreeViewNodeDoor::FinishRead(TmkTreeViewNode& Self, bool Expanded, Integer Count) {
    if (!Self.GetmkTreeView()->GetOptions().Contains(moAutoExpand) && Count > 0)
        Self.SetExpanded(Expanded);
}

void TmkTreeViewNode::ReadData(TStream* Stream, TNodeInfo* Info) {
    TReadRecord record;
    ReadRecord(Stream, Info, record);
    const Integer count = Info->Count;
    const bool expanded = Info->Expanded != 0;
    TmkNodeWatch watch(FOwner);
    if (!TmkTreeViewNodeDoor::ApplyRecord(*this, *Info, record.Text, record.VarName,
                                          record.VarValue))
        return;
    CheckChildCount(Stream, count);
    TmkTreeViewNodeDoor::ReadChildren(*this, Stream, Info, count);
    if (watch.Alive(this))
        TmkTreeViewNodeDoor::FinishRead(*this, expanded, count);
}

// A tree file is outside input. The subtrees of Count children are read with a stack of the
// open nodes instead of the call stack, so any depth the bytes can hold loads; each record is
// read and checked whole before its node is made, so a stream cut short leaves every node
// read so far, with all its fields, and raises naming the fault. The application's handlers
// run for every node made; one that deletes a node still being filled ends the read.
void TmkTreeViewNodeDoor::ReadChildren(TmkTreeViewNode& Self, TStream* Stream, TNodeInfo* Info,
                                       Integer Count) {
    struct TOpenNode {
        TmkTreeViewNode* Node;
        Integer Left;
        Integer Count;
        bool Expanded;
    };
    TmkNodeWatch watch(Self.FOwner);
    std::vector<TOpenNode> open{{&Self, Count, Count, false}};
    TReadRecord record;
    const auto checkOpen = [&] {
        if (!watch.AnyGone())
            return;
        for (const TOpenNode& entry : open)
            if (!watch.Alive(entry.Node))
                throw EReadError("Tree stream: a node still being read was deleted");
    };
    TmkTreeViewNode* const root = Self.FOwner->GetRoot();
    const bool lean = TmkTreeViewNodeDoor::ReadsLean(Self);
    // A lean read knows how many children each node gets and makes its child list at that size
    // at once, for no more records than the bytes left can hold; from a stream of unknown
    // length it starts modestly, so that a false count cannot claim memory the stream never
    // fills.
    const auto reserve = [Stream](TmkTreeViewNode* Node, Integer Children) {
        const Int64 left = BytesLeft(Stream);
        const Int64 fit = left >= 0 ? left / (4 + mkNodeInfoFixedSize) : 4096;
        Children = static_cast<Integer>(std::min<Int64>(Children, fit));
        if (Children <= 0)
            return;
        TmkTreeNodeList& list = TmkTreeViewNodeDoor::Children(*Node);
        if (list.GetCapacity() - list.GetCount() < Children)
            list.SetCapacity(list.GetCount() + Children);
    };
    if (lean)
        reserve(&Self, Count);
    while (!open.empty()) {
        TOpenNode& top = open.back();
        if (top.Left == 0) {
            const TOpenNode done = top;
            open.pop_back();
            // Collapsing a node that was never expanded changes nothing and, in a lean read,
            // tells nobody.
            if (done.Node != &Self && (done.Expanded || !lean))
                TmkTreeViewNodeDoor::FinishRead(*done.Node, done.Expanded, done.Count);
            checkOpen();
            continue;
        }
        const bool first = top.Left == top.Count;
        --top.Left;
        TmkTreeViewNode* parent = top.Node;
        ReadRecord(Stream, Info, record);
        const Integer count = Info->Count;
        const bool expanded = Info->Expanded != 0;
        if (lean && parent->FCheckType == mktNone) {
            TmkTreeViewNode* child = TmkTreeViewNodeDoor::AddReadChild(
                *parent, *Info, record.Text, record.VarName, record.VarValue, first);
            CheckChildCount(Stream, count);
            reserve(child, count);
            open.push_back({child, count, count, expanded});
            continue;
        }
        TmkTreeViewNode* child = Self.FOwner->AddChild(parent == root ? nullptr : parent, String());
        checkOpen();
        if (!watch.Alive(child) ||
            !TmkTreeViewNodeDoor::ApplyRecord(*child, *Info, record.Text, record.VarName,
                                              record.VarValue)) {
            // The record was read whole; the node it was meant for is gone, and so are the
            // places its children would have gone.
            throw EReadError("Tree stream: a node being read was deleted");
        }
        checkOpen();
        CheckChildCount(Stream, count);
        open.push_back({child, count, count, expanded});
    }
}

// ---- Indented text ----

// One line per node, built whole so that a node costs one buffer write; the subtree in
// pre-order with a stack of its own, so that any depth is written.
void TmkTreeViewNode::WriteStrings(TStream* Stream, Integer Level) {
    String line;
    const auto writeLine = [&](const TmkTreeViewNode* Node, Integer Tabs) {
        line.assign(static_cast<std::size_t>(std::max(Tabs, 0)), '\t');
        line += Node->FText;
        line += "\r\n";
        Stream->WriteBuffer(line.data(), static_cast<Integer>(line.size()));
    };
    writeLine(this, Level);
    WalkPreOrder(
        static_cast<const TmkTreeViewNode*>(this),
        [&](const TmkTreeViewNode* Node, Integer Depth) { writeLine(Node, Level + 1 + Depth); });
}

namespace {

// The characters up to the next carriage return, line feed or zero byte; P moves past them and
// past every carriage return and line feed that follows, so blank lines vanish.
String ReadLine(const char*& P) {
    const char* start = P;
    while (*P != '\0' && *P != '\r' && *P != '\n')
        ++P;
    String s(start, static_cast<std::size_t>(P - start));
    while (*P == '\r' || *P == '\n')
        ++P;
    return s;
}

} // namespace

// Reads lines into this node as children at Level, and returns the indentation of the line
// that ended them. The open levels are a stack of their own rather than nested calls, so any
// depth the text's indentation can express loads; each entry is one level's node and the
// indentation it reads its children at.
Integer TmkTreeViewNode::ReadStrings(const char*& P, Integer Level) {
    struct TOpenLevel {
        TmkTreeViewNode* Node;
        Integer Level;
    };
    TmkNodeWatch watch(FOwner);
    std::vector<TOpenLevel> open{{this, Level}};
    // A level that ends hands the indentation that ended it to the level it was opened from,
    // which ends too when the indentation lies below its own.
    const auto endLevel = [&open](Integer Indent) {
        open.pop_back();
        while (!open.empty() && Indent < open.back().Level)
            open.pop_back();
        return open.empty();
    };
    TmkTreeViewNode* const root = FOwner->GetRoot();
    for (;;) {
        const TOpenLevel current = open.back();
        const String s = ReadLine(P);
        ++LineNumber;
        if (s.empty()) {
            if (endLevel(0))
                return 0;
            continue;
        }
        TmkTreeViewNode* child = FOwner->AddChild(current.Node == root ? nullptr : current.Node, s);
        if (watch.AnyGone())
            for (const TOpenLevel& entry : open)
                if (!watch.Alive(entry.Node))
                    throw EReadError("Tree text: a node still being read was deleted");
        // The next line's indentation is taken here, so it never becomes part of its text.
        Integer indent = 0;
        while (*P == '\t' || *P == ' ') {
            ++indent;
            ++P;
        }
        if (indent - current.Level > 1) {
            bool raiseException = true;
            if (GetmkTreeView()->OnLevelError)
                GetmkTreeView()->OnLevelError(LineNumber, raiseException);
            if (raiseException)
                throw EmkTreeViewError(SInvalidLevel);
        }
        if (indent > current.Level) {
            if (!watch.Alive(child))
                throw EReadError("Tree text: a node still being read was deleted");
            open.push_back({child, indent});
        } else if (indent < current.Level && endLevel(indent)) {
            return indent;
        }
    }
}
