#pragma once
// The per-window state and message handlers of the "Edit" class. One EditControl lives for each
// edit window, from WM_NCCREATE to WM_NCDESTROY; the class's window procedure looks it up by
// handle and hands it every message, so subclassers see and may swallow each one first.

#include "EditBuffer.h"

#include <win/WinUser.h>
#include <win/WindowAccessible.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class EditControl {
public:
    explicit EditControl(HWND hwnd);

    // The one dispatch of the window procedure: each message goes to its handler.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

protected:
    LRESULT OnNcCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(const char* text);
    LRESULT OnGetText(WPARAM size, char* buffer) const;
    void OnSetFont(HFONT font, bool redraw);
    LRESULT OnSetSel(WPARAM start, LPARAM end);
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnReplaceSel(const char* text);
    void OnLimitText(WPARAM limit);
    void OnSetReadOnly(bool readOnly);
    LRESULT OnPosFromChar(WPARAM index) const;
    LRESULT OnCharFromPos(LPARAM point) const;
    void OnKeyDown(UINT virtualKey);
    void OnChar(Byte c);
    void OnCopy() const;
    void OnCut();
    void OnPaste();
    void OnClear();
    void OnLButtonDown(POINT point, WPARAM keys);
    void OnLButtonDblClk(POINT point);
    void OnMouseMove(POINT point);
    void OnLButtonUp();
    void OnCaptureChanged();
    void OnSetFocus();
    void OnKillFocus();
    void OnPaint();
    // A screen reader's view: an edit named by its text, read-only or not (EditAccessible.cpp).
    LRESULT OnGetObject(LONG object);

private:
    bool IsReadOnly() const;
    // Inserts text in place of the selection, within the text limit and, without
    // ES_AUTOHSCROLL, within the visible width. What the user types or pastes is refused in a
    // read-only edit; EM_REPLACESEL is the program's and is not. Returns false when nothing
    // changed.
    enum class Source { User, Program };
    bool InsertText(std::string_view text, Source source);
    // A user's deletion; refused (with a beep) in a read-only edit.
    void DeleteUserText(bool backward);
    // Reports a change of the text: EN_UPDATE before the window shows it, EN_CHANGE after.
    void TextChanged();
    void SelectionChanged();
    void Notify(Word code);
    bool Alive() const { return !FDestroyed; }

    // Layout: character widths of the current font, and where the text sits in the window.
    void MeasureFont();
    void RebuildPrefix();
    int PrefixWidth(int count) const;
    int CharWidth(std::string_view bytes) const;
    // The bytes of text's longest run of whole characters that fits both limits.
    size_t FittingPrefix(std::string_view text, int maxBytes, int maxWidth) const;
    RECT TextRect() const;
    bool DrawsOwnBorder() const;
    int CharFromClientX(int x) const;
    int ClientXFromChar(int index) const;
    void EnsureCaretVisible();
    void PaintText(HDC dc, const RECT& textRect, bool showSelection) const;

    HWND FHwnd;
    EditBuffer FBuffer;
    // The text's running widths: FPrefix[i] is the width of the first i bytes.
    std::vector<int> FPrefix{0};
    std::array<int, 256> FCharWidths{};
    // Widths of characters of several bytes (in a multi-byte code page), measured when met.
    mutable std::unordered_map<std::string, int> FWideCharWidths;
    int FLineHeight = 0;
    HFONT FFont = nullptr; // nullptr: the system font, as WM_GETFONT reports it
    int FLimit;
    int FScrollX = 0; // how far the text is scrolled to the left, in pixels
    bool FModified = false;
    bool FFocused = false;
    bool FTracking = false; // the left button was pressed in the window and is held
    bool FCreating = false; // no notifications go out while the window is being created
    bool FDestroyed = false;
    std::unique_ptr<TWindowAccessible> FAccessible;
};
