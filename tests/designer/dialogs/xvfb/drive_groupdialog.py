"""Drives the group dialog on an X server with xdotool as a user does: the second of three
groups (Name, City, Country) is selected and deleted, the first selected again, ".5" typed
as its new page threshold, and OK clicked, so the threshold is taken as the edit is left
for OK. The report is saved by the program and read back here with a stream reader of our
own: the groups are Name and Country in that order, the first with a threshold of half an
inch. A screenshot of the dialog is kept for a person to look at.

usage: drive_groupdialog.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "app", "underx"))
import componentstream  # noqa: E402
from drive_editor import (Failure, ProgramRun, geometry, visible_windows,  # noqa: E402
                          run_main, settled_screenshot, wait_for, xdotool)

TITLE = "Groups"
# Client positions of the dialog's controls (its stored layout): the list's first two rows,
# Delete, the new page threshold, OK.
FIRST_ROW = (80, 46)
SECOND_ROW = (80, 60)
DELETE = (312, 105)
THRESHOLD = (245, 369)
OK = (226, 470)
HALF_INCH = 12700  # thousandths of a millimetre


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def check_groups(path):
    with open(path, "rb") as f:
        report = componentstream.read_template(f.read())[0]
    groups = [o for o in componentstream.walk(report) if o["class"] == "TppGroup"]
    found = [(g["props"].get("BreakName"), g["props"].get("mmNewPageThreshold")) for g in groups]
    if found != [("Name", HALF_INCH), ("Country", 0)]:
        raise Failure("the saved groups (break name, new page threshold) are %r" % found)
    print("saved groups: %r" % found)


SAVED = "groups.rtm"


def run(program, shots):
    with ProgramRun(program, "groupdialog-under-x-",
                    args=lambda scratch: [os.path.join(scratch, SAVED)], folder=".") as shown:
        dialog = wait_for("the group dialog", lambda: visible_windows(TITLE))[0]
        click(dialog, SECOND_ROW)
        click(dialog, DELETE)
        click(dialog, FIRST_ROW)
        click(dialog, THRESHOLD)
        xdotool("key", "ctrl+a", "type", "--delay", "30", ".5")
        settled_screenshot(shots, "groupdialog-under-x.png")
        click(dialog, OK)
        shown.wait_ended()
        shown.log.seek(0)
        if "SAVED OK" not in shown.log.read():
            raise Failure("the dialog did not close with OK")
        check_groups(os.path.join(shown.scratch, SAVED))


if __name__ == "__main__":
    run_main(run, __doc__)
