#!/usr/bin/python3
"""Draws the designer host's bitmaps into res/: the eighteen 26 by 26 tool pictures (300-317, 16
colours), the fifteen 8 by 8 fill patterns (401-415, monochrome) and the eight 48 by 24 arrange
pictures (65-72, monochrome). Run it again after changing a picture; the files are committed."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "res")
# The 16 standard colours in the order of a 4-bit DIB palette.
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
           (0, 255, 255), (255, 255, 255)]
BLACK, DARK_BLUE, GRAY, LIGHT, WHITE, BLUE, RED, YELLOW = 0, 4, 8, 7, 15, 12, 9, 11


def write_bmp(name, width, height, bits, rows):
    """rows[y][x] are palette indexes, top row first."""
    colours = PALETTE if bits == 4 else [(0, 0, 0), (255, 255, 255)]
    stride = ((width * bits + 31) // 32) * 4
    data = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, value in enumerate(row):
            if bits == 4:
                line[x // 2] |= (value & 15) << (4 if x % 2 == 0 else 0)
            elif value:
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 0, 0, len(colours), 0)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(header + info + table + data)


class Canvas:
    def __init__(self, width, height, background):
        self.w, self.h = width, height
        self.p = [[background] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.dot(x, y, c)
                elif fill is not None:
                    self.dot(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def ellipse(self, cx, cy, rx, ry, c, fill=None):
        for y in range(self.h):
            for x in range(self.w):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                if fill is not None and d < 0.8:
                    self.dot(x, y, fill)
                if 0.8 <= d <= 1.15:
                    self.dot(x, y, c)


def tool(draw):
    c = Canvas(26, 26, LIGHT)
    c.rect(0, 0, 25, 25, GRAY)
    c.line(1, 1, 24, 1, WHITE)
    c.line(1, 1, 1, 24, WHITE)
    draw(c)
    return c.p


def arrow(c):
    for y in range(5, 19):
        for x in range(8, 8 + (y - 5) // 2 + 1):
            c.dot(x, y, BLACK)
    c.line(11, 15, 15, 21, BLACK)
    c.line(12, 15, 16, 21, BLACK)


def lines_in(c, x0, y0, x1, y1, step=3):
    for y in range(y0, y1 + 1, step):
        c.line(x0, y, x1, y, DARK_BLUE)


TOOLS = [
    arrow,                                                               # 300 selection
    lambda c: c.rect(5, 7, 20, 18, BLACK, WHITE),                        # 301 rectangle
    lambda c: (c.rect(5, 7, 20, 18, BLACK, WHITE), [c.dot(x, y, LIGHT) for x, y in ((5, 7), (20, 7), (5, 18), (20, 18))]),
    lambda c: c.ellipse(12.5, 12.5, 8, 6, BLACK, WHITE),                 # 303 ellipse
    lambda c: c.line(5, 20, 20, 5, BLACK),                               # 304 line
    lambda c: (c.rect(4, 5, 21, 20, BLACK, WHITE), c.line(6, 17, 11, 10, GRAY), c.line(11, 10, 19, 18, GRAY),
               c.ellipse(17, 9, 2, 2, YELLOW, YELLOW)),                  # 305 picture/text box
    lambda c: (c.rect(3, 5, 22, 20, BLACK, WHITE), [c.line(3, y, 22, y, GRAY) for y in (10, 15)],
               [c.line(x, 5, x, 20, GRAY) for x in (9, 16)]),            # 306 table
    lambda c: (c.rect(3, 10, 22, 16, BLACK, WHITE), c.line(6, 11, 6, 15, BLACK)),  # 307 input box
    lambda c: (c.rect(4, 4, 21, 21, BLACK, WHITE), lines_in(c, 6, 7, 19, 19)),     # 308 edit box
    lambda c: (c.rect(3, 4, 22, 21, BLACK, WHITE), c.rect(17, 4, 22, 21, BLACK, LIGHT), lines_in(c, 5, 7, 15, 19)),
    lambda c: (c.rect(3, 9, 22, 16, BLACK, WHITE), c.rect(17, 9, 22, 16, BLACK, LIGHT),
               c.line(18, 12, 21, 12, BLACK), c.line(19, 13, 20, 13, BLACK)),  # 310 combo box
    lambda c: (c.rect(3, 8, 22, 17, BLACK, LIGHT), c.line(4, 9, 21, 9, WHITE), c.line(4, 9, 4, 16, WHITE),
               c.line(5, 16, 21, 16, GRAY), c.line(21, 10, 21, 16, GRAY)),  # 311 button
    lambda c: (c.line(3, 12, 9, 12, BLACK), c.rect(11, 9, 22, 16, BLACK, WHITE)),  # 312 data field
    lambda c: (c.rect(3, 4, 22, 21, BLACK, WHITE), c.rect(3, 4, 22, 8, BLACK, LIGHT), c.rect(3, 4, 7, 21, BLACK, LIGHT),
               [c.line(x, 4, x, 21, GRAY) for x in (12, 17)], [c.line(3, y, 22, y, GRAY) for y in (13, 17)]),
    lambda c: (c.rect(10, 3, 15, 22, BLACK, LIGHT), c.rect(10, 10, 15, 14, BLACK, GRAY)),  # 314 scroll bar
    lambda c: (c.rect(3, 4, 22, 21, BLACK, WHITE), [c.rect(5, y, 8, y + 3, BLACK) for y in (6, 11, 16)],
               [c.line(10, y + 1, 19, y + 1, DARK_BLUE) for y in (6, 11, 16)]),  # 315 option list
    lambda c: (c.ellipse(12.5, 12.5, 7, 7, BLACK, BLUE), c.ellipse(12.5, 12.5, 2.5, 2.5, WHITE, WHITE)),  # 316 custom
    lambda c: [c.dot(x, y, BLACK) for x in range(4, 22) for y in (6, 19) if x % 2 == 0]
              + [c.dot(x, y, BLACK) for y in range(6, 20) for x in (4, 21) if y % 2 == 0],  # 317 group select
]

PATTERNS = [  # 8 rows of 8 bits each (1 = drawn in the menu text colour)
    [0xFF, 0, 0, 0, 0xFF, 0, 0, 0],                     # horizontal lines
    [0x88] * 8,                                          # vertical lines
    [0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01],   # falling diagonal
    [0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80],   # rising diagonal
    [0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88],   # cross
    [0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81],   # diagonal cross
    [0xAA, 0x55] * 4,                                    # checker
    [0x88, 0, 0x22, 0, 0x88, 0, 0x22, 0],               # sparse dots
    [0xCC, 0xCC, 0x33, 0x33] * 2,                       # blocks
    [0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F],   # big checker
    [0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0],               # thick lines
    [0xCC] * 8,                                          # thick columns
    [0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88],   # dense diagonal
    [0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0],      # diamonds
    [0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08],   # bricks
]

ARRANGE = ["left", "right", "top", "bottom", "centre across", "centre down", "space across", "space down"]


def pattern_rows(bits):
    return [[0 if (value >> (7 - x)) & 1 else 1 for x in range(8)] for value in bits]


def arrange(kind):
    c = Canvas(48, 24, 1)
    boxes = [(8, 3, 30, 8), (8, 10, 22, 14), (8, 16, 38, 21)]
    if kind == "right":
        boxes = [(18, 3, 40, 8), (26, 10, 40, 14), (10, 16, 40, 21)]
    elif kind in ("top", "bottom", "centre down", "space across"):
        base = [(4, 4, 12, 20), (18, 4, 26, 12), (32, 4, 40, 16)]
        if kind == "bottom":
            base = [(4, 4, 12, 20), (18, 12, 26, 20), (32, 8, 40, 20)]
        if kind == "centre down":
            base = [(4, 4, 12, 20), (18, 8, 26, 16), (32, 6, 40, 18)]
        if kind == "space across":
            base = [(4, 6, 10, 18), (19, 6, 25, 18), (34, 6, 40, 18)]
        boxes = base
    elif kind == "centre across":
        boxes = [(10, 3, 36, 8), (16, 10, 30, 14), (6, 16, 40, 21)]
    elif kind == "space down":
        boxes = [(12, 2, 36, 6), (12, 10, 36, 14), (12, 18, 36, 22)]
    for x0, y0, x1, y1 in boxes:
        c.rect(x0, y0, x1, y1, 0)
    return c.p


def main():
    os.makedirs(HERE, exist_ok=True)
    for k, draw in enumerate(TOOLS):
        write_bmp("tool_%d.bmp" % (300 + k), 26, 26, 4, tool(draw))
    for k, bits in enumerate(PATTERNS):
        write_bmp("pattern_%d.bmp" % (401 + k), 8, 8, 1, pattern_rows(bits))
    for k, kind in enumerate(ARRANGE):
        write_bmp("arrange_%d.bmp" % (65 + k), 48, 24, 1, arrange(kind))


if __name__ == "__main__":
    main()
