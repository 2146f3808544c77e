// DrawText: formatting text in a rectangle — lines, word breaks, prefix characters, ellipses and
// alignment.

#include "GdiObjects.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

using namespace gdi;

// An expanded tab becomes this fixed run of spaces wherever it stands in the line.
constexpr int TabStopChars = 8;
const QString Ellipsis = QStringLiteral("...");

// One line of output, held after its prefixes are gone. Underline indexes into Text, so any step
// that cuts Text must also shift or clear it.
struct Line {
    QString Text;
    int Underline = -1; // index of the character a prefix marks, -1 for none
};

// Removes prefix characters: "&x" underlines x, "&&" stands for one ampersand.
Line StripPrefix(const QString& text, bool keepUnderline) {
    // "A&&B &Cut" becomes "A&B Cut" with Underline 4: the length of the result so far is the index
    // the marked character is about to take. If several characters are marked, the last one wins.
    Line line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            if (text[i] != QLatin1Char('&') && keepUnderline)
                line.Underline = static_cast<int>(line.Text.size());
        } else if (text[i] == QLatin1Char('&')) {
            // An ampersand at the very end has no character to mark and is dropped.
            continue;
        }
        line.Text.append(text[i]);
    }
    return line;
}

QStringList SplitLines(const QString& text) {
    QString normalised = text;
    // The pair goes first so that it counts as one break; replacing lone '\r' first would turn
    // each pair into two. Empty text still yields one empty line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normalised.split(QLatin1Char('\n'));
}

// Breaks a line at spaces so each piece fits the width; a word wider than the width keeps a line
// of its own, unless breakWords allows breaking it between characters.
std::vector<Line> WrapLine(const Line& line, const QFontMetrics& fm, int width, bool breakWords) {
    std::vector<Line> out;
    const QString& s = line.Text;
    const qsizetype size = s.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        qsizetype lastSpace = -1;
        // Measures the whole piece again for each added character, because kerning can make it
        // differ from the sum of single widths. Afterwards end is the first character that does
        // not fit.
        while (end < size && fm.horizontalAdvance(s.mid(start, end - start + 1)) <= width) {
            if (s[end] == QLatin1Char(' '))
                lastSpace = end;
            ++end;
        }
        qsizetype next = end;
        if (end < size) {
            // The character that overflows is itself a space, so the line breaks there and the
            // space is swallowed.
            if (s[end] == QLatin1Char(' ')) {
                next = end + 1;
            } else if (lastSpace >= start) {
                // Falls back to the last space that fitted. With room for 8 equal characters,
                // "hello world" stops at end 8 with lastSpace 5, giving "hello" and a next piece
                // that starts at 6.
                end = lastSpace;
                next = lastSpace + 1;
            } else {
                // Takes at least one character even if none fits; otherwise start would stand
                // still and the outer loop would never end.
                end = std::max(end, start + 1);
                if (!breakWords)
                    while (end < size && s[end] != QLatin1Char(' '))
                        ++end;
                next = end < size && s[end] == QLatin1Char(' ') ? end + 1 : end;
            }
        }
        Line piece;
        piece.Text = s.mid(start, end - start);
        // Moves the mark into the piece's own coordinates. A mark on a swallowed space falls in no
        // piece and disappears.
        if (line.Underline >= start && line.Underline < end)
            piece.Underline = static_cast<int>(line.Underline - start);
        out.push_back(piece);
        start = next;
    }
    // An empty line never enters the loop, but it must still take up one line of height.
    if (out.empty())
        out.push_back(line);
    return out;
}

// Shortens a line that is wider than the width to the longest start that fits with "..." after it.
void EndEllipsis(Line& line, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(line.Text) <= width)
        return;
    qsizetype keep = line.Text.size();
    // If even the dots alone are too wide, keep reaches 0 and stops the loop, leaving just the
    // dots.
    while (keep > 0 && fm.horizontalAdvance(line.Text.left(keep) + Ellipsis) > width)
        --keep;
    line.Text = line.Text.left(keep) + Ellipsis;
    // A mark at or past the cut would now point into the dots.
    if (line.Underline >= keep)
        line.Underline = -1;
}

} // namespace

