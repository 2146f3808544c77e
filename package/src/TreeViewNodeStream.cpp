// A node's part of the two tree formats: its binary record with its subtree, and its lines of
// indented text with its subtree.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

#include <base/Stream.h>
#include <base/SysUtils.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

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
    String s(static_cast<std::size_t>(Length), '\0');
    Stream->ReadBuffer(s.data(), Length);
    const std::size_t zero = s.find('\0');
    if (zero != String::npos)
        s.resize(zero);
    return s;
}

} // namespace

// ---- Binary records ----

void TmkTreeViewNode::WriteData(TStream* Stream, TNodeInfo* Info) {
    const Integer textLength = static_cast<Integer>(std::min<std::size_t>(FText.size(), 255));
    const Integer size = mkNodeInfoFixedSize + textLength;
    // Every byte that goes out is set for this node: unused bytes and, with the control's
    // font, the font fields are zeros rather than leftovers of the node before.
    std::memset(Info, 0, sizeof(TNodeInfo));
    Info->VarNameLength = static_cast<Integer>(FVarName.size());
    Info->VarValueLength = static_cast<Integer>(FVarValue.size());
    Info->VarType = FVarType;
    Info->Text[0] = static_cast<Byte>(textLength);
    std::memcpy(Info->Text + 1, FText.data(), static_cast<std::size_t>(textLength));
    Info->ImageIndex = FImageIndex;
    Info->SelectedIndex = FSelectedIndex;
    Info->OverlayIndex = FOverlayIndex;
    Info->StateIndex = FStateIndex;
    Info->MultiHeight = GetMultiHeight();
    Info->CheckType = FCheckType;
    Info->CheckState = FCheckState;
    Info->Enabled = FEnabled ? 1 : 0;
    Info->Expanded = GetExpanded() ? 1 : 0;
    const bool designing = GetmkTreeView()->GetComponentState().Contains(csDesigning);
    Info->Selected = GetSelected() && !designing ? 1 : 0;
    // The file keeps the low 32 bits of the pointer-sized data.
    Info->Data = static_cast<Integer>(reinterpret_cast<std::intptr_t>(FData));
    Info->Color = FColor;
    Info->ParentFont = FParentFont ? 1 : 0;
    Info->ParentColor = FParentColor ? 1 : 0;
    if (!FParentFont && FFont != nullptr) {
        Info->FontHeight = FFont->GetHeight();
        const String& name = FFont->GetName();
        const std::size_t nameLength = std::min<std::size_t>(name.size(), 31);
        Info->FontName[0] = static_cast<Byte>(nameLength);
        std::memcpy(Info->FontName + 1, name.data(), nameLength);
        Info->FontPitch = static_cast<Byte>(FFont->GetPitch());
        Byte style = 0;
        const TFontStyles styles = FFont->GetStyle();
        for (const TFontStyle item : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if (styles.Contains(item))
                style |= static_cast<Byte>(1u << item);
        Info->FontStyle = style;
        Info->FontColor = FFont->GetColor();
    }
    Info->Count = GetCount();
    Stream->WriteBuffer(&size, sizeof size);
    Stream->WriteBuffer(Info, size);
    if (!FVarName.empty())
        Stream->WriteBuffer(FVarName.data(), static_cast<Integer>(FVarName.size()));
    if (!FVarValue.empty())
        Stream->WriteBuffer(FVarValue.data(), static_cast<Integer>(FVarValue.size()));
    for (Integer i = 0; i < GetCount(); ++i)
        FChildList[i]->WriteData(Stream, Info);
}

void TmkTreeViewNode::ReadData(TStream* Stream, TNodeInfo* Info) {
    ReadDataAt(Stream, Info, GetLevel());
}

// A tree file is outside input: every size and count is checked against the format's limits
// and against the bytes the stream still holds before anything is allocated or created, and a
// refused record leaves the nodes read so far as a consistent tree.
void TmkTreeViewNode::ReadDataAt(TStream* Stream, TNodeInfo* Info, Integer Depth) {
    if (Depth >= mkMaxTreeDepth)
        Malformed("nodes nested deeper than " + IntToStr(mkMaxTreeDepth) + " levels");
    Integer size = 0;
    Stream->ReadBuffer(&size, sizeof size);
    if (size < mkNodeInfoFixedSize || size > static_cast<Integer>(sizeof(TNodeInfo)))
        Malformed("node record size " + IntToStr(size) + " is outside 100..355");
    Stream->ReadBuffer(Info, size);
    const Integer textLength = Info->Text[0];
    if (textLength != size - mkNodeInfoFixedSize)
        Malformed("node text of " + IntToStr(textLength) + " bytes does not fill a record of " +
                  IntToStr(size) + " bytes");
    if (Info->VarNameLength < 0 || Info->VarValueLength < 0)
        Malformed("negative variable string length");
    if (Info->Count < 0)
        Malformed("negative child count " + IntToStr(Info->Count));
    // Every child needs at least its size field and the fixed part of its info.
    const Int64 left = BytesLeft(Stream);
    if (left >= 0 && static_cast<Int64>(Info->VarNameLength) + Info->VarValueLength +
                             static_cast<Int64>(Info->Count) * (4 + mkNodeInfoFixedSize) >
                         left)
        Malformed("node record announces more than the stream holds");
    if (Info->CheckState > mksTimeButton)
        Malformed("check state " + IntToStr(Info->CheckState) + " is out of range");

    const String text(reinterpret_cast<const char*>(Info->Text + 1),
                      static_cast<std::size_t>(textLength));
    const Integer varNameLength = Info->VarNameLength;
    const Integer varValueLength = Info->VarValueLength;
    const String varName = ReadCutString(Stream, varNameLength, "variable name");
    const String varValue = ReadCutString(Stream, varValueLength, "variable value");

    // The setters run in the documented order for their side effects. A setter that would
    // store the value the new node already has, and tell the native item what it knows
    // already, is left out: loading a large file is mostly such calls.
    SetText(text);
    FVarName = varName;
    FVarValue = varValue;
    SetVarType(Info->VarType);
    if (Info->ImageIndex != FImageIndex)
        SetImageIndex(Info->ImageIndex);
    if (Info->SelectedIndex != FSelectedIndex)
        SetSelectedIndex(Info->SelectedIndex);
    if (Info->StateIndex != FStateIndex)
        SetStateIndex(Info->StateIndex);
    SetCheckType(static_cast<TCheckType>(Info->CheckType));
    SetCheckState(static_cast<TCheckState>(Info->CheckState));
    SetEnabled(Info->Enabled != 0);
    if (Info->Selected != 0)
        FOwner->SelectNode(this, stSet);
    const bool expanded = Info->Expanded != 0;
    if (Info->OverlayIndex != FOverlayIndex)
        SetOverlayIndex(Info->OverlayIndex);
    if (Info->MultiHeight != GetMultiHeight())
        SetMultiHeight(Info->MultiHeight);
    SetData(reinterpret_cast<Pointer>(static_cast<std::intptr_t>(Info->Data)));
    FParentColor = Info->ParentColor != 0;
    if (!FParentColor)
        FColor = Info->Color;
    FParentFont = Info->ParentFont != 0;
    if (!FParentFont) {
        auto font = std::make_unique<TFont>();
        font->Assign(GetmkTreeView()->GetFont());
        font->SetHeight(Info->FontHeight);
        const std::size_t nameLength = std::min<std::size_t>(Info->FontName[0], 31);
        font->SetName(String(reinterpret_cast<const char*>(Info->FontName + 1), nameLength));
        font->SetPitch(static_cast<TFontPitch>(std::min<Byte>(Info->FontPitch, fpFixed)));
        TFontStyles styles;
        for (const TFontStyle item : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
            if ((Info->FontStyle & (1u << item)) != 0)
                styles.Include(item);
        font->SetStyle(styles);
        font->SetColor(Info->FontColor);
        font->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
        FFont = std::move(font);
    } else {
        FFont.reset();
    }

    // The children overwrite the shared buffer, so the count is taken first.
    const Integer count = Info->Count;
    for (Integer i = 0; i < count; ++i) {
        TmkTreeViewNode* child = FOwner->AddChild(this, String());
        child->ReadDataAt(Stream, Info, Depth + 1);
    }
    // A node without children can be neither expanded nor collapsed: the request would end
    // in the native control without any effect.
    if (!GetmkTreeView()->GetOptions().Contains(moAutoExpand) && count > 0)
        SetExpanded(expanded);
}

// ---- Indented text ----

void TmkTreeViewNode::WriteStrings(TStream* Stream, Integer Level) {
    // One line per node, built whole so that a node costs one buffer write.
    String line(static_cast<std::size_t>(std::max(Level, 0)), '\t');
    line += FText;
    line += "\r\n";
    Stream->WriteBuffer(line.data(), static_cast<Integer>(line.size()));
    for (Integer i = 0; i < GetCount(); ++i)
        FChildList[i]->WriteStrings(Stream, Level + 1);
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

Integer TmkTreeViewNode::ReadStrings(const char*& P, Integer Level, Integer Depth) {
    if (Depth >= mkMaxTreeDepth)
        throw EReadError("Malformed tree text: nodes nested deeper than " +
                         IntToStr(mkMaxTreeDepth) + " levels");
    TmkTreeViewNode* const self = this == FOwner->GetRoot() ? nullptr : this;
    for (;;) {
        Integer indent = 0;
        const String s = ReadLine(P);
        ++LineNumber;
        if (s.empty())
            return indent;
        TmkTreeViewNode* child = FOwner->AddChild(self, s);
        // The next line's indentation is taken here, so it never becomes part of its text.
        while (*P == '\t' || *P == ' ') {
            ++indent;
            ++P;
        }
        if (indent - Level > 1) {
            bool raiseException = true;
            if (GetmkTreeView()->OnLevelError)
                GetmkTreeView()->OnLevelError(LineNumber, raiseException);
            if (raiseException)
                throw EmkTreeViewError(SInvalidLevel);
        }
        if (indent > Level)
            indent = child->ReadStrings(P, indent, Depth + 1);
        if (indent < Level)
            return indent;
    }
}
