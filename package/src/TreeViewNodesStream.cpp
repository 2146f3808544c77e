// The collection's part of the tree formats: the collection layout of the binary stream, the
// indented text, the form property "Data" and the copy of a whole collection.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/TreeViewNodes.h>

#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/BufferedStreams.h>
#include <base/MemoryStream.h>
#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <vcl/Filer.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

void TmkTreeViewNodes::WriteData(TStream* Stream) {
    TNodeInfo info{};
    const Byte checkType = FCheckType;
    Stream->WriteBuffer(&checkType, 1);
    const Integer count = FRoot->GetCount();
    Stream->WriteBuffer(&count, sizeof count);
    for (TmkTreeViewNode* node = GetFirstNode(); node != nullptr; node = node->GetNextSibling())
        node->WriteData(Stream, &info);
}

void TmkTreeViewNodes::ReadData(TStream* Stream) {
    Clear();
    BeginUpdate();
    const TScopeExit update([this] { EndUpdate(); });
    TNodeInfo info{};
    Byte checkType = 0;
    Stream->ReadBuffer(&checkType, 1);
    SetCheckType(static_cast<TCheckType>(checkType));
    Integer count = 0;
    Stream->ReadBuffer(&count, sizeof count);
    if (count < 0)
        throw EReadError("Malformed tree stream: negative node count " + IntToStr(count));
    // A count the stream cannot hold is not refused up front: the records that are there are
    // read, and the first one missing names the fault.
    TmkTreeViewNodeDoor::ReadChildren(*FRoot, Stream, &info, count);
}

void TmkTreeViewNodes::WriteStrings(TStream* Stream) {
    for (TmkTreeViewNode* node = GetFirstNode(); node != nullptr; node = node->GetNextSibling())
        node->WriteStrings(Stream, 0);
}

namespace {

// The most text the reader takes: its positions are Integers.
constexpr Int64 MaxTreeTextSize = std::numeric_limits<Integer>::max() - 1;

// Whether Byte is a control character that no line of tree text holds: anything below a space
// but the tab that indents and the carriage return and line feed that end a line.
bool IsStrayControl(unsigned char Byte) {
    return Byte < ' ' && Byte != '\t' && Byte != '\r' && Byte != '\n';
}

// A file that is not tree text is refused by its first line, before anything is made of it: a
// tree text starts with a node's text, not with a zero byte or other control characters, which
// is what a device of zeros or of random bytes gives, or a binary file of another kind.
void CheckFirstLine(const std::string& Text) {
    for (const char c : Text) {
        if (c == '\r' || c == '\n')
            return;
        if (IsStrayControl(static_cast<unsigned char>(c))) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c) & 0xFFu);
            throw EReadError(
                String("Not a tree file: its first line holds the control character ") + code);
        }
    }
}

} // namespace

// The text is read in pieces only as far as its first zero byte, which ends it, and refused as
// soon as it grows beyond what the reader takes: a source that never ends, or a huge file that
// holds no text, costs no more than its first pieces.
void TmkTreeViewNodes::ReadStrings(TStream* Stream) {
    std::string buffer = ReadBounded(Stream, MaxTreeTextSize, "Tree text", 0);
    if (buffer.empty())
        return;
    CheckFirstLine(buffer);
    // The reader walks a zero-terminated buffer, so a zero byte in the text ends it as well.
    if (const auto zero = buffer.find('\0'); zero != std::string::npos)
        buffer.resize(zero);
    buffer.push_back('\0');
    LineNumber = 1;
    const char* p = buffer.data();
    FRoot->ReadStrings(p, 0);
}

// ---- Copying ----

void TmkTreeViewNodes::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TmkTreeViewNodes*>(Source);
    if (source == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this)
        return;
    Clear();
    BeginUpdate();
    const TScopeExit update([this] { EndUpdate(); });
    TMemoryStream stream;
    source->WriteData(&stream);
    stream.SetPosition(0);
    ReadData(&stream);
}

// ---- Form property ----

void TmkTreeViewNodes::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    Filer->DefineBinaryProperty(
        "Data", [this](TStream* Stream) { ReadData(Stream); },
        [this](TStream* Stream) { WriteData(Stream); },
        TmkTreeViewNodesDoor::DataNeedsWriting(*this, Filer));
}

bool TmkTreeViewNodesDoor::DataNeedsWriting(TmkTreeViewNodes& Self, TFiler* Filer) {
    if (Self.FCheckType != mktNone)
        return true;
    auto* ancestor = dynamic_cast<TmkTreeViewNodes*>(Filer->GetAncestor());
    if (ancestor == nullptr || ancestor->GetCount() != Self.GetCount())
        return Self.GetCount() > 0;
    for (Integer i = 0; i < Self.GetCount(); ++i)
        if (!Self.GetNodeFromIndex(i)->IsEqual(ancestor->GetNodeFromIndex(i)))
            return true;
    return false;
}
