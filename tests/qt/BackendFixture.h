#pragma once
// A fixture for the Qt backend's tests: a fresh kernel with the backend installed, and a spy
// window class whose windows fill themselves with a colour of their own and record every
// message they get, in order.

#include "TestApplication.h"

#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/QtScreenBackend.h>

#include <gfx/Gdi.h>
#include <win/Kernel.h>

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

namespace qttest {

struct Recorded {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class BackendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A spy window painted in `fill`; a child when `parent` is given.
    HWND CreateSpy(DWORD style, const RECT& bounds, COLORREF fill, HWND parent = nullptr,
                   DWORD exStyle = 0);
    // The messages `hwnd` got, in order, that are one of `which`.
    std::vector<Recorded> MessagesOf(HWND hwnd, std::initializer_list<UINT> which) const;
    qtbackend::KernelHostWidget* SurfaceOf(HWND topLevel) const;

    static std::vector<Recorded> Log;
    // What spy windows answer to WM_GETDLGCODE.
    static LRESULT DialogCode;

private:
    // Destroyed before the kernel is reset, so that their Qt windows go with them.
    std::vector<HWND> FTopLevels;

    static LRESULT SpyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

QColor ToQColor(COLORREF c);
// Where a window's client origin lies in a picture of `topLevel` taken by GrabWindow.
QPoint ClientOriginIn(HWND topLevel, HWND hwnd);

} // namespace qttest
