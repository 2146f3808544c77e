// Saving and loading the whole tree, in the binary tree format or as indented text.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>

#include "PreOrderWalk.h"

#include <base/AtomicFile.h>
#include <base/BufferedStreams.h>
#include <base/ScopeExit.h>

#include <cstring>

namespace {

// The bytes of the indented text WriteStrings writes: per node its level in tabs, its text and a
// carriage return and line feed, in the writer's walk.
Int64 TextSize(TmkTreeViewNodes* Items) {
    constexpr Int64 LineEnd = 2;
    Int64 size = 0;
    WalkPreOrder(static_cast<const TmkTreeViewNode*>(Items->GetRoot()),
                 [&size](const TmkTreeViewNode* Node, Integer Depth) {
                     size += Depth + static_cast<Int64>(Node->GetText().size()) + LineEnd;
                 });
    return size;
}

} // namespace

void TCustommkTreeView::SaveToStream(TStream* Stream, bool Binary) {
    if (Binary) {
        Stream->WriteBuffer(mkTreeFileMagic, sizeof mkTreeFileMagic);
        FItems->WriteData(Stream);
    } else {
        FItems->WriteStrings(Stream);
    }
}

// The file is written beside the target and renamed over it only when complete: a save that
// fails half-way (a full disk, a write error) must not destroy the tree saved before.
//
// The writers make two to four small writes per node, each a system call on a file; they reach
// the file in large pieces instead.
//
// Text indents each line by one tab per level, so a deep tree's text grows with the square of
// its depth (a chain a million deep is half a terabyte): its size is computed first, and a text
// that cannot fit on the disk is refused before it fills it.
void TCustommkTreeView::SaveToFile(const String& FileName, bool Binary) {
    SaveStreamToFileAtomically(
        FileName,
        [&](TStream* Stream) {
            TWriteBehindStream pieces(Stream);
            SaveToStream(&pieces, Binary);
            pieces.Flush();
        },
        Binary ? -1 : TextSize(FItems.get()));
}

void TCustommkTreeView::LoadFromStream(TStream* Stream) {
    const Int64 position = Stream->GetPosition();
    Byte magic[sizeof mkTreeFileMagic] = {};
    const Integer got = Stream->Read(magic, sizeof magic);
    // The binary reader clears the tree and brackets its reading itself; text is appended, so
    // the tree is cleared here first.
    if (got == static_cast<Integer>(sizeof magic) &&
        std::memcmp(magic, mkTreeFileMagic, sizeof magic) == 0) {
        FItems->ReadData(Stream);
        return;
    }
    FItems->BeginUpdate();
    const TScopeExit update([this] { FItems->EndUpdate(); });
    FItems->Clear();
    Stream->SetPosition(position);
    FItems->ReadStrings(Stream);
}

// The reader takes a record in a few small reads and checks the bytes left before each, which
// on the file itself would cost system calls per node: the file is read ahead in large pieces. A
// regular file's size is known up front; anything else (a pipe, a device) is read once, only as
// far as the tree needs, so that an endless source is never read into memory whole.
void TCustommkTreeView::LoadFromFile(const String& FileName) {
    TReadAheadFile file(FileName);
    LoadFromStream(file.Stream());
}
