// Saving and loading the whole tree, in the binary tree format or as indented text.

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/NodeInfo.h>

#include <base/AtomicFile.h>
#include <base/FileStream.h>
#include <base/MemoryStream.h>
#include <base/ScopeExit.h>

#include <cstring>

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
// The tree is written to memory first and reaches the file in one write: the writers make two
// to four small writes per node, each a system call on a file.
void TCustommkTreeView::SaveToFile(const String& FileName, bool Binary) {
    TMemoryStream content;
    // Room for a typical record up front: growing a buffer of a hundred megabytes step by step
    // costs more than writing it.
    if (Binary)
        content.SetCapacity(static_cast<Int64>(FItems->GetCount()) * (4 + 100 + 16) + 16);
    SaveToStream(&content, Binary);
    SaveStreamToFileAtomically(FileName, [&](TStream* Stream) { content.SaveToStream(Stream); });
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

// The file is read whole into memory first: the reader takes a record in a few small reads and
// checks the bytes left before each, which on the file itself would cost system calls per node.
void TCustommkTreeView::LoadFromFile(const String& FileName) {
    TMemoryStream content;
    {
        TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
        content.LoadFromStream(&stream);
    }
    LoadFromStream(&content);
}
