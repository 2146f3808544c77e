#pragma once
// A screen whose events are a script: each look at the events plays the next step. Steps queue
// input as a real screen's events would, so that code which waits for events inside a message
// (a control tracking its press) sees the input arrive while it waits.

#include <win/Kernel.h>

#include <cstddef>
#include <functional>
#include <vector>

class TScriptedScreen : public kernel::ScreenBackend {
public:
    std::vector<std::function<void()>> Steps;
    void ProcessEvents() override {
        if (Next < Steps.size())
            Steps[Next++]();
    }

private:
    std::size_t Next = 0;
};
