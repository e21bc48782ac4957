#!/usr/bin/env python3
"""Probes the report wizard's pictures and the auto layout picture, saved as PNG files, at
the sizes and pixels they are drawn to: reads the files with a PNG decoder of its own (no
imaging library) and prints one line per fault; exits 1 when there is any.

    probe_pictures.py FOLDER

FOLDER holds the pictures by class name ("TppTabularLayoutBitmap.png", ...), the auto
layout variants ("autolayout-<variant>.png") and colours.txt, which names the button face
and button shadow colours of the palette the pictures were drawn with ("name r g b").
"""

import os
import struct
import sys
import zlib

BLACK, WHITE, SILVER, GREY = (0, 0, 0), (255, 255, 255), (192, 192, 192), (128, 128, 128)
YELLOW, TEAL, MAROON, NAVY = (255, 255, 0), (0, 128, 128), (128, 0, 0), (0, 0, 128)


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: PNG form %r not read here" % (path, header))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


class Probe:
    def __init__(self, folder):
        self.folder = folder
        self.faults = []
        self.colours = {}
        with open(os.path.join(folder, "colours.txt")) as f:
            for line in f:
                name, r, g, b = line.split()
                self.colours[name] = (int(r), int(g), int(b))
        self.face = self.colours["btnface"]
        self.shadow = self.colours["btnshadow"]

    def picture(self, name):
        w, h, rows = read_png(os.path.join(self.folder, name + ".png"))
        # Boxes reaching past the picture read white there.
        pad = [WHITE] * 256
        return w, h, [row + pad for row in rows] + [[WHITE] * (w + 256)] * 256

    def fault(self, text):
        self.faults.append(text)

    def size(self, name, width, height):
        w, h, _ = self.picture(name)
        if (w, h) != (width, height):
            self.fault("%s is %dx%d, not %dx%d" % (name, w, h, width, height))

    def pixels(self, name, expected):
        """expected: (x, y, colour, why) rows."""
        w, h, rows = self.picture(name)
        for x, y, colour, why in expected:
            if not (0 <= x < w and 0 <= y < h):
                self.fault("%s has no pixel (%d, %d): %s" % (name, x, y, why))
            elif rows[y][x] != colour:
                self.fault("%s (%d, %d) is %r, not %r: %s" % (name, x, y, rows[y][x], colour, why))

    def count(self, name, box, colour):
        _, _, rows = self.picture(name)
        x1, y1, x2, y2 = box
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1) if rows[y][x] == colour)

    def greyish(self, name, box, low, high):
        """Pixels of a grey between low and high, smoothed edges included."""
        _, _, rows = self.picture(name)
        x1, y1, x2, y2 = box
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                   if max(rows[y][x]) - min(rows[y][x]) < 8 and low <= rows[y][x][0] <= high)

    def dark(self, name, box):
        """Pixels of ink, smoothed text included."""
        _, _, rows = self.picture(name)
        x1, y1, x2, y2 = box
        return sum(1 for y in range(y1, y2 + 1) for x in range(x1, x2 + 1)
                   if max(rows[y][x]) < 100)


LAYOUTS = ["TppVerticalLayoutBitmap", "TppTabularLayoutBitmap", "TppSteppedLayoutBitmap",
           "TppBlockLayoutBitmap", "TppOutline1LayoutBitmap", "TppOutline2LayoutBitmap",
           "TppAlignLeft1LayoutBitmap", "TppAlignLeft2LayoutBitmap"]
STYLES = ["TppBoldStyleBitmap", "TppCasualStyleBitmap", "TppCompactStyleBitmap",
          "TppCorporateStyleBitmap", "TppFormalStyleBitmap", "TppSoftGrayStyleBitmap"]


