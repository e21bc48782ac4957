"""Drives the designer's tools and its label wizard in the real receipt-layout program on an
X server with xdotool, as a user would:

1. Open; View > Toolbars > Report Tree shows the report tree beside the designer.
2. A click on the label "Received From" selects it; the report tree marks its node. Delete
   takes the label away, and a click where its node was lands on what the tree shows there
   now (the program lives on: no freed label is looked at).
3. File > New... (Ctrl+N), the "Label Templates" wizard, the label "5160 - Address" (chosen
   with the arrow keys in the wizard's list), OK.
4. File > Close, Save on the main window, and the program ends normally.

The saved "Vantorin.rtm" is read back with componentstream.py, which shares no code with
the program: the page, the columns and the bands are those of the 5160 sheet as the label
table (resources/labels/label-tables.txt) gives them, and none of the receipt's components
is left. Screenshots of the tree with the label's node, of the tree after the click and of
the wizard are kept for a person to look at.

usage: drive_labels.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MM_PER_PIXEL, ProgramRun, Screen,
                          choose_file_close, focused, geometry, open_designer, run_main, send_close,
                          settle, settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)

TREE_TITLE = "Report Tree"
NEW_TITLE = "New Items"
WIZARD_TITLE = "Label Templates"
PRODUCT = "5160"
TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                      "resources", "labels", "label-tables.txt")
INCH = 25400  # thousandths of a millimetre


def label_entry(product):
    """The table's entry for the laser product (sizes in inches, unit 1) with its place in
    the family's list, which the wizard shows in table order."""
    section = None
    index = 0
    with open(TABLES, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                section = line
                continue
            if section != "[TppAveryStdLaserJetLabels]":
                continue
            v = line.split(",")
            if v[1] == product:
                columns = int(v[13])
                entry = {"index": index, "width": float(v[2]), "height": float(v[3]),
                         "paper": (float(v[4]), float(v[5])),
                         "margins": tuple(float(x) for x in v[6:10]),
                         "unit": int(v[12]), "columns": [float(x) for x in v[14:14 + columns]]}
                if entry["unit"] != 1:
                    raise Failure("the table gives %s in unit %d" % (product, entry["unit"]))
                return entry
            index += 1
    raise Failure("no laser entry %s in %s" % (product, TABLES))


def highlighted_row(screen, box):
    """The middle of the band of rows filled across with the selection colour (a saturated
    blue) inside the box (x, y, width, height), or None."""
    x0, y0, w, h = box

    def blue(x, y):
        r, _, b = screen.rgb(x, y)
        return b > 150 and b - r > 60

    rows = [y for y in range(y0, y0 + h) if sum(blue(x, y) for x in range(x0, x0 + w, 2)) > w // 3]
    if not rows:
        return None
    # The first band of consecutive rows.
    band = [rows[0]]
    for y in rows[1:]:
        if y != band[-1] + 1:
            break
        band.append(y)
    return x0 + w // 2, (band[0] + band[-1]) // 2


def show_report_tree(designer):
    """View > Toolbars > Report Tree with the menus' keys: the tool windows lead the list."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    xdotool("key", "alt+v")
    settle()
    xdotool("key", "Right")
    settle()
    xdotool("key", "Return")
    return wait_for("the report tree", lambda: visible_windows(TREE_TITLE))[0]


def choose_label_templates(designer):
    """File > New... with Ctrl+N; the wizards stand in the registry's order: the report
    wizard, the blank report, the label templates."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    xdotool("key", "ctrl+n")
    new = wait_for("the New Items dialog", lambda: visible_windows(NEW_TITLE))[0]
    focused(new)
    xdotool("key", "Right", "Right")
    settle()
    nx, ny, nw, nh = geometry(new)
    # OK at (234, 245), 75 x 23.
    xdotool("mousemove", nx + 271, ny + 256, "click", 1)
    return wait_for("the label wizard", lambda: visible_windows(WIZARD_TITLE))[0]


def check_saved_layout(path, entry):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    if len(objects) != 1 or objects[0]["class"] != "TppReport":
        raise Failure("the file holds %s, not one report" % [o["class"] for o in objects])
    report = objects[0]
    props = report["props"]
    bands = [c for c in report["children"] if c["class"].endswith("Band")]
    kinds = [b["class"] for b in bands]
    if kinds != ["TppColumnHeaderBand", "TppDetailBand", "TppColumnFooterBand"]:
        raise Failure("the label report has the bands %s" % kinds)
    leftovers = [c["name"] for band in bands for c in band["children"]]
    if leftovers:
        raise Failure("components stay on the label report: %s" % leftovers)

    def near(value, inches, what):
        if value is None or abs(value - inches * INCH) > 30:
            raise Failure("%s is %r, the sheet has %s in (%d); the report holds %s"
                          % (what, value, inches, round(inches * INCH), sorted(props)))

    detail = bands[1]["props"]
    near(detail.get("mmHeight"), entry["height"], "the detail band's height")
    columns = props.get("Columns")
    if columns != len(entry["columns"]):
        raise Failure("the report has %r columns, the sheet %d" % (columns,
                                                                   len(entry["columns"])))
    near(props.get("mmColumnWidth"), entry["width"], "the column width")
    near(props.get("PrinterSetup.mmPaperWidth"), entry["paper"][0], "the paper's width")
    near(props.get("PrinterSetup.mmPaperHeight"), entry["paper"][1], "the paper's height")
    top, bottom, left, right = entry["margins"]
    near(props.get("PrinterSetup.mmMarginTop"), top, "the top margin")
    near(props.get("PrinterSetup.mmMarginBottom"), bottom, "the bottom margin")
    near(props.get("PrinterSetup.mmMarginLeft"), left, "the left margin")
    print("saved label report read back: bands %s, detail %d high, %d columns %d wide, paper "
          "%d x %d" % (kinds, detail["mmHeight"], columns, props["mmColumnWidth"],
                       props["PrinterSetup.mmPaperWidth"], props["PrinterSetup.mmPaperHeight"]))


def run(program, shots):
    entry = label_entry(PRODUCT)
    with ProgramRun(program, "labels-under-x-") as editor:
        main, designer = open_designer()
        mx, my, _, _ = geometry(main)
        origin = settled_workspace(designer)
        tree = show_report_tree(designer)
        # Tall enough for the object outline to show its rows without scrolling much.
        xdotool("windowsize", "--sync", tree, 260, 900, check=False)
        dx, dy, dw, _ = geometry(designer)
        xdotool("windowmove", "--sync", tree, dx + dw + 8, 20, check=False)
        settle()

        # The label selected on the workspace: the tree marks its node.
        center = (origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
                  origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL))
        xdotool("mousemove", center[0], center[1], "click", 1)
        tx, ty, tw, th = geometry(tree)
        outline = (tx + 4, ty + 24, tw - 8, th - 24)
        node = wait_for("the label's node marked in the report tree",
                        lambda: highlighted_row(Screen(), outline))
        settled_screenshot(shots, "labels-tree-node-under-x.png")

        # Delete, then a click where the node was.
        xdotool("key", "Delete")
        settle()
        xdotool("mousemove", node[0], node[1], "click", 1)
        settle()
        if editor.process.poll() is not None:
            raise Failure("the program ended (%d) at the click where the deleted label's "
                          "node was" % editor.process.returncode)
        settled_screenshot(shots, "labels-tree-after-click-under-x.png")

        # File > New..., Label Templates, 5160, OK.
        wizard = choose_label_templates(designer)
        focused(wizard)
        wx, wy, _, _ = geometry(wizard)
        # The labels list at (19, 145) on the left panel: focused by a click on its first
        # row, then down to the product, one key at a time, as each redraws the sample sheet.
        xdotool("mousemove", wx + 60, wy + 152, "click", 1)
        settle()
        xdotool("key", "Home")
        settle()
        for _ in range(entry["index"]):
            xdotool("key", "Down")
            settle()
        settled_screenshot(shots, "labels-wizard-under-x.png")
        # OK at (326, 19) on the bottom panel, 48 high, of the 363 high client area.
        xdotool("mousemove", wx + 363, wy + 363 - 48 + 30, "click", 1)
        wait_for("the wizard to close", lambda: not visible_windows(WIZARD_TITLE))
        settle()
        settled_screenshot(shots, "labels-designer-under-x.png")

        xdotool("windowactivate", "--sync", designer, check=False)
        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        if visible_windows(TREE_TITLE):
            raise Failure("the report tree stays on screen after the designer closed")
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        send_close(main)
        editor.wait_ended()
        check_saved_layout(saved, entry)


if __name__ == "__main__":
    run_main(run, __doc__)
