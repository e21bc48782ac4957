#!/usr/bin/env python3
"""Checks an Align, Space or Size command of the designer against its own computation.

    check_arrange.py BEFORE AFTER COMMAND BAND_WIDTH BAND_HEIGHT NAME...

BEFORE and AFTER are the report saved before and after the command; COMMAND is "align N"
(0-9) or "size N" (0-3); the band's width and height are in screen pixels; NAME... are the
selected labels in selection order. The command is computed in screen pixels (96 per inch,
truncated) and compared in thousandths of a millimetre, within 1 (the program converts in
single precision).
Prints one line per difference and exits with 1 when there is any.
"""

import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "..", "app", "underx"))
import componentstream  # noqa: E402

MM_PER_PIXEL = Fraction(25400, 96)


def labels(path):
    with open(path, "rb") as f:
        roots = componentstream.read_template(f.read())
    found = {}
    for root in roots:
        for obj in componentstream.walk(root):
            if obj["class"] == "TppLabel":
                p = obj["props"]
                found[obj["name"]] = [p.get(k, 0) for k in ("mmLeft", "mmTop", "mmWidth", "mmHeight")]
    return found


def to_px(mm):
    return int(Fraction(mm) / MM_PER_PIXEL)  # truncated, as the designer shows it


def to_mm(px):
    return round(px * MM_PER_PIXEL)


def expected_pixels(kind, command, boxes, band_w, band_h):
    out = [list(b) for b in boxes]
    ref = boxes[0]
    if kind == "size":
        index = 2 if command < 2 else 3
        values = [b[index] for b in boxes]
        value = min(values) if command in (0, 2) else max(values)
        for b in out:
            b[index] = value
        return out
    if command in (6, 7):
        axis = 0 if command == 6 else 1
        order = sorted(range(len(boxes)), key=lambda i: boxes[i][axis])
        first, last = boxes[order[0]][axis], boxes[order[-1]][axis]
        step = int((last - first) / (len(boxes) - 1))
        for k, i in enumerate(order[1:-1], start=1):
            out[i][axis] = first + k * step
        return out
    if command in (8, 9):
        left = min(b[0] for b in boxes)
        top = min(b[1] for b in boxes)
        width = max(b[0] + b[2] for b in boxes) - left
        height = max(b[1] + b[3] for b in boxes) - top
        for b in out:
            if command == 8:
                b[0] += int((band_w - width) / 2) - left
            else:
                b[1] += int((band_h - height) / 2) - top
        return out

    def half(v):
        return int(v / 2)

    for b in out[1:]:
        if command == 0:
            b[0] = ref[0]
        elif command == 1:
            b[0] = ref[0] + half(ref[2]) - half(b[2])
        elif command == 2:
            b[0] = ref[0] + ref[2] - b[2]
        elif command == 3:
            b[1] = ref[1]
        elif command == 4:
            b[1] = ref[1] + half(ref[3]) - half(b[3])
        elif command == 5:
            b[1] = ref[1] + ref[3] - b[3]
    return out


def main():
    before_path, after_path, kind, command, band_w, band_h = sys.argv[1:7]
    names = sys.argv[7:]
    before, after = labels(before_path), labels(after_path)
    boxes = [[to_px(v) for v in before[n]] for n in names]
    want = expected_pixels(kind, int(command), boxes, int(band_w), int(band_h))
    faults = 0
    for name, box, old in zip(names, want, (before[n] for n in names)):
        got = after[name]
        for i, key in enumerate(("left", "top", "width", "height")):
            # What the command left alone keeps its exact stored length.
            want_mm = old[i] if box[i] == to_px(old[i]) else to_mm(box[i])
            if abs(got[i] - want_mm) > 1:
                print(f"{name} {key}: {got[i]}, expected {want_mm} ({box[i]} px)")
                faults += 1
    print(" ".join(f"{n}={to_px(after[n][0])},{to_px(after[n][1])}" for n in names))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
