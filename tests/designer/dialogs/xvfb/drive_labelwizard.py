"""Drives the label wizard on an X server with xdotool as a user does: the family list is
opened and "Avery A4 and A5 sizes" chosen, the label L7160 is picked in the label list by
typing its name, and OK is clicked. The report the wizard made is saved by the program and
read back here with a stream reader of our own; its paper, margins, label size and columns
must be those of the published L7160 sheet (A4, 3 x 7 labels of 63.5 x 38.1 mm) within 1 mm.
A screenshot of the dialog is kept for a person to look at.

usage: drive_labelwizard.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "app", "underx"))
import componentstream  # noqa: E402
from drive_editor import (DEADLINE, Failure, ProgramRun, geometry, visible_windows,  # noqa
                          run_main, wait_for, xdotool)

TITLE = "Label Templates"
# Client positions of the dialog's controls (its stored layout): the family list, the first
# row of the label list, OK.
FAMILIES = (20 + 95, 118 + 10)
LABELS = (19 + 60, 145 + 8)
OK = (326 + 37, 315 + 19 + 11)

POINTS = 25400 / 72  # thousandths of a millimetre per point
# The published L7160 sheet: first label's corner, pitch, label size (thousandths of a mm).
SHEET = {"paper": (210000, 297000), "left": 21.2 * POINTS, "top": 43.9 * POINTS,
         "pitch": 187.2 * POINTS, "label": (63500, 38100), "columns": 3}
TOLERANCE = 1000


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def check_sheet(path):
    with open(path, "rb") as f:
        report = componentstream.read_template(f.read())[0]
    props = report["props"]
    problems = []

    def near(what, value, expected):
        if value is None or abs(float(value) - expected) > TOLERANCE:
            problems.append("%s is %r, not %.0f" % (what, value, expected))

    near("the paper width", props.get("PrinterSetup.mmPaperWidth"), SHEET["paper"][0])
    near("the paper height", props.get("PrinterSetup.mmPaperHeight"), SHEET["paper"][1])
    near("the left margin", props.get("PrinterSetup.mmMarginLeft"), SHEET["left"])
    near("the top margin", props.get("PrinterSetup.mmMarginTop"), SHEET["top"])
    near("the column width", props.get("mmColumnWidth"), SHEET["label"][0])
    if props.get("Columns") != SHEET["columns"]:
        problems.append("%r columns" % props.get("Columns"))
    positions = props.get("mmColumnPositions") or props.get("ColumnPositions.Strings") or []
    if len(positions) != SHEET["columns"]:
        problems.append("column positions %r" % (positions,))
    else:
        for i, p in enumerate(positions):
            near("column %d" % (i + 1), p, SHEET["left"] + i * SHEET["pitch"])
    bands = [c for c in report["children"] if c["class"].endswith("Band")]
    kinds = [b["class"] for b in bands]
    if kinds != ["TppColumnHeaderBand", "TppDetailBand", "TppColumnFooterBand"]:
        problems.append("bands %r" % kinds)
    for band in bands:
        if band["class"] == "TppDetailBand":
            near("the detail band's height", band["props"].get("mmHeight"), SHEET["label"][1])
    if problems:
        raise Failure("the saved sheet: " + "; ".join(problems) + "\nproperties: %r" % props)
    print("saved: paper %s x %s, margins left %s top %s, %s columns at %s" % (
        props.get("PrinterSetup.mmPaperWidth"), props.get("PrinterSetup.mmPaperHeight"),
        props.get("PrinterSetup.mmMarginLeft"), props.get("PrinterSetup.mmMarginTop"),
        props.get("Columns"), positions))


SAVED = "labels.rtm"


def run(program, shots):
    with ProgramRun(program, "labelwizard-under-x-",
                    args=lambda scratch: [os.path.join(scratch, SAVED)], folder=".") as wizard:
        dialog = wait_for("the wizard's dialog", lambda: visible_windows(TITLE))[0]
        xdotool("windowactivate", "--sync", dialog, check=False)
        click(dialog, FAMILIES)
        xdotool("sleep", "0.3", "key", "Up", "sleep", "0.1", "key", "Return")
        click(dialog, LABELS)
        xdotool("type", "--delay", "30", "L7160")
        xdotool("sleep", "0.5")
        os.makedirs(shots, exist_ok=True)
        shot = os.path.join(shots, "labelwizard-under-x.png")
        subprocess.run(["import", "-silent", "-window", "root", shot], check=True,
                       timeout=DEADLINE)
        print("screenshot: " + shot)
        click(dialog, OK)
        wizard.wait_ended()
        check_sheet(os.path.join(wizard.scratch, SAVED))


if __name__ == "__main__":
    run_main(run, __doc__)
