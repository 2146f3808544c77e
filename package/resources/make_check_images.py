#!/usr/bin/env python3
"""Draws the check image strip CHK_NODE_IMG.bmp: 14 pictures of 16 by 16 pixels side by side,
as a 16-colour Windows bitmap with the standard 16-colour palette.

Olive (entry 3) fills every transparent pixel, grey (entry 7) draws shadows and silver (entry 8)
button faces; the library replaces those two with the desktop's colours when it loads the strip,
so they must stay at those palette entries.

Run: python3 make_check_images.py [output.bmp]
"""
import sys

from bitmap16 import BLACK, GREY, OLIVE, RED, SILVER, WHITE, bmp16, fill

SIZE = 16
COUNT = 14


def blank():
    return [[OLIVE] * SIZE for _ in range(SIZE)]


def plot(img, points, c, dx=0, dy=0):
    for x, y in points:
        img[y + dy][x + dx] = c


def check_box(face, checked):
    # A sunken 13 by 13 square: grey and white outside, black and silver inside.
    img = blank()
    x0, y0, x1, y1 = 1, 1, 13, 13
    fill(img, x0, y0, x1, y1, WHITE)
    fill(img, x0, y0, x1 - 1, y0, GREY)
    fill(img, x0, y0, x0, y1 - 1, GREY)
    fill(img, x0 + 1, y0 + 1, x1 - 2, y0 + 1, BLACK)
    fill(img, x0 + 1, y0 + 1, x0 + 1, y1 - 2, BLACK)
    fill(img, x0 + 1, y1 - 1, x1 - 1, y1 - 1, SILVER)
    fill(img, x1 - 1, y0 + 1, x1 - 1, y1 - 1, SILVER)
    fill(img, x0 + 2, y0 + 2, x1 - 2, y1 - 2, face)
    if checked:
        mark = [(6, 0), (5, 1), (6, 1), (0, 2), (4, 2), (5, 2), (6, 2),
                (0, 3), (1, 3), (3, 3), (4, 3), (5, 3), (0, 4), (1, 4), (2, 4), (3, 4),
                (4, 4), (1, 5), (2, 5), (3, 5), (2, 6)]
        plot(img, mark, BLACK, 4, 4)
    return img


def distance(x, y, cx, cy):
    return ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5


# The round frame of a radio button, 12 by 12: o is the outer ring, i the inner ring, f the face.
RADIO = [
    "....oooo....",
    "..ooiiiioo..",
    ".oiiffffiio.",
    ".oiffffffio.",
    "oiffffffffio",
    "oiffffffffio",
    "oiffffffffio",
    "oiffffffffio",
    ".oiffffffio.",
    ".oiiffffiio.",
    "..ooiiiioo..",
    "....oooo....",
]


def radio(face, on):
    # Shaded like the check box: the upper left half of each ring dark, the lower right light.
    img = blank()
    for y, line in enumerate(RADIO):
        for x, kind in enumerate(line):
            upper_left = x + y <= 10
            colour = {
                "o": GREY if upper_left else WHITE,
                "i": BLACK if upper_left else SILVER,
                "f": face,
            }.get(kind)
            if colour is not None:
                img[y + 2][x + 1] = colour
    if on:
        fill(img, 5, 7, 8, 8, BLACK)
        fill(img, 6, 6, 7, 9, BLACK)
    return img


def button(face):
    # A raised button of 14 by 12 pixels: light top and left, black and grey bottom and right.
    img = blank()
    x0, y0, x1, y1 = 0, 2, 14, 13
    fill(img, x0, y0, x1, y1, face)
    fill(img, x0, y0, x1, y0, SILVER if face == WHITE else WHITE)
    fill(img, x0, y0, x0, y1, SILVER if face == WHITE else WHITE)
    fill(img, x0, y1, x1, y1, BLACK)
    fill(img, x1, y0, x1, y1, BLACK)
    fill(img, x0 + 1, y1 - 1, x1 - 1, y1 - 1, GREY)
    fill(img, x1 - 1, y0 + 1, x1 - 1, y1 - 1, GREY)
    return img


def text_cursor(img):
    # An I-beam right of the glyph.
    fill(img, 10, 5, 10, 10, BLACK)
    plot(img, [(9, 4), (11, 4), (9, 11), (11, 11)], BLACK)


def text_button():
    img = button(WHITE)
    fill(img, 3, 4, 7, 4, BLACK)
    fill(img, 5, 5, 5, 10, BLACK)
    text_cursor(img)
    return img


def number_button():
    img = button(WHITE)
    # The digit 1 with its flag and foot.
    fill(img, 5, 4, 5, 10, BLACK)
    plot(img, [(4, 5), (3, 6)], BLACK)
    fill(img, 3, 10, 7, 10, BLACK)
    text_cursor(img)
    return img


def date_button():
    img = button(WHITE)
    # A calendar page: a red heading over a grid of three by two days.
    x0, y0, x1, y1 = 3, 4, 11, 11
    fill(img, x0, y0, x1, y0 + 1, RED)
    fill(img, x0, y0 + 2, x1, y0 + 2, BLACK)
    fill(img, x0, y1, x1, y1, BLACK)
    fill(img, x0, y0 + 2, x0, y1, BLACK)
    fill(img, x1, y0 + 2, x1, y1, BLACK)
    fill(img, x0, 8, x1, 8, BLACK)
    fill(img, 5 + x0 - 3 + 0, y0 + 2, 5 + x0 - 3 + 0, y1, BLACK)
    fill(img, 8, y0 + 2, 8, y1, BLACK)
    return img


def clock():
    img = blank()
    cx, cy = 7.0, 7.5
    for y in range(SIZE):
        for x in range(SIZE):
            d = distance(x, y, cx, cy)
            if d <= 5.2:
                img[y][x] = WHITE
            elif d <= 6.3:
                img[y][x] = BLACK
            elif d <= 7.0 and (x - cx) + (y - cy) > 4:
                img[y][x] = GREY
    # The hour marks at twelve, three, six and nine.
    plot(img, [(7, 3), (11, 8), (7, 12), (3, 8)], BLACK)
    # A black hour hand to three, a red minute hand to twelve.
    fill(img, 7, 8, 9, 8, BLACK)
    fill(img, 7, 4, 7, 8, RED)
    return img


def padlock_button():
    img = button(SILVER)
    # The shackle, then the body with its keyhole.
    fill(img, 5, 4, 8, 4, BLACK)
    fill(img, 4, 5, 4, 6, BLACK)
    fill(img, 9, 5, 9, 6, BLACK)
    fill(img, 3, 7, 10, 11, BLACK)
    fill(img, 6, 8, 7, 9, SILVER)
    fill(img, 6, 10, 7, 10, GREY)
    return img


def pictures():
    return [
        blank(),
        check_box(WHITE, False), check_box(WHITE, True),
        check_box(SILVER, False), check_box(SILVER, True),
        radio(WHITE, False), radio(WHITE, True),
        radio(SILVER, False), radio(SILVER, True),
        text_button(), number_button(), date_button(), clock(), padlock_button(),
    ]


def main():
    images = pictures()
    assert len(images) == COUNT
    out = sys.argv[1] if len(sys.argv) > 1 else "CHK_NODE_IMG.bmp"
    with open(out, "wb") as f:
        f.write(bmp16(images))


if __name__ == "__main__":
    main()
