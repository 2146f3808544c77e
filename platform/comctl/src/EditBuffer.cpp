#include "EditBuffer.h"

#include <algorithm>

AnsiString EditBuffer::SelectedText() const {
    return FText.substr(static_cast<size_t>(SelStart()),
                        static_cast<size_t>(SelEnd() - SelStart()));
}

void EditBuffer::SetText(std::string_view text) {
    FText.assign(text);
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
    FCaret = start + static_cast<int>(text.size());
    FAnchor = FCaret;
}

bool EditBuffer::DeleteBackward() {
    if (!HasSelection()) {
        if (FCaret == 0) {
            return false;
        }
        FAnchor = FCaret - 1;
    }
    ReplaceSelection({});
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (FCaret == Length()) {
            return false;
        }
        FAnchor = FCaret + 1;
    }
    ReplaceSelection({});
    return true;
}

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

int EditBuffer::Clamp(int position) const {
    return std::clamp(position, 0, Length());
}

bool EditBuffer::IsBlank(int index) const {
    const char c = FText[static_cast<size_t>(index)];
    return c == ' ' || c == '\t';
}
