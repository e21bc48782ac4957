"""Drives the right-click menu of a label in the real receipt-layout program on an X
server with xdotool: Open, a right click on the label "Received From" opens its menu (a
screenshot of the open menu is kept for a person to look at), its last entry "WordWrap" is
chosen with the keyboard, the designer closes, Save, and the saved "Vantorin.rtm" is read
back with componentstream.py: the label wraps its words now and nothing else changed.

usage: drive_popup.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MM_PER_PIXEL, ProgramRun, Screen,
                          choose_file_close, geometry, open_designer, run_main, send_close,
                          settled_screenshot, settled_workspace, visible_windows, wait_for, xdotool)

# The label's menu as the user sees it, separators left out: "WordWrap" is the last entry.
ENTRIES = ["Bring to Front", "Send to Back", "AutoSize", "Position...", "ReprintOnOverFlow",
           "Transparent", "Visible", "WordWrap"]


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    everything = {o["name"]: o for o in componentstream.walk(objects[0])}
    label = everything.get(LABEL)
    if not label or label["props"].get("Caption") != "Received From":
        raise Failure("%s is not the label \"Received From\"" % LABEL)
    if label["props"].get("WordWrap") is not True:
        raise Failure("%s does not wrap its words: %r" % (LABEL, label["props"].get("WordWrap")))
    # The menu changed nothing else of it.
    props = label["props"]
    if (props["mmLeft"], props["mmTop"], props.get("Transparent")) != (LABEL_LEFT, LABEL_TOP, True):
        raise Failure("%s moved or lost its transparency: %r" % (LABEL, props))
    others = [o["name"] for o in everything.values()
              if o["name"] != LABEL and o["props"].get("WordWrap") is True]
    print("saved layout read back: %s wraps its words; %d other labels wrap" % (LABEL, len(others)))


def run(program, shots):
    with ProgramRun(program, "popup-under-x-") as editor:
        main, designer = open_designer()
        mx, my, _, _ = geometry(main)
        origin = settled_workspace(designer)
        center = (origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
                  origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL))
        before = Screen().pixels
        xdotool("mousemove", center[0], center[1], "click", 3)
        wait_for("the menu to open", lambda: Screen().pixels != before)
        settled_screenshot(shots, "popup-menu-under-x.png")

        for _ in ENTRIES:
            xdotool("key", "Down")
        xdotool("key", "Return")

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        send_close(main)
        editor.wait_ended()
        check_saved_layout(saved)


if __name__ == "__main__":
    run_main(run, __doc__)
