"""Drives the page setup dialog of the real receipt-layout program on an X server with
xdotool. Open, close the designer and Save: the file as it was. Open again, File > Page
Setup..., 3 columns of 2 in and a left margin of 1.5 in typed, Cancel, close, Save: the file
must be byte-identical to the first. Open again, 3 columns and the width 2 in typed but not
left, Return (OK is the default button), close, Save: the saved template, read back with
componentstream.py, holds 3 columns 2 in wide at 0.25, 2.25 and 4.25 in. Screenshots of the
dialog are kept for a person to look at.

usage: drive_pagesetup.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun, choose_file_close,  # noqa: E402
                          focused, geometry, open_designer, run_main, send_close,
                          settled_screenshot, visible_windows, wait_for, xdotool)

TITLE = "Page Setup"
# Client positions of the dialog's controls (its stored layout).
LAYOUT_TAB = (296, 24)
MARGINS_TAB = (365, 24)
COLUMNS = (240, 57)
COLUMN_WIDTH = (240, 86)
LEFT_MARGIN = (240, 115)
OK = (488, 279)
CANCEL = (488, 307)
INCH = 25400  # thousandths of a millimetre


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def type_into(window, point, text):
    """Types text over the edit's contents and leaves the edit, which takes the value."""
    click(window, point)
    xdotool("key", "ctrl+a", "type", "--delay", "30", text)
    xdotool("key", "Tab")


def designer_keys(*keys):
    """Keys to the designer once it has the keyboard."""
    focused(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
    for key in keys:
        xdotool("key", key)


def page_setup():
    # File > Page Setup... by its mnemonic.
    designer_keys("alt+f", "u")
    return wait_for("the page setup dialog", lambda: visible_windows(TITLE))[0]


def close_and_save(main, saved):
    """File > Close on the designer, then Save on the main window; the bytes saved."""
    before = os.path.getmtime(saved) if os.path.isfile(saved) else None
    choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
    mx, my, _, _ = geometry(main)
    # The "Save" button at (104, 16), 75 x 25.
    xdotool("mousemove", mx + 141, my + 28, "click", 1)
    wait_for("the file saved", lambda: os.path.isfile(saved) and (
        before is None or os.path.getmtime(saved) != before))
    with open(saved, "rb") as f:
        return f.read()


def three_columns(dialog, leave=True):
    """3 columns 2 in wide; without leave the width stays typed in its edit."""
    click(dialog, LAYOUT_TAB)
    type_into(dialog, COLUMNS, "3")
    if leave:
        type_into(dialog, COLUMN_WIDTH, "2")
    else:
        click(dialog, COLUMN_WIDTH)
        xdotool("key", "ctrl+a", "type", "--delay", "30", "2")


def check_columns(data):
    report = componentstream.read_template(data)[0]
    props = report["props"]
    found = (props.get("Columns"), props.get("mmColumnWidth"),
             props.get("mmColumnPositions") or props.get("ColumnPositions.Strings"))
    want = (3, 2 * INCH, [6350, 57150, 107950])
    if found[0] != want[0] or found[1] != want[1] or \
            [int(float(p)) for p in (found[2] or [])] != want[2]:
        raise Failure("the saved columns (count, width, positions) are %r, not %r"
                      % (found, want))
    print("saved columns: %r" % (found,))


def run(program, shots):
    with ProgramRun(program, "pagesetup-under-x-") as editor:
        saved = os.path.join(editor.work, "Vantorin.rtm")
        main, designer = open_designer()
        original = close_and_save(main, saved)

        # Edits, then Cancel: nothing of them reaches the file.
        xdotool("mousemove", geometry(main)[0] + 53, geometry(main)[1] + 28, "click", 1)
        wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))
        dialog = page_setup()
        three_columns(dialog)
        click(dialog, MARGINS_TAB)
        type_into(dialog, LEFT_MARGIN, "1.5")
        settled_screenshot(shots, "pagesetup-margins-under-x.png")
        click(dialog, CANCEL)
        wait_for("the dialog to close", lambda: not visible_windows(TITLE))
        if close_and_save(main, saved) != original:
            raise Failure("Cancel in the page setup dialog changed the saved template")
        print("Cancel: the saved template is byte-identical")

        # The same columns, the width left in its edit, and Return: OK is the default button,
        # and it takes the value still in the edit.
        xdotool("mousemove", geometry(main)[0] + 53, geometry(main)[1] + 28, "click", 1)
        wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))
        dialog = page_setup()
        three_columns(dialog, leave=False)
        settled_screenshot(shots, "pagesetup-columns-under-x.png")
        xdotool("key", "Return")
        wait_for("Return to close the dialog", lambda: not visible_windows(TITLE))
        check_columns(close_and_save(main, saved))

        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
