// The cost of a screen reader listening: a million nodes selected and deselected as a whole,
// once with nobody listening and once with a window-event hook that reads the name and the
// states of every element an event names (what the Qt backend's bridge asks of each), on the
// fast path (nobody asked about any node) and on the path that asks OnChanging about each node.
// Prints each time and the ratio of listening to not listening, with the number of events.
#include "BenchCommon.h"
#include "OurTree.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>
#include <win/Accessibility.h>
#include <win/Kernel.h>

#include <QApplication>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace bench;

struct TListened {
    double Quiet = 0;
    double Listening = 0;
    std::size_t Events = 0;
};

std::size_t gEvents = 0;
volatile std::size_t gSink = 0;

void Read(const TWinEvent& event) {
    ++gEvents;
    if (const TAccessibleObject* object = AccessibleObjectOf(event.Window))
        gSink = gSink + object->State(event.Child) + object->Name(event.Child).size();
}

// Times the work without and then with a listener, on a fresh tree each.
TListened Measure(const std::function<void(TCustommkTreeView*)>& prepare,
                  const std::function<void(TCustommkTreeView*)>& work) {
    TListened row;
    for (const bool listening : {false, true}) {
        kernel::Reset();
        auto form = std::make_unique<TForm>(nullptr);
        TCustommkTreeView* tree = NewOurTree(form.get());
        BuildOurTree(tree->GetItems());
        prepare(tree);
        HWINEVENTHOOK hook = listening ? SetWinEventHook(&Read) : nullptr;
        gEvents = 0;
        const double ms = TimeMs([&] { work(tree); });
        (listening ? row.Listening : row.Quiet) = ms;
        if (listening)
            row.Events = gEvents;
        if (hook != nullptr)
            UnhookWinEvent(hook);
        form.reset();
    }
    kernel::Reset();
    return row;
}

void Print(const char* operation, const TListened& row) {
    std::printf("%-44s %10.1f %12.1f %7.2f %8zu\n", operation, row.Quiet, row.Listening,
                row.Listening / row.Quiet, row.Events);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto none = [](TCustommkTreeView*) {};
    const auto asked = [](TCustommkTreeView* tree) {
        tree->OnChanging = [](TObject*, TmkTreeViewNode*, bool& allow) { allow = true; };
    };
    const auto selectAll = [](TCustommkTreeView* tree) { tree->GetItems()->SelectAll(); };
    const auto selectThenClear = [](TCustommkTreeView* tree) {
        tree->GetItems()->SelectAll();
        tree->ClearSelection();
    };
    std::printf("%-44s %10s %12s %7s %8s\n", "operation", "quiet ms", "listening ms", "ratio",
                "events");
    Print("select all 1,000,000 nodes", Measure(none, selectAll));
    Print("select all, then clear the selection", Measure(none, selectThenClear));
    Print("select all, OnChanging asked for each node", Measure(asked, selectAll));
    std::printf("(ratio: listening / quiet; events: what the listener heard)\n");
    return 0;
}
