"""Drives the arrows of a value dialog in the real receipt-layout program on an X server with
xdotool, as a user would:

1. Open; a right-click on the label "Received From" > Position....
2. In Angle: the text selected, 358 typed, three clicks on the up arrow. In Left: the text
   selected, 2.5 typed, two clicks on the down arrow. Return (OK).
3. File > Close, Save: the saved "Vantorin.rtm", read back with componentstream.py, has the
   label at the angle and left the edits showed: 359 (the highest angle) and 2.3 inches.

The arrows step from what the edit shows, typed or not. Screenshots of the dialog after the
clicks are kept for a person to look at.

usage: drive_valuearrows.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, Failure, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MAIN_TITLE, ProgramRun, choose_file_close,
                          focused, geometry, open_designer, run_main, send_close, settle,
                          settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)
from drive_popupdialogs import LABEL_POSITION, at, objects_of, right_click  # noqa: E402

# The Position dialog's rows (client pixels): the edits at left 84, 70 wide and 21 high; the
# arrows (17 wide) inside the edit's right edge, 2 pixels in.
EDIT_LEFT, EDIT_WIDTH, EDIT_HEIGHT, ARROWS_WIDTH = 84, 70, 21, 17
LEFT_ROW, ANGLE_ROW = 4, 108


def click(dialog, point):
    x, y, _, _ = geometry(dialog)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def type_over(dialog, row, text):
    """A click into the row's edit, its text selected and replaced by typing."""
    click(dialog, (EDIT_LEFT + 12, row + EDIT_HEIGHT // 2))
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "40", text)
    settle()


def arrow(dialog, row, up, clicks):
    """Clicks on the row's upper or lower arrow, each once the one before has shown."""
    x = EDIT_LEFT + EDIT_WIDTH - 2 - ARROWS_WIDTH // 2
    y = row + 2 + (3 if up else EDIT_HEIGHT - 4 - 3)
    for _ in range(clicks):
        click(dialog, (x, y))
        settle()


def run(program, shots):
    with ProgramRun(program, "valuearrows-under-x-") as editor:
        main, designer = open_designer()
        origin = settled_workspace(designer)
        label = at(origin, (LABEL_LEFT + LABEL_WIDTH / 2, LABEL_TOP + LABEL_HEIGHT / 2))
        focused(designer)
        right_click(label)
        xdotool("key", *LABEL_POSITION, "Return")
        dialog = wait_for("the Position dialog", lambda: visible_windows("Position"))[0]
        focused(dialog)
        settled_screenshot(shots, "valuearrows-position-opened-under-x.png")

        type_over(dialog, ANGLE_ROW, "358")
        arrow(dialog, ANGLE_ROW, up=True, clicks=3)
        type_over(dialog, LEFT_ROW, "2.5")
        arrow(dialog, LEFT_ROW, up=False, clicks=2)
        settled_screenshot(shots, "valuearrows-position-stepped-under-x.png")
        xdotool("key", "Return")
        wait_for("the Position dialog to close", lambda: not visible_windows("Position"))
        if editor.process.poll() is not None:
            raise Failure("the program ended after the Position dialog")

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        mx, my, _, _ = geometry(main)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        # Save: the "Save" button at (104, 16), 75 x 25.
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        send_close(visible_windows(MAIN_TITLE)[0])
        editor.wait_ended()

        _, props, _ = objects_of(saved)[LABEL]
        angle, left = props.get("Angle"), props.get("mmLeft")
        print("saved: %s Angle = %r, mmLeft = %r" % (LABEL, angle, left))
        if angle != 359:
            raise Failure("the label's angle is %r, not 359 (358 typed, up three times)" % angle)
        if left != 58420:
            raise Failure("the label's mmLeft is %r, not 58420 (2.5 in typed, down twice)" % left)


if __name__ == "__main__":
    run_main(run, __doc__)
