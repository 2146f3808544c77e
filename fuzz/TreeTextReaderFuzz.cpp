// Feeds arbitrary bytes to the indented text reader. The first byte decides whether jumps of
// more than one level are tolerated, so both ways through the level check are explored. The
// reader must read a tree or raise the tree's or the platform's error, leaving a consistent tree.
#include "TreeFuzzSession.h"

#include <base/Exceptions.h>
#include <base/MemoryStream.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    TCustommkTreeView* tree = FuzzTree();
    const bool tolerate = (data[0] & 1) != 0;
    tree->OnLevelError = [tolerate](Integer, bool& RaiseException) { RaiseException = !tolerate; };
    TMemoryStream stream;
    stream.WriteBuffer(data + 1, static_cast<Integer>(size - 1));
    stream.SetPosition(0);
    try {
        tree->GetItems()->ReadStrings(&stream);
    } catch (const Exception&) {
    }
    CheckFuzzTree(tree);
    tree->GetItems()->Clear();
    return 0;
}
