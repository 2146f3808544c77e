#!/usr/bin/env python3
"""Draws the palette bitmap TMKTREEVIEW.bmp: the component's picture on the form designer's palette
and in the about box, 24 by 24 pixels, as a 16-colour Windows bitmap with the standard 16-colour
palette.

The picture is a small tree view: a white field in a sunken frame, an expanded parent with its
button, and two children joined by dotted lines, one with a ticked check box, each with a text
bar. Olive (entry 3) fills the background; a palette takes the bottom-left pixel's colour as
transparent, so that pixel must stay olive.

Run: python3 make_palette_bitmap.py [output.bmp]
"""
import sys

from bitmap16 import BLACK, GREEN, GREY, NAVY, OLIVE, SILVER, WHITE, bmp16, fill

SIZE = 24


def dotted(img, x0, y0, x1, y1):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if (x + y) % 2 == 0:
                img[y][x] = GREY


def draw():
    img = [[OLIVE] * SIZE for _ in range(SIZE)]
    # The control: a sunken frame around a white field.
    fill(img, 1, 1, 22, 22, WHITE)
    fill(img, 1, 1, 22, 1, GREY)
    fill(img, 1, 1, 1, 22, GREY)
    fill(img, 2, 2, 21, 2, BLACK)
    fill(img, 2, 2, 2, 21, BLACK)
    fill(img, 1, 22, 22, 22, WHITE)
    fill(img, 22, 1, 22, 22, WHITE)
    fill(img, 2, 21, 21, 21, SILVER)
    fill(img, 21, 2, 21, 21, SILVER)
    # The parent: a button with a minus sign and a text bar.
    fill(img, 4, 4, 8, 8, GREY)
    fill(img, 5, 5, 7, 7, WHITE)
    img[6][5] = img[6][6] = img[6][7] = BLACK
    fill(img, 10, 5, 19, 7, NAVY)
    # The lines down to the children.
    dotted(img, 6, 9, 6, 17)
    dotted(img, 7, 11, 9, 11)
    dotted(img, 7, 17, 9, 17)
    # The children: check boxes (the first one ticked) and text bars.
    for top, ticked in ((9, True), (15, False)):
        fill(img, 10, top, 14, top + 4, BLACK)
        fill(img, 11, top + 1, 13, top + 3, WHITE)
        if ticked:
            img[top + 2][11] = img[top + 3][12] = img[top + 1][13] = img[top + 2][13] = GREEN
        fill(img, 16, top + 1, 20, top + 3, NAVY if ticked else GREY)
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "TMKTREEVIEW.bmp"
    with open(out, "wb") as f:
        f.write(bmp16([draw()]))


if __name__ == "__main__":
    main()
