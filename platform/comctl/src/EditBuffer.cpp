/*
 * Holds an editable text with an anchor and a caret, byte offsets whose span is the selection.
 * Each text change rebuilds FStarts, the ascending offsets where characters begin, and Clamp uses
 * it to keep both offsets on character boundaries. A deletion without a selection first spans one
 * character, then goes through ReplaceSelection.
 */
#include "EditBuffer.h"

#include <base/CodePage.h>

#include <algorithm>

AnsiString EditBuffer::SelectedText() const {
    return FText.substr(static_cast<size_t>(SelStart()),
                        static_cast<size_t>(SelEnd() - SelStart()));
}

void EditBuffer::SetText(std::string_view text) {
    FText.assign(text);
    IndexChars();
    FAnchor = 0;
    FCaret = 0;
}

void EditBuffer::SetSelection(int anchor, int caret) {
    FAnchor = Clamp(anchor);
    FCaret = Clamp(caret);
}

void EditBuffer::MoveCaret(int position, bool extend) {
    FCaret = Clamp(position);
    if (!extend) {
        FAnchor = FCaret;
    }
}

void EditBuffer::ReplaceSelection(std::string_view text) {
    const int start = SelStart();
    FText.replace(static_cast<size_t>(start), static_cast<size_t>(SelEnd() - start), text);
    // Must run before Clamp, which would otherwise round against the old text's boundaries.
    IndexChars();
    // Typed byte by byte, a multi-byte character is whole only with its last byte; until then
    // its bytes count as characters of their own, so the caret may stand between them.
    FCaret = Clamp(start + static_cast<int>(text.size()));
    FAnchor = FCaret;
}

bool EditBuffer::DeleteBackward() {
    if (!HasSelection()) {
        if (FCaret == 0) {
            return false;
        }
        FAnchor = PreviousChar(FCaret);
    }
    ReplaceSelection({});
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (FCaret == Length()) {
            return false;
        }
        FAnchor = NextChar(FCaret);
    }
    ReplaceSelection({});
    return true;
}

// Skips blanks, then the word before them: in "ab cd", 3 gives 0 and 5 gives 3.
int EditBuffer::PreviousWordStart(int position) const {
    int i = Clamp(position);
    while (i > 0 && IsBlank(i - 1)) {
        --i;
    }
    while (i > 0 && !IsBlank(i - 1)) {
        --i;
    }
    return i;
}

int EditBuffer::NextWordStart(int position) const {
    int i = Clamp(position);
    while (i < Length() && !IsBlank(i)) {
        ++i;
    }
    while (i < Length() && IsBlank(i)) {
        ++i;
    }
    return i;
}

std::pair<int, int> EditBuffer::WordAt(int position) const {
    if (FText.empty()) {
        return {0, 0};
    }
    // A click behind the last character belongs to the word it ends.
    const int index = std::min(Clamp(position), Length() - 1);
    // A run of blanks counts as a word: in "ab  cd", position 2 gives {2, 4}.
    const bool blank = IsBlank(index);
    int start = index;
    int end = index + 1;
    while (start > 0 && IsBlank(start - 1) == blank) {
        --start;
    }
    while (end < Length() && IsBlank(end) == blank) {
        ++end;
    }
    return {start, end};
}

int EditBuffer::PreviousChar(int position) const {
    // Finds the first start not below position, so the entry before it is strictly smaller: with
    // starts 0, 2, 3, position 2 gives 0.
    const auto after = std::lower_bound(FStarts.begin(), FStarts.end(), position);
    return after == FStarts.begin() ? 0 : *(after - 1);
}

int EditBuffer::NextChar(int position) const {
    const auto after = std::upper_bound(FStarts.begin(), FStarts.end(), position);
    return after == FStarts.end() ? Length() : *after;
}

void EditBuffer::IndexChars() {
    FStarts.clear();
    int offset = 0;
    ForEachAnsiChar(FText, [&](std::string_view bytes, char32_t, bool) {
        FStarts.push_back(offset);
        offset += static_cast<int>(bytes.size());
    });
    // The closing entry makes the text's end a boundary too and keeps FStarts from being empty.
    FStarts.push_back(Length());
}

int EditBuffer::Clamp(int position) const {
    if (position <= 0) {
        return 0;
    }
    if (position >= Length()) {
        return Length();
    }
    // Rounds down to the start of the character: with starts 0, 2, 3, position 1 becomes 0.
    // Position is above 0 here and the first start is 0, so stepping back stays in range.
    return *(std::upper_bound(FStarts.begin(), FStarts.end(), position) - 1);
}

bool EditBuffer::IsBlank(int index) const {
    const char c = FText[static_cast<size_t>(index)];
    return c == ' ' || c == '\t';
}
