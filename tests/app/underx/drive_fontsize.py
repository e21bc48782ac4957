"""Drives the font size box of the designer's Format toolbar in the real receipt-layout
program on an X server with xdotool, as a user would, and reads what it did back from the
saved layout.

Open; View > Toolbars > Format. The label "Vendor" of the original copy (12 pt) is clicked
and 20 typed into the size box, Return. Then "Purchaser" (12 pt) is added to the selection
with Shift and a click, so that the selection holds two sizes, and "abc" is typed into the
size box, Return: a warning box says the size a font takes, Return closes it, and the size
box shows 20 again. File > Close, Save; the saved "Vantorin.rtm", read back with
componentstream.py, holds "Vendor" at 20 pt and "Purchaser" at 12 pt: the refused size
changed neither. A screenshot of the warning is kept for a person to look at.

usage: drive_fontsize.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (Failure, ProgramRun, focused, open_designer, run_main,  # noqa: E402
                          settle, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)
from drive_palettes import PURCHASER, VENDOR, centre, show_toolbar, toolbar_grips  # noqa: E402
from drive_tools import close_program  # noqa: E402

# The size box of the Format toolbar, its text's middle, from the toolbar's first grip line:
# right of the 148 pixels of the font box.
SIZE_BOX = 175
WARNING_TITLE = "Warning"
SIZES = {VENDOR[0]: 20, PURCHASER[0]: 12}


def format_toolbar(designer):
    """View > Toolbars > Format shown: the workspace's origin and the Format row's first grip
    line."""
    settled_workspace(designer)
    show_toolbar(designer, 6)
    origin = settled_workspace(designer)
    rows = toolbar_grips(designer)
    if len(rows) != 2:
        raise Failure("the docks show %d toolbar rows, not the components and Format: %r"
                      % (len(rows), rows))
    return origin, rows[1]


def answer_warning(what, shots, screenshot):
    """The warning that what brings, kept in a screenshot, closed with Return."""
    warning = wait_for("the warning for %s" % what, lambda: visible_windows(WARNING_TITLE))[0]
    settled_screenshot(shots, screenshot)
    print("%s refused with \"%s\"" % (what, xdotool("getwindowname", warning).strip()))
    focused(warning)
    xdotool("key", "Return")
    wait_for("the warning to close", lambda: not visible_windows(WARNING_TITLE))
    settle()


def type_size(box, text):
    """A click in the box, its text replaced by typing, Return."""
    xdotool("mousemove", *box, "click", 1)
    settle()
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "30", text)
    xdotool("key", "Return")


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    named = {o["name"]: o for o in componentstream.walk(objects[0])}
    saved = {name: named[name]["props"].get("Font.Size") for name in SIZES}
    if saved != SIZES:
        raise Failure("saved font sizes %r, not %r" % (saved, SIZES))
    print("saved layout read back: %s" % ", ".join("%s %d pt" % s for s in saved.items()))


def run(program, shots):
    with ProgramRun(program, "fontsize-under-x-") as editor:
        main, designer = open_designer()
        origin, row = format_toolbar(designer)
        box = (row[0] + SIZE_BOX, row[1])

        xdotool("mousemove", *centre(origin, VENDOR), "click", 1)
        settle()
        type_size(box, "20")
        settle()
        if visible_windows(WARNING_TITLE):
            raise Failure("20 typed into the size box was refused")

        xdotool("mousemove", *centre(origin, PURCHASER), "keydown", "shift", "click", 1,
                "keyup", "shift")
        settle()
        type_size(box, "abc")
        answer_warning("abc", shots, "fontsize-refused.png")
        settled_screenshot(shots, "fontsize-after.png")

        close_program(editor, main, save=True)
        check_saved_layout(os.path.join(editor.work, "Vantorin.rtm"))


if __name__ == "__main__":
    run_main(run, __doc__)