def check_wizard_pictures(p):
    p.size("TppWizardFieldsBitmap", 170, 60)
    p.pixels("TppWizardFieldsBitmap", [(0, 0, p.face, "button face background"),
                                       (40, 30, YELLOW, "the database cylinder"),
                                       (16, 30, TEAL, "its teal shading"),
                                       (21, 30, GREY, "its grey shading")])
    if p.count("TppWizardFieldsBitmap", (100, 0, 169, 59), WHITE) < 500:
        p.fault("TppWizardFieldsBitmap: no white sheets on the right")
    p.size("TppGroupsPageBitmap", 239, 265)
    p.pixels("TppGroupsPageBitmap", [(5, 100, p.shadow, "button shadow background"),
                                     (100, 0, BLACK, "sunken frame, top"),
                                     (0, 100, BLACK, "sunken frame, left"),
                                     (100, 264, SILVER, "sunken frame, bottom"),
                                     (238, 100, SILVER, "sunken frame, right"),
                                     (100, 100, WHITE, "the page"),
                                     (7, 100, BLACK, "the page's frame"),
                                     (233, 150, BLACK, "the shadow block"),
                                     (220, 12, SILVER, "the folded corner")])
    for name in ["TppPageCornerBitmap"] + LAYOUTS + STYLES:
        p.size(name, 225, 201)
        p.pixels(name, [(10, 10, p.shadow, "button shadow around the page"),
                        (100, 14, BLACK, "black line along the top"),
                        (39, 60, BLACK, "black line along the left"),
                        (40, 15, WHITE, "the page from (40, 15)"),
                        (224, 200, WHITE, "the page to the bottom right corner")])
    for name in LAYOUTS:
        if p.greyish(name, (47, 24, 110, 36), 185, 245) < 15:
            p.fault("%s: no silver title near (49, 27)" % name)
        if p.dark(name, (45, 40, 224, 200)) < 100:
            p.fault("%s: no sample report" % name)
    for name in STYLES:
        p.pixels(name, [(9, 120, BLACK, "the magnifier's left edge"),
                        (189, 120, BLACK, "its right edge"),
                        (100, 85, BLACK, "its top edge"),
                        (100, 156, BLACK, "its bottom edge")])
        if p.count(name, (44, 18, 220, 18), SILVER) < 20:
            p.fault("%s: no dotted silver frame over the upper area" % name)
    bars = {"TppBoldStyleBitmap": BLACK, "TppCasualStyleBitmap": TEAL,
            "TppCorporateStyleBitmap": SILVER}
    for name, colour in bars.items():
        p.pixels(name, [(12, 89, colour, "bar start"), (153, 91, colour, "bar end, height 3")])
    for name in ("TppCompactStyleBitmap", "TppFormalStyleBitmap"):
        p.pixels(name, [(80, 92, BLACK, "a line at y 92 for a bar of height 0"),
                        (80, 90, WHITE, "no bar above it")])
    p.pixels("TppSoftGrayStyleBitmap", [(150, 93, SILVER, "the silver fill"),
                                        (152, 133, SILVER, "to (152, 133)"),
                                        (153, 89, WHITE, "no bar")])
    if p.count("TppSoftGrayStyleBitmap", (15, 95, 140, 133), WHITE) < 30:
        p.fault("TppSoftGrayStyleBitmap: no white title on the fill")
    if p.count("TppBoldStyleBitmap", (15, 95, 150, 140), MAROON) < 30:
        p.fault("TppBoldStyleBitmap: no maroon title")
    if p.count("TppCorporateStyleBitmap", (15, 95, 150, 140), NAVY) < 30:
        p.fault("TppCorporateStyleBitmap: no navy title")
    for name, (w, h), glyph in (("TppPortraitBitmap", (26, 32), (6, 10)),
                                ("TppLandscapeBitmap", (32, 26), (9, 7))):
        p.size(name, w, h)
        p.pixels(name, [(0, h // 2, BLACK, "the sheet's outline"),
                        (2, h - 3, WHITE, "the white sheet"),
                        (w - 2, 1, SILVER, "silver background beside the fold")])
        x, y = glyph
        if p.greyish(name, (x, y, x + 10, y + 12), 100, 170) < 10:
            p.fault("%s: no grey glyph at (%d, %d)" % (name, x, y))
        if p.greyish(name, (1, 1, x - 1, y - 1), 100, 170):
            p.fault("%s: grey above and left of the glyph's offset" % name)


def check_auto_layout(p):
    both = "autolayout-tabular-both-grids"
    p.size(both, 210, 145)
    # Frame, shadow and page at C = 70.
    p.pixels(both, [(0, 0, WHITE, "white background"),
                    (5, 40, BLACK, "the page's frame, left"), (158, 40, BLACK, "frame, right"),
                    (80, 6, BLACK, "frame, top"), (80, 76, BLACK, "frame, bottom"),
                    (80, 40, WHITE, "the page inside"),
                    (160, 40, BLACK, "the shadow on the right"),
                    (80, 79, BLACK, "the shadow below, to C + 9")])
    # Grid lines meet at y 104; vertical lines at x 37, 84, 125, 160.
    for x in (37, 84, 125, 160):
        p.pixels(both, [(x, 99, SILVER, "label grid line at x %d" % x),
                        (x, 120, SILVER, "field grid line at x %d" % x)])
    p.pixels(both, [(100, 93, SILVER, "label grid top"), (100, 104, SILVER, "grids meet at 104"),
                    (100, 137, SILVER, "field grid bottom")])
    # The dotted marked area: some, not all, of its top edge is silver.
    dots = p.count("autolayout-tabular-labels-only", (35, 91, 82, 91), SILVER)
    if not 5 <= dots <= 45:
        p.fault("the marked area's top edge has %d silver pixels: not dotted" % dots)
    vertical = "autolayout-vertical-both-grids"
    p.pixels(vertical, [(86, 120, SILVER, "field grid from x 86"),
                        (145, 120, SILVER, "field grid to x 145"),
                        (36, 120, SILVER, "label grid from x 36"),
                        (110, 115, SILVER, "a grid row at y 115")])
    if p.dark(vertical, (88, 94, 140, 102)) < 5:
        p.fault("vertical: the first field's text is not at x 90")
    # With fields only the page is C = 35 high and the area moves.
    fields = "autolayout-tabular-fields-only"
    p.pixels(fields, [(80, 41, BLACK, "the smaller page's bottom frame at C + 6"),
                      (80, 60, WHITE, "nothing below the smaller page's shadow")])
    if p.count(fields, (34, 103, 83, 103), SILVER) < 5:
        p.fault("fields only: the marked area does not start at y 103")
    vfields = "autolayout-vertical-fields-only"
    if p.count(vfields, (84, 91, 134, 91), SILVER) < 5:
        p.fault("vertical fields only: the marked area does not start at x 84")
    white = "autolayout-white-label-font"
    if p.count(white, (14, 14, 80, 25), BLACK) < 60:
        p.fault("a white label font is not drawn on a black box")


def main():
    p = Probe(sys.argv[1])
    check_wizard_pictures(p)
    check_auto_layout(p)
    for fault in p.faults:
        print(fault)
    print("%d faults" % len(p.faults))
    return 1 if p.faults else 0


if __name__ == "__main__":
    sys.exit(main())
