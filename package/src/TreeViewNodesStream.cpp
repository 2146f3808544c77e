// The collection's part of the tree formats: the collection layout of the binary stream, the
// indented text, the form property "Data" and the copy of a whole collection.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>
#include <mkTreeView/TreeViewNodes.h>

#include <base/MemoryStream.h>
#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <vcl/Filer.h>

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
    FRoot->ReadChildren(Stream, &info, count);
}

void TmkTreeViewNodes::WriteStrings(TStream* Stream) {
    for (TmkTreeViewNode* node = GetFirstNode(); node != nullptr; node = node->GetNextSibling())
        node->WriteStrings(Stream, 0);
}

void TmkTreeViewNodes::ReadStrings(TStream* Stream) {
    const Int64 size = Stream->GetSize() - Stream->GetPosition();
    if (size <= 0)
        return;
    if (size >= std::numeric_limits<Integer>::max())
        throw EReadError("Tree text of " + IntToStr(size) + " bytes is too large");
    // The reader walks a zero-terminated buffer, so a zero byte in the text ends it as well.
    std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
    buffer.resize(
        static_cast<std::size_t>(Stream->Read(buffer.data(), static_cast<Integer>(size))) + 1);
    buffer.back() = '\0';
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
        [this](TStream* Stream) { WriteData(Stream); }, DataNeedsWriting(Filer));
}

bool TmkTreeViewNodes::DataNeedsWriting(TFiler* Filer) {
    if (FCheckType != mktNone)
        return true;
    auto* ancestor = dynamic_cast<TmkTreeViewNodes*>(Filer->GetAncestor());
    if (ancestor == nullptr || ancestor->GetCount() != GetCount())
        return GetCount() > 0;
    for (Integer i = 0; i < GetCount(); ++i)
        if (!GetNodeFromIndex(i)->IsEqual(ancestor->GetNodeFromIndex(i)))
            return true;
    return false;
}
