"""Drives Delete, Undo, Select All, Cut and Paste on the receipt in the real receipt-layout
program on an X server with xdotool, as a user would. Save first keeps the layout as it
is; Open, View > Toolbars > Report Tree, a click on "Received From", Delete, Ctrl+Z;
Ctrl+A, Delete, Ctrl+Z (a screenshot of the designer and the tree then is kept for a person
to look at); the designer closes and Save writes
a file equal byte for byte to the first: every component came back with its names at its
place in the drawing order. Open again, a click on "Sales Trust Account Receipt Number",
Ctrl+X, Ctrl+V; closed and saved, the file read back with componentstream.py holds the
label once, under its own user name.

usage: drive_undo.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, MAIN_TITLE, MM_PER_PIXEL, ProgramRun, choose_file_close,
                          focused, geometry, open_designer, run_main, send_close, settle,
                          settled_screenshot, settled_workspace, visible_windows, wait_for, xdotool)
from drive_labels import show_report_tree  # noqa: E402

# "Sales Trust Account Receipt Number" of the duplicate copy: its left, top and height in
# thousandths of a millimetre, and its user name.
CUT = "ppLabel196"
CUT_LEFT, CUT_TOP, CUT_HEIGHT = 1588, 16140, 5027
CUT_USER_NAME = "LabReceiptAccountType1"


def click_at(origin, left, top, height):
    """A click a little inside a component's left edge, half way down."""
    xdotool("mousemove", origin[0] + round(left / MM_PER_PIXEL) + 12,
            origin[1] + round((top + height / 2) / MM_PER_PIXEL), "click", 1)
    settle()


def keys(*names):
    for name in names:
        xdotool("key", name)
        settle()


def close_and_save(main, work, name):
    """File, Close; then Save on the main window, the file moved aside as name."""
    choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
    saved = save(main, work)
    kept = os.path.join(work, name)
    os.replace(saved, kept)
    return kept


def save(main, work):
    mx, my, _, _ = geometry(main)
    # Save: the "Save" button at (104, 16), 75 x 25.
    xdotool("mousemove", mx + 141, my + 28, "click", 1)
    saved = os.path.join(work, "Vantorin.rtm")
    wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
    return saved


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_pasted(path):
    objects = componentstream.read_template(read(path))
    header = [o for o in componentstream.walk(objects[0]) if o["name"] == "ppHeaderBand14"]
    if not header or len(header[0]["children"]) != 41:
        raise Failure("the header band does not hold the receipt's 41 components")
    named = [o for o in header[0]["children"] if o["props"].get("UserName") == CUT_USER_NAME]
    if [o["name"] for o in named] != [CUT]:
        raise Failure("the user name %s is held by %s, not by %s alone"
                      % (CUT_USER_NAME, [o["name"] for o in named], CUT))
    if named[0]["props"].get("Caption") != "Sales Trust Account Receipt Number":
        raise Failure("%s lost its caption: %r" % (CUT, named[0]["props"].get("Caption")))
    print("saved layout read back: %s pasted as %s" % (CUT, CUT_USER_NAME))


def run(program, shots):
    with ProgramRun(program, "undo-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        first = read(save(main, editor.work))
        os.remove(os.path.join(editor.work, "Vantorin.rtm"))

        _, designer = open_designer()
        origin = settled_workspace(designer)
        show_report_tree(designer)
        xdotool("windowactivate", "--sync", designer, check=False)
        focused(designer)
        click_at(origin, LABEL_LEFT, LABEL_TOP, LABEL_HEIGHT)
        keys("Delete", "ctrl+z", "ctrl+a", "Delete", "ctrl+z")
        settled_screenshot(shots, "undo-under-x.png")
        undone = close_and_save(main, editor.work, "undone.rtm")
        if read(undone) != first:
            raise Failure("the layout saved after Delete and Undo differs from the one before "
                          "(kept in the scratch folder's undone.rtm)")
        print("Delete and Undo of %s, then of everything: the saved layout is unchanged" % LABEL)

        _, designer = open_designer()
        origin = settled_workspace(designer)
        click_at(origin, CUT_LEFT, CUT_TOP, CUT_HEIGHT)
        keys("ctrl+x", "ctrl+v")
        pasted = close_and_save(main, editor.work, "pasted.rtm")

        send_close(main)
        editor.wait_ended()
        check_pasted(pasted)


if __name__ == "__main__":
    run_main(run, __doc__)
