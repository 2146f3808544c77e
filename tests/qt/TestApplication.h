#pragma once
// The one QApplication of the test program, made by its main() on Qt's offscreen platform, and
// a way to let its event loop run until something has happened.

#include <QApplication>
#include <functional>

namespace qttest {

QApplication& App();

// Runs the event loop until `done` holds or `deadlineMs` of real time have passed; returns
// whether it holds. The deadline only bounds a failing test: a passing one ends as soon as the
// condition is met.
bool RunUntil(const std::function<bool()>& done, int deadlineMs = 5000);

} // namespace qttest
