// Feeds arbitrary bytes, behind the tree file magic, to the binary tree reader: it must read a
// tree or raise the platform's error, leaving a consistent tree either way, and never crash,
// hang or allocate beyond what the input can describe. A tree that was read writes out again.
#include "TreeFuzzSession.h"

#include <mkTreeView/NodeInfo.h>

#include <base/Exceptions.h>
#include <base/MemoryStream.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TCustommkTreeView* tree = FuzzTree();
    TMemoryStream stream;
    stream.WriteBuffer(mkTreeFileMagic, sizeof mkTreeFileMagic);
    stream.WriteBuffer(data, static_cast<Integer>(size));
    stream.SetPosition(0);
    bool loaded = true;
    try {
        tree->LoadFromStream(&stream);
    } catch (const Exception&) {
        loaded = false;
    }
    CheckFuzzTree(tree);
    if (loaded) {
        TMemoryStream out;
        tree->SaveToStream(&out, true);
    }
    tree->GetItems()->Clear();
    return 0;
}
