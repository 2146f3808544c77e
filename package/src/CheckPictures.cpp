// The pictures are described on the strip's grid of 16 by 16 cells, as the script that made the
// resource draws them. Every rectangle of the grid is drawn at the device's size: one cell wide
// it becomes a stroke as thick as the whole part of the scale, centred where the cell falls;
// wider, it covers the device pixels of the cells it spans. Rings, dots and the check mark are
// drawn by where each device pixel's centre falls on the grid. At a side of 16 each cell is one
// pixel, and the pictures are the resource's exactly; at a whole multiple of 16 each cell is a
// square of pixels.

#include "CheckPictures.h"

#include <gfx/Canvas.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kGrid = 16.0;

class Painter {
public:
    Painter(TCanvas* Canvas, Integer Side, const TCheckPictureColors& Colors)
        : FCanvas(Canvas), FSide(Side), FScale(Side / kGrid),
          FStroke(std::max(1, static_cast<int>(std::floor(FScale)))), FColors(Colors) {}

    const TCheckPictureColors& Colors() const { return FColors; }

    void Fill(int X0, int Y0, int X1, int Y1, TColor Color) {
        const auto [left, right] = Span(X0, X1);
        const auto [top, bottom] = Span(Y0, Y1);
        Rect(left, top, right, bottom, Color);
    }
    void Plot(int X, int Y, TColor Color) { Fill(X, Y, X, Y, Color); }

    // Every device pixel whose centre, in grid units, Inside accepts, in Color.
    template <class Test> void Shade(Test Inside, TColor Color) {
        for (Integer y = 0; y < FSide; ++y)
            for (Integer x = 0; x < FSide; ++x)
                if (Inside(GridOf(x), GridOf(y)))
                    Rect(x, y, x + 1, y + 1, Color);
    }

private:
    // The grid position of a device pixel's centre, as the index of the cell it is in at a side
    // of 16. At a whole scale it is the index of the cell the pixel lies in, so that each cell is
    // a square of pixels there, as every stroke is.
    double GridOf(Integer Device) const {
        if (FScale == std::floor(FScale))
            return std::floor(Device / FScale);
        return (Device + 0.5) / FScale - 0.5;
    }

    std::pair<Integer, Integer> Span(int From, int To) const {
        if (From == To) {
            const Integer start =
                static_cast<Integer>(std::lround((From + 0.5) * FScale - FStroke / 2.0));
            return {start, start + FStroke};
        }
        return {static_cast<Integer>(std::lround(From * FScale)),
                static_cast<Integer>(std::lround((To + 1) * FScale))};
    }

    void Rect(Integer Left, Integer Top, Integer Right, Integer Bottom, TColor Color) {
        FCanvas->GetBrush()->SetColor(Color);
        FCanvas->FillRect(TRect{Left, Top, Right, Bottom});
    }

    TCanvas* FCanvas;
    Integer FSide;
    double FScale;
    Integer FStroke;
    TCheckPictureColors FColors;
};

// A sunken 13 by 13 square: shadow and white outside, black and face inside; the check mark is
// a stroke three cells tall, down from the left and up to the right.
void CheckBox(Painter& P, TColor Inside, bool Checked) {
    const int x0 = 1, y0 = 1, x1 = 13, y1 = 13;
    P.Fill(x0, y0, x1, y1, clWhite);
    P.Fill(x0, y0, x1 - 1, y0, P.Colors().Shadow);
    P.Fill(x0, y0, x0, y1 - 1, P.Colors().Shadow);
    P.Fill(x0 + 1, y0 + 1, x1 - 2, y0 + 1, clBlack);
    P.Fill(x0 + 1, y0 + 1, x0 + 1, y1 - 2, clBlack);
    P.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, P.Colors().Face);
    P.Fill(x1 - 1, y0 + 1, x1 - 1, y1 - 1, P.Colors().Face);
    P.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, Inside);
    if (!Checked)
        return;
    constexpr double markLeft = 4, markTop = 4, markWidth = 7, markHeight = 3, turn = 2;
    P.Shade(
        [&](double x, double y) {
            const double c = x - markLeft;
            if (c < -0.5 || c >= markWidth - 0.5)
                return false;
            const double top = markTop + (c <= turn ? turn + c : 3 * turn - c);
            return y >= top - 0.5 && y < top + markHeight - 0.5;
        },
        clBlack);
}

// A round sunken frame of 12 by 12 cells from (1, 2): the upper left half of each ring dark, the
// lower right light; the dot is a disc at the middle of the face.
void Radio(Painter& P, TColor Inside, bool On) {
    constexpr double cx = 6.5, cy = 7.5, faceRadius = 4.0, innerRadius = 5.0, outerRadius = 5.8;
    constexpr double shadingDiagonal = 13; // x + y of the line between the dark and light halves
    const auto ring = [&](double lower, double upper, bool upperLeft) {
        return [=](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return d > lower && d <= upper && ((x + y <= shadingDiagonal) == upperLeft);
        };
    };
    P.Shade(ring(innerRadius, outerRadius, true), P.Colors().Shadow);
    P.Shade(ring(innerRadius, outerRadius, false), clWhite);
    P.Shade(ring(faceRadius, innerRadius, true), clBlack);
    P.Shade(ring(faceRadius, innerRadius, false), P.Colors().Face);
    P.Shade([&](double x, double y) { return std::hypot(x - cx, y - cy) <= faceRadius; }, Inside);
    if (!On)
        return;
    constexpr double dotRadius = 1.8;
    P.Shade([&](double x, double y) { return std::hypot(x - cx, y - cy) <= dotRadius; }, clBlack);
}

