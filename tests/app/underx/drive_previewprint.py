"""The designer's Preview tab against the printer: the receipt shown at 100 % on the Preview
tab of the real program, and the same receipt printed from the designer (Ctrl+P, OK in the
print dialog) to the private print server's read-back queue and rendered by pdftoppm at 96 dpi,
the screen's resolution. Ink is grouped into boxes in both pictures, by a routine of this
script's own; every box of the screen must have one on paper whose left, top and bottom
edges lie within one pixel, and the other way round. Text is drawn hinted on the screen, with
whole-pixel advances at 96 dpi as the platform's screen does, and unhinted on paper, so
for at most a tenth of the boxes (small text) the top and bottom may be two pixels off, and
every right edge may differ by one pixel and 4 % of the box's width (also where a dashed
pen's last dash ends). Specks (the dot of an i) are left out. Both pictures are kept for a
person to look at.

usage: drive_previewprint.py PROGRAM SCREENSHOT_FOLDER
Run beside a print server (scripts/cups-test-server.sh); exits 77 (skipped) without one.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DEADLINE, DESIGNER_TITLE, Failure, ProgramRun, Screen,  # noqa: E402
                          choose_file_close, geometry, held_print_queue, open_designer, run_main,
                          send_close, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)
from drive_preview import PREVIEW_TAB, click, page_shown  # noqa: E402

# The 100 % button of the preview's tool bar, in the designer's client area.
HUNDRED_PERCENT = (175, 58)
# A4 at 96 dpi: the receipt's page (210.079 x 297.127 mm).
PAGE_WIDTH, PAGE_HEIGHT = 794, 1123
INK = 128  # a pixel darker than this (grey level) is ink
# Ink this close together across (within a label's line of text), or touching up and down,
# is one box.
GAP_ACROSS, GAP_DOWN = 8, 1
SPECK = 2  # boxes no larger either way (the dot of an i, a stray pixel) are left out
SLACK = 1  # pixels an edge may differ
HINTED = 2  # pixels the top and bottom of hinted small text may differ
ADVANCE = 0.04  # of a box's width its right edge may differ more


def designer_settings(scratch):
    """A designer window tall enough for the whole page at 100 %, stored as the designer
    stores its own place."""
    config = os.path.join(scratch, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Quorvex.ini"), "w") as ini:
        ini.write("[Designer Position]\nWindowState=0\nLeft=0\nTop=0\nWidth=1100\n"
                  "Height=1420\n")
    return []


def read_ppm(data):
    """(width, height, RGB bytes) of a binary PPM."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            while data[pos:pos + 1] != b"\n":
                pos += 1
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise Failure("unexpected PPM format")
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def ink_of(width, pixels, left, top):
    """The set of ink points of the page whose top-left pixel is at (left, top); the
    outermost ring of pixels, where the viewer draws its frame, is left out."""
    ink = set()
    for y in range(1, PAGE_HEIGHT - 1):
        row = 3 * ((top + y) * width + left)
        for x in range(1, PAGE_WIDTH - 1):
            i = row + 3 * x
            if (pixels[i] * 299 + pixels[i + 1] * 587 + pixels[i + 2] * 114) < INK * 1000:
                ink.add((x, y))
    return ink


def ink_boxes(ink):
    """Bounding boxes (left, top, right, bottom) of grouped ink, sorted."""
    seen, boxes = set(), []
    near = [(dx, dy) for dx in range(-GAP_ACROSS, GAP_ACROSS + 1)
            for dy in range(-GAP_DOWN, GAP_DOWN + 1) if dx or dy]
    for start in ink:
        if start in seen:
            continue
        seen.add(start)
        stack = [start]
        left, top, right, bottom = start[0], start[1], start[0], start[1]
        while stack:
            x, y = stack.pop()
            left, top = min(left, x), min(top, y)
            right, bottom = max(right, x), max(bottom, y)
            for dx, dy in near:
                p = (x + dx, y + dy)
                if p in ink and p not in seen:
                    seen.add(p)
                    stack.append(p)
        if right - left >= SPECK or bottom - top >= SPECK:
            boxes.append((left, top, right, bottom))
    return sorted(boxes)


def matches(a, b, slack):
    right = SLACK + ADVANCE * max(a[2] - a[0], b[2] - b[0])
    return (abs(a[0] - b[0]) <= SLACK and abs(a[1] - b[1]) <= slack
            and abs(a[3] - b[3]) <= slack and abs(a[2] - b[2]) <= right)


