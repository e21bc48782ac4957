#!/usr/bin/env python3
"""Checks reports the wizard built against the placement rules, read from the saved files
with a stream reader that shares no code with the program.

    check_wizard_layout.py MANIFEST

Each manifest line: file layout style adjust band-width-px group-fields (comma separated, in
priority order). Fields are named F000, F001, ... in selection order. Geometry is compared in
screen pixels (96 per inch) with 1 pixel of slack for the conversion to thousandths of a
millimetre; only relations are checked (order, no overlap, rows 3 px apart, gaps of 5 px),
never values that depend on font metrics.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "underx"))
import componentstream  # noqa: E402

VERTICAL, TABULAR, STEPPED, BLOCK, OUTLINE1, OUTLINE2, ALIGNLEFT1, ALIGNLEFT2 = range(8)
GROUPED = {STEPPED, OUTLINE1, OUTLINE2, ALIGNLEFT1, ALIGNLEFT2}
STEPPED_LAYOUTS = {STEPPED, OUTLINE1, OUTLINE2}
DATA = {"TppDBText", "TppDBMemo", "TppDBImage"}
SLACK = 1


def px(thousandths):
    return round((thousandths or 0) * 96 / 25400)


class Box:
    def __init__(self, obj):
        p = obj["props"]
        self.cls = obj["class"]
        self.name = obj["name"]
        self.left = px(p.get("mmLeft"))
        self.top = px(p.get("mmTop"))
        self.width = px(p.get("mmWidth"))
        self.height = px(p.get("mmHeight"))
        self.field = p.get("DataField")
        self.caption = p.get("Caption")
        self.alignment = p.get("Alignment", "taLeftJustify")

    @property
    def right(self):
        return self.left + self.width

    @property
    def bottom(self):
        return self.top + self.height


def near(a, b):
    return abs(a - b) <= SLACK


def overlap(a, b):
    return (a.left < b.right - SLACK and b.left < a.right - SLACK and
            a.top < b.bottom - SLACK and b.top < a.bottom - SLACK)


def bands_of(report):
    bands = []
    for obj in componentstream.walk(report):
        if obj["class"].endswith("Band"):
            bands.append((obj["class"], px(obj["props"].get("mmHeight")),
                          [Box(c) for c in obj["children"]]))
    return bands


def check(path, layout, adjust, band_width, groups, field_count=200):
    faults = []
    with open(path, "rb") as f:
        report = componentstream.read_template(f.read())[0]
    bands = bands_of(report)

    def fault(text):
        faults.append("%s: %s" % (os.path.basename(path), text))

    # Every band ends 5 px below its lowest component, or closes when it has none.
    for cls, height, boxes in bands:
        content = [b for b in boxes if b.cls not in ("TppLine", "TppShape")]
        want = max(b.bottom for b in content) + 5 if content else 0
        if not near(height, want):
            fault("%s is %d px high, its components want %d" % (cls, height, want))
        printed = [b for b in content if b.cls in DATA or b.cls == "TppLabel"]
        for i, a in enumerate(printed):
            for b in printed[i + 1:]:
                if overlap(a, b):
                    fault("%s: %s overlaps %s" % (cls, a.name, b.name))

    detail = [b for cls, _, boxes in bands if cls == "TppDetailBand" for b in boxes]
    labels = {b.caption: b for _, _, boxes in bands for b in boxes if b.cls == "TppLabel"}
    headers = [boxes for cls, _, boxes in bands if cls == "TppGroupHeaderBand"]
    grouped = layout in GROUPED
    columns = [b for b in detail if b.cls in DATA]

    # The order: group fields of a simple layout first, by priority, then selection order.
    fields = ["F%03d" % i for i in range(field_count)]
    if grouped:
        want_order = [f for f in fields if f not in groups]
    else:
        want_order = groups + [f for f in fields if f not in groups]
    reading = [b.field for b in sorted(columns, key=lambda b: (b.top, b.left))]
    if reading != want_order:
        fault("columns read %s..., not %s..." % (reading[:6], want_order[:6]))

    start_x = 5
    if grouped:
        if len(headers) != len(groups):
            fault("%d group headers for %d groups" % (len(headers), len(groups)))
        for i, boxes in enumerate(headers):
            data = [b for b in boxes if b.cls in DATA]
            if [b.field for b in data] != [groups[i]]:
                fault("group header %d holds %s" % (i, [b.field for b in data]))
                continue
            left = 20 * i + 5 if layout in STEPPED_LAYOUTS else 5
            if data[0].left != left or data[0].top != 2:
                fault("group field %s at (%d, %d), not (%d, 2)" %
                      (groups[i], data[0].left, data[0].top, left))
            start_x = left

    by_field = {b.field: b for b in columns}
    if layout == VERTICAL:
        label_width = max(labels["Field %d" % int(f[1:])].width for f in want_order)
        y = 10
        for f in want_order:
            c, lab = by_field[f], labels["Field %d" % int(f[1:])]
            if not (near(c.left, label_width + 10) and near(c.top, y) and lab.left == 5 and
                    near(lab.top, y)):
                fault("%s at (%d, %d) with label at (%d, %d); want y %d" %
                      (f, c.left, c.top, lab.left, lab.top, y))
            y = c.bottom + 5
        return faults

    # Rows: the first at 2, each 3 px below everything above it; columns 5 px apart.
    rows = []
    for f in want_order:
        c = by_field[f]
        if rows and near(c.top, rows[-1][0].top):
            rows[-1].append(c)
        else:
            rows.append([c])
    lowest = 0
    label_bottom = None
    for r, row in enumerate(rows):
        want_top = 2 if r == 0 else lowest + 3
        if not near(row[0].top, want_top):
            fault("row %d at top %d, not %d" % (r, row[0].top, want_top))
        row_labels = [labels["Field %d" % int(c.field[1:])] for c in row]
        if label_bottom is not None and row_labels[0].top < label_bottom + 3 - SLACK:
            fault("label row %d at %d runs into the row above (bottom %d)" %
                  (r, row_labels[0].top, label_bottom))
        x = start_x
        for c, lab in zip(row, row_labels):
            if not near(lab.left, x) or (c.alignment != "taRightJustify" and not near(c.left, x)):
                fault("%s at %d (label %d), not %d" % (c.field, c.left, lab.left, x))
            if lab.top != row_labels[0].top:
                fault("label of %s off its row" % c.field)
            if lab.alignment != c.alignment:
                fault("label of %s aligned %s" % (c.field, lab.alignment))
            if adjust and c.width != lab.width:
                fault("adjusted %s and its label differ in width" % c.field)
            if c.width < 5:
                fault("%s is %d px wide" % (c.field, c.width))
            if c is not row[0] and max(c.right, lab.right) > band_width + SLACK:
                fault("%s ends at %d past the band's %d" % (c.field, c.right, band_width))
            x = max(c.right, lab.right) + 5
        lowest = max([lowest] + [c.bottom for c in row])
        label_bottom = max(lab.bottom for lab in row_labels)

    if layout == BLOCK:
        shapes = [b for b in detail if b.cls == "TppShape"]
        for c in columns:
            if not any(s.left <= c.left and s.right >= c.right and near(s.top, c.top - 2) and
                       near(s.height, c.height + 4) for s in shapes):
                fault("no box around %s" % c.field)
    return faults


def main():
    manifest = sys.argv[1]
    folder = os.path.dirname(manifest)
    faults = []
    count = 0
    with open(manifest) as f:
        for line in f:
            name, layout, _style, adjust, width, groups = line.split()
            faults += check(os.path.join(folder, name), int(layout), adjust == "1", int(width),
                            groups.split(","))
            count += 1
    for text in faults[:60]:
        print(text)
    print("%d builds checked, %d faults" % (count, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
