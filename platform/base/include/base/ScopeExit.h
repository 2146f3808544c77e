#pragma once
// Runs a piece of code when a scope ends, normally or because an exception passes: the C++ form
// of try/finally, for restoring flags and releasing locks that a routine set on its way in.

#include <utility>

// Calls an action when the scope that holds it ends, however it ends.
template <typename F> class TScopeExit {
public:
    // Keeps the action for the end of the scope.
    explicit TScopeExit(F Action) : FAction(std::move(Action)) {}
    ~TScopeExit() { FAction(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F FAction;
};