def unmatched(boxes, others, slack):
    return [b for b in boxes if not any(matches(b, o, slack) for o in others)]


def page_origin(screen, box):
    """The page's top-left pixel: the corner of the black frame the viewer draws on the
    page's outermost pixels (page_shown found its left and right edges)."""
    left, top, right, bottom = box
    y = (top + bottom) // 2
    x = left
    while max(screen.rgb(x, y)) >= 128:
        x += 1
    # Up the frame's left edge to its corner.
    while max(screen.rgb(x, y - 1)) < 128:
        y -= 1
    return x, y


def wait_for_job(output):
    def whole():
        try:
            with open(output, "rb") as f:
                data = f.read()
        except OSError:
            return None
        return data if b"%%EOF" in data[-16:] else None

    return wait_for("the printed job", whole)


def printed_page(output, folder, shots):
    """The printed job's first page at 96 dpi, kept beside the screenshots."""
    data = wait_for_job(output)
    pdf = os.path.join(folder, "job.pdf")
    if data.startswith(b"%!"):
        ps = os.path.join(folder, "job.ps")
        with open(ps, "wb") as f:
            f.write(data)
        subprocess.run(["ps2pdf", ps, pdf], check=True, timeout=DEADLINE)
    else:
        with open(pdf, "wb") as f:
            f.write(data)
    base = os.path.join(folder, "printed")
    subprocess.run(["pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-singlefile", pdf, base],
                   check=True, timeout=DEADLINE)
    os.makedirs(shots, exist_ok=True)
    subprocess.run(["convert", base + ".ppm", os.path.join(shots, "designer-printed.png")],
                   check=False, timeout=DEADLINE)
    with open(base + ".ppm", "rb") as f:
        return read_ppm(f.read())


def run(program, shots):
    output, _hold = held_print_queue("RL_CUPS_TEST_READBACK", "RL_CUPS_TEST_READBACK_OUTPUT",
                                     "pdftoppm")
    folder = tempfile.mkdtemp(prefix="receipt-previewprint-")
    try:
        with ProgramRun(program, "receipt-previewprint-", args=designer_settings) as editor:
            main, designer = open_designer()
            settled_workspace(designer)
            _, _, width, height = geometry(designer)
            if height < PAGE_HEIGHT + 150:
                raise Failure("the designer is %d pixels high, too low for the page" % height)

            click(designer, PREVIEW_TAB)
            wait_for("the receipt page on the Preview tab", lambda: page_shown(designer))
            click(designer, HUNDRED_PERCENT)
            box = wait_for("the page at 100 %", lambda: page_shown(designer))
            settled_screenshot(shots, "designer-preview-100.png")
            screen = Screen()
            left, top = page_origin(screen, box)
            shown = ink_boxes(ink_of(screen.width, screen.packed_rgb(), left, top))

            xdotool("key", "ctrl+p")
            dialog = wait_for("the print dialog",
                              lambda: [w for w in visible_windows("Print")] or None)[0]
            # OK, left of Cancel at the dialog's bottom right.
            dx, dy, dw, dh = geometry(dialog)
            xdotool("mousemove", dx + dw - 127, dy + dh - 21, "click", 1)
            pwidth, pheight, pixels = printed_page(output, folder, shots)
            if (pwidth, pheight) != (PAGE_WIDTH, PAGE_HEIGHT):
                raise Failure("the printed page is %d x %d pixels at 96 dpi, not %d x %d"
                              % (pwidth, pheight, PAGE_WIDTH, PAGE_HEIGHT))
            printed = ink_boxes(ink_of(pwidth, pixels, 0, 0))

            choose_file_close(visible_windows(DESIGNER_TITLE)[0])
            send_close(main)
            editor.wait_ended()

        missing = unmatched(shown, printed, HINTED)
        extra = unmatched(printed, shown, HINTED)
        hinted = unmatched(shown, printed, SLACK)
        print("page at (%d, %d) on screen; %d ink boxes shown, %d printed; %d with top or "
              "bottom two pixels off" % (left, top, len(shown), len(printed), len(hinted)))
        if len(shown) < 40 or missing or extra:
            raise Failure("ink boxes differ: on screen only %s; on paper only %s"
                          % (missing, extra))
        if len(hinted) * 10 > len(shown):
            raise Failure("too many boxes two pixels off: %s" % hinted)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    run_main(run, __doc__)
