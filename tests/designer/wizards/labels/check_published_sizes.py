#!/usr/bin/env python3
"""Checks our label data file against the stock makers' published sheets.

    check_published_sizes.py LABEL_TABLES [TEMPLATES_DIR]

TEMPLATES_DIR (default: $RL_LABEL_TEMPLATES, then Debian's glabels-data folder) holds the
published templates. Written apart from scripts/make-label-tables.py: it lays out every
label of a sheet from our entry as the report prints it (column lefts, rows of label height
plus bottom offset from the top margin, as many rows as the page holds with the offset
below each) and from the
template (x0 + i dx, y0 + j dy), and wants every label corner, the label size and the paper
within 1 mm. Exits 77 (skipped) without templates.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

MM = 25.4
TOLERANCE = 1.0  # mm
PAPER_MM = {"US-Letter": (215.9, 279.4), "A4": (210.0, 297.0)}


def to_mm(text):
    m = re.fullmatch(r"([-+0-9.eE]+)(in|mm|pt|cm)?", text.strip())
    factor = {"in": MM, "mm": 1.0, "pt": MM / 72, "cm": 10.0, None: MM / 72}[m.group(2)]
    return float(m.group(1)) * factor


def published(folder):
    sheets, alias = {}, {}
    for name in os.listdir(folder):
        if not name.endswith("-templates.xml"):
            continue
        for t in ET.parse(os.path.join(folder, name)).getroot().iter("Template"):
            if t.get("brand") not in ("Avery", "Zweckform"):
                continue
            if t.get("equiv"):
                alias.setdefault(t.get("part"), t.get("equiv"))
            else:
                sheets.setdefault(t.get("part"), t)
    return lambda part: sheets.get(part) or sheets.get(alias.get(part, ""))


def codes(product):
    code = product.strip().split(" - ")[0]
    yield code
    if re.fullmatch(r"\d+-[FS]", code):
        yield code[:-1] + ("Face" if code.endswith("F") else "Spine")
    if re.fullmatch(r"J8\d{3}", code):
        yield "L7" + code[2:]
    if re.fullmatch(r"L7\d{3}", code):
        yield "J8" + code[2:]


def corners_of_entry(pieces, rows):
    v = [float(p) * MM for p in pieces[2:10]]
    w, h, pw, ph, top, bottom, left, _right = v
    offset = float(pieces[11]) * MM
    n = int(pieces[13])
    lefts = [float(p) * MM for p in pieces[14:14 + n]] or [left]
    # The report keeps lengths in whole thousandths of a millimetre.
    t = [round(x * 1000) for x in (ph, top, bottom, offset, h)]
    # A row starts only where the label and the offset below it both fit.
    fit = (t[0] - t[1] - t[2]) // (t[4] + t[3])
    return [(x, top + j * (h + offset)) for x in lefts for j in range(rows)], (w, h), (pw, ph), fit


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    folder = sys.argv[2] if len(sys.argv) > 2 else os.environ.get(
        "RL_LABEL_TEMPLATES", "/usr/share/libglabels-3.0/templates")
    if not os.path.isdir(folder):
        print("no published templates in %s: skipped" % folder)
        return 77
    find = published(folder)
    failures, checked, unpublished = [], 0, []
    for number, line in enumerate(open(sys.argv[1], encoding="utf-8"), 1):
        line = line.rstrip("\r\n")
        if not line or line.startswith("#") or line.startswith("["):
            continue
        pieces = line.split(",")
        t = next((find(c) for c in codes(pieces[1]) if find(c) is not None), None)
        if t is None:
            unpublished.append(pieces[1])
            continue
        shape = next(e for e in t if e.tag.startswith("Label-"))
        lay = shape.find("Layout")
        if shape.get("radius"):
            w = h = 2 * to_mm(shape.get("radius"))
        else:
            w, h = to_mm(shape.get("width")), to_mm(shape.get("height"))
        nx, ny = int(lay.get("nx")), int(lay.get("ny"))
        x0, y0 = to_mm(lay.get("x0")), to_mm(lay.get("y0"))
        dx, dy = to_mm(lay.get("dx") or "0"), to_mm(lay.get("dy") or "0")
        ours, size, paper, fit = corners_of_entry(pieces, ny)
        theirs = [(x0 + i * dx, y0 + j * dy) for i in range(nx) for j in range(ny)]
        where = "line %d (%s)" % (number, pieces[1])
        if len(ours) != len(theirs):
            failures.append("%s: %d labels, published %d" % (where, len(ours), len(theirs)))
            continue
        if fit < ny:
            failures.append("%s: the page holds %d rows, published %d" % (where, fit, ny))
        for (a, b), (c, d) in zip(ours, theirs):
            if abs(a - c) > TOLERANCE or abs(b - d) > TOLERANCE:
                failures.append("%s: a label at %.2f,%.2f mm, published %.2f,%.2f" %
                                (where, a, b, c, d))
                break
        expected_h = min(h, dy) if ny > 1 else h
        expected_w = min(w, dx) if nx > 1 else w
        if abs(size[0] - expected_w) > TOLERANCE or abs(size[1] - expected_h) > TOLERANCE:
            failures.append("%s: label %.2f x %.2f mm, published %.2f x %.2f" %
                            (where, size[0], size[1], expected_w, expected_h))
        want = PAPER_MM.get(t.get("size"))
        if want and (abs(paper[0] - want[0]) > TOLERANCE or abs(paper[1] - want[1]) > TOLERANCE):
            failures.append("%s: paper %.1f x %.1f mm, published %s" % (where, paper[0], paper[1],
                                                                        t.get("size")))
        checked += 1
    print("%d entries agree with their published sheet within %.0f mm; %d have none: %s" %
          (checked - len({f.split(":")[0] for f in failures}), TOLERANCE, len(unpublished),
           ", ".join(unpublished)))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