using namespace gdi;

int DrawText(HDC h, const char* text, int count, RECT* rect, UINT format) {
    DC* dc = ToDC(h);
    // Null text is accepted only together with a count of 0.
    if (!dc || !rect || (!text && count != 0))
        return 0;
    const QFont font = DrawingFont(*dc);
    const QFontMetrics fm(font);
    const int lineHeight = fm.ascent() + fm.descent();
    const int width = rect->Width();

    QString source = AnsiToQString(text, count);
    if (format & DT_EXPANDTABS)
        source.replace(QLatin1Char('\t'), QString(TabStopChars, QLatin1Char(' ')));
    const bool single = format & DT_SINGLELINE;
    const QStringList rawLines = single ? QStringList{source} : SplitLines(source);

    std::vector<Line> lines;
    for (const QString& raw : rawLines) {
        // Prefixes go before wrapping and measuring, so removed ampersands take no width.
        const Line line = (format & DT_NOPREFIX) ? Line{raw, -1}
                                                 : StripPrefix(raw, (format & DT_HIDEPREFIX) == 0);
        if (!single && (format & DT_WORDBREAK)) {
            for (Line& piece : WrapLine(line, fm, width, format & DT_EDITCONTROL))
                lines.push_back(std::move(piece));
        } else {
            lines.push_back(line);
        }
    }
    // Each of the three flags shortens the end of the line. This runs after wrapping, so every
    // wrapped piece is shortened by itself.
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (Line& line : lines)
            EndEllipsis(line, fm, width);

    const int textHeight = lineHeight * static_cast<int>(lines.size());
    // Measuring only: left and top stay, right and bottom are set from the text, and nothing is
    // drawn.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, fm.horizontalAdvance(line.Text));
        rect->Right = rect->Left + widest;
        rect->Bottom = rect->Top + textHeight;
        return textHeight;
    }

    int top = rect->Top;
    // Vertical placement applies to single-line text only. For a rectangle from 10 to 40 and a
    // line height of 16, top is 10 + (30 - 16) / 2 = 17.
    if (single && (format & DT_VCENTER))
        top = rect->Top + (rect->Height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = rect->Bottom - lineHeight;

    // The clip is in device coordinates while the rectangle is logical, so the rectangle is
    // converted before the two are intersected.
    QRegion clip = DrawableRegion(*dc);
    if (!(format & DT_NOCLIP))
        clip &= LogicalToDevice(*dc, rect->Left, rect->Top, rect->Right, rect->Bottom);
    const POINT o = dc->State.ViewportOrg;
    for (const Line& line : lines) {
        // Only a centred or right-aligned line needs its width, which costs a layout of its own.
        int left = rect->Left;
        if (format & DT_CENTER)
            left = rect->Left + (width - fm.horizontalAdvance(line.Text)) / 2;
        else if (format & DT_RIGHT)
            left = rect->Right - fm.horizontalAdvance(line.Text);
        const QPoint topLeft(left + o.X, top + o.Y);
        DrawRun(*dc, line.Text, topLeft, clip, nullptr);
        if (line.Underline >= 0 && line.Underline < line.Text.size()) {
            // The prefix underline runs under the marked character, just below the baseline.
            const int x = topLeft.x() + fm.horizontalAdvance(line.Text.left(line.Underline));
            const int w = fm.horizontalAdvance(line.Text[line.Underline]);
            const int y = topLeft.y() + fm.ascent() + 1;
            // This painter ends with the block, before the next DrawRun, since Qt allows only one
            // active painter on an image.
            QPainter painter(&dc->State.Surface->Image);
            painter.setClipRegion(clip);
            std::uint32_t px = ToPixel(dc->State.TextColor);
            if (dc->State.Surface->Mono)
                px = ToMono(px);
            painter.fillRect(QRect(x, y, w, 1), QColor::fromRgb(px));
        }
        top += lineHeight;
    }
    return textHeight;
}