// A raised button of 15 by 12 cells: light top and left, black and shadow bottom and right. A
// white button's light edge is the face colour, a button in the face colour's is white.
void Button(Painter& P, bool White) {
    const int x0 = 0, y0 = 2, x1 = 14, y1 = 13;
    const TColor light = White ? P.Colors().Face : clWhite;
    P.Fill(x0, y0, x1, y1, White ? clWhite : P.Colors().Face);
    P.Fill(x0, y0, x1, y0, light);
    P.Fill(x0, y0, x0, y1, light);
    P.Fill(x0, y1, x1, y1, clBlack);
    P.Fill(x1, y0, x1, y1, clBlack);
    P.Fill(x0 + 1, y1 - 1, x1 - 1, y1 - 1, P.Colors().Shadow);
    P.Fill(x1 - 1, y0 + 1, x1 - 1, y1 - 1, P.Colors().Shadow);
}

// An I-beam right of the glyph.
void TextCursor(Painter& P) {
    P.Fill(10, 5, 10, 10, clBlack);
    for (const auto& [x, y] : {std::pair{9, 4}, {11, 4}, {9, 11}, {11, 11}})
        P.Plot(x, y, clBlack);
}

void TextButton(Painter& P) {
    Button(P, true);
    P.Fill(3, 4, 7, 4, clBlack);
    P.Fill(5, 5, 5, 10, clBlack);
    TextCursor(P);
}

// The digit 1 with its flag and foot.
void NumberButton(Painter& P) {
    Button(P, true);
    P.Fill(5, 4, 5, 10, clBlack);
    P.Plot(4, 5, clBlack);
    P.Plot(3, 6, clBlack);
    P.Fill(3, 10, 7, 10, clBlack);
    TextCursor(P);
}

// A calendar page: a red heading over a grid of three by two days.
void DateButton(Painter& P) {
    Button(P, true);
    const int x0 = 3, y0 = 4, x1 = 11, y1 = 11;
    P.Fill(x0, y0, x1, y0 + 1, clRed);
    P.Fill(x0, y0 + 2, x1, y0 + 2, clBlack);
    P.Fill(x0, y1, x1, y1, clBlack);
    P.Fill(x0, y0 + 2, x0, y1, clBlack);
    P.Fill(x1, y0 + 2, x1, y1, clBlack);
    P.Fill(x0, 8, x1, 8, clBlack);
    P.Fill(5, y0 + 2, 5, y1, clBlack);
    P.Fill(8, y0 + 2, 8, y1, clBlack);
}

// A round clock face with hour marks, a black hour hand to three and a red minute hand to
// twelve.
void Clock(Painter& P) {
    constexpr double cx = 7.0, cy = 7.5, face = 5.2, rim = 6.3, shadow = 7.0, shadowSide = 4;
    const auto distance = [=](double x, double y) { return std::hypot(x - cx, y - cy); };
    P.Shade([&](double x, double y) { return distance(x, y) <= face; }, clWhite);
    P.Shade(
        [&](double x, double y) {
            const double d = distance(x, y);
            return d > face && d <= rim;
        },
        clBlack);
    P.Shade(
        [&](double x, double y) {
            const double d = distance(x, y);
            return d > rim && d <= shadow && (x - cx) + (y - cy) > shadowSide;
        },
        P.Colors().Shadow);
    for (const auto& [x, y] : {std::pair{7, 3}, {11, 8}, {7, 12}, {3, 8}})
        P.Plot(x, y, clBlack);
    P.Fill(7, 8, 9, 8, clBlack);
    P.Fill(7, 4, 7, 8, clRed);
}

// The shackle, then the body with its keyhole.
void PadlockButton(Painter& P) {
    Button(P, false);
    P.Fill(5, 4, 8, 4, clBlack);
    P.Fill(4, 5, 4, 6, clBlack);
    P.Fill(9, 5, 9, 6, clBlack);
    P.Fill(3, 7, 10, 11, clBlack);
    P.Fill(6, 8, 7, 9, P.Colors().Face);
    P.Fill(6, 10, 7, 10, P.Colors().Shadow);
}

} // namespace

void DrawCheckPicture(TCanvas* Canvas, Integer Index, Integer Side,
                      const TCheckPictureColors& Colors) {
    Painter p(Canvas, Side, Colors);
    Canvas->GetBrush()->SetColor(Colors.Transparent);
    Canvas->FillRect(TRect{0, 0, Side, Side});
    switch (Index) {
    case 1:
    case 2:
        CheckBox(p, clWhite, Index == 2);
        break;
    case 3:
    case 4:
        CheckBox(p, Colors.Face, Index == 4);
        break;
    case 5:
    case 6:
        Radio(p, clWhite, Index == 6);
        break;
    case 7:
    case 8:
        Radio(p, Colors.Face, Index == 8);
        break;
    case 9:
        TextButton(p);
        break;
    case 10:
        NumberButton(p);
        break;
    case 11:
        DateButton(p);
        break;
    case 12:
        Clock(p);
        break;
    case 13:
        PadlockButton(p);
        break;
    default:
        break; // image 0 is empty
    }
}
