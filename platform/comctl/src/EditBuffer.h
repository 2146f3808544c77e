#pragma once
// The text and selection of a single-line edit, free of windows and drawing, so that the editing
// rules can be read (and reasoned about) apart from the window procedure.
//
// The selection runs between an anchor, which stays where the selection began, and the caret,
// which moves. Both are byte positions between 0 and the text length, always at the start of a
// character: in a multi-byte code page (UTF-8) a character may take several bytes, and neither
// the caret nor a deletion ever splits one.

#include <base/Types.h>

#include <string_view>
#include <utility>
#include <vector>

class EditBuffer {
public:
    const AnsiString& Text() const { return FText; }
    int Length() const { return static_cast<int>(FText.size()); }
    int Anchor() const { return FAnchor; }
    int Caret() const { return FCaret; }
    int SelStart() const { return FAnchor < FCaret ? FAnchor : FCaret; }
    int SelEnd() const { return FAnchor < FCaret ? FCaret : FAnchor; }
    bool HasSelection() const { return FAnchor != FCaret; }
    AnsiString SelectedText() const;

    // Replaces the whole text and puts the caret at its start.
    void SetText(std::string_view text);
    // The byte offsets where characters begin, in order, followed by the length.
    const std::vector<int>& CharStarts() const { return FStarts; }
    // The start of the character before position, and of the one after it.
    int PreviousChar(int position) const;
    int NextChar(int position) const;

    // Positions outside the text are clamped to it, positions inside a character moved to its
    // start.
    void SetSelection(int anchor, int caret);
    void SelectAll() { SetSelection(0, Length()); }
    // Moves the caret; with extend the anchor stays, otherwise the selection collapses there.
    void MoveCaret(int position, bool extend);

    // Replaces the selection with text and leaves the caret, unselected, after it.
    void ReplaceSelection(std::string_view text);
    // Backspace and Delete: remove the selection, or else one character before or after the
    // caret. Return false when there was nothing to remove.
    bool DeleteBackward();
    bool DeleteForward();

    // Word boundaries for Ctrl+Left/Right and double clicks. A word is a run of characters other
    // than blanks; a run of blanks counts as a word of its own when it is clicked.
    int PreviousWordStart(int position) const;
    int NextWordStart(int position) const;
    std::pair<int, int> WordAt(int position) const;

private:
    void IndexChars();
    int Clamp(int position) const;
    bool IsBlank(int index) const;

    AnsiString FText;
    std::vector<int> FStarts{0};
    int FAnchor = 0;
    int FCaret = 0;
};
