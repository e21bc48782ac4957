"""The window manager's close button on the "Printing" dialog, under openbox, during a long
print to file from the real designer (data-designer with 20000 customers, a data text of
their names on the detail band): the close button is the dialog's Cancel.

1. The report allows no cancelling (--no-print-cancel): the title bar's close button is
   clicked while the job runs; once the program has taken the click the dialog is still
   there, and the job runs to its end: the file holds every customer.
2. The report allows cancelling: the close button cancels the job: the dialog goes, the
   designer stays, and the file holds fewer customers than the report has.

Each print: Ctrl+P, "Print to File" ticked, the file's name typed, OK. Screenshots of the
dialog before each click are kept. Exits 77 (skipped) without openbox.

usage: drive_wmclose.py PROGRAM SCREENSHOT_FOLDER   (PROGRAM: data-designer)
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DEADLINE, DESIGNER_TITLE, Failure, ProgramRun,  # noqa: E402
                          caught_up, choose_file_close, focused, geometry, run_main, settle,
                          visible_windows, wait_for, xdotool)
from drive_places import frame_extents, start_window_manager  # noqa: E402

RECORDS = 20000
CANCEL_TITLE = "Printing"
# Below the print dialog's printer panel: the print-to-file panel (95 pixels) and the buttons
# (40).
BUTTONS, FILE_PANEL = 40, 95
# openbox's close button: the last of its title bar, this far left of the window's right edge.
CLOSE_FROM_RIGHT = 11


def click_in(window, x, y):
    wx, wy, _, _ = geometry(window)
    xdotool("mousemove", wx + x, wy + y, "click", 1)


def print_to_file(designer, target):
    """Ctrl+P, Print to File to target, OK: the cancel dialog once it shows."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    xdotool("key", "ctrl+p")
    dialog = wait_for("the print dialog", lambda: visible_windows("Print") or None)[0]
    settle()
    _, _, dw, dh = geometry(dialog)
    file_top = dh - BUTTONS - FILE_PANEL
    click_in(dialog, 17, file_top + 6 + 8)  # Print to File
    click_in(dialog, 234, file_top + 58 + 10)  # the file name
    xdotool("key", "ctrl+a")
    xdotool("type", target)
    caught_up()
    click_in(dialog, dw - 127, dh - 21)  # OK
    return wait_for("the cancel dialog", lambda: visible_windows(CANCEL_TITLE) or None)[0]


def click_close_button(window):
    x, y, width, _ = geometry(window)
    _, _, top, _ = frame_extents(window)
    if top < 8:
        raise Failure("the cancel dialog has no title bar (frame %r)" % (frame_extents(window),))
    xdotool("mousemove", x + width - CLOSE_FROM_RIGHT, y - top // 2, "click", 1)


def customers_in(target):
    if not os.path.exists(target):
        return 0
    with open(target, encoding="utf-8", errors="replace") as f:
        return f.read().count("Customer ")


def print_and_close(program, shots, allowed):
    args = ["--records=%d" % RECORDS] + ([] if allowed else ["--no-print-cancel"])
    with ProgramRun(program, "wmclose-under-x-",
                    args=lambda scratch: [os.path.join(scratch, "saved.rtm"), *args],
                    folder=".") as shown:
        designer = wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]
        settle()
        target = os.path.join(shown.scratch, "customers.txt")
        printing = print_to_file(designer, target)
        name = "wmclose-%s.png" % ("allowed" if allowed else "not-allowed")
        # Not settled: the dialog's progress changes until the job ends.
        caught_up()
        os.makedirs(shots, exist_ok=True)
        subprocess.run(["import", "-silent", "-window", "root", os.path.join(shots, name)],
                       check=True, timeout=DEADLINE)
        if not visible_windows(CANCEL_TITLE):
            raise Failure("the job ended before its dialog's close button could be clicked")
        click_close_button(printing)
        caught_up()
        if not allowed:
            if printing not in visible_windows(CANCEL_TITLE):
                raise Failure("the close button closed the dialog of a report that allows no "
                              "cancelling")
            print("not allowed: the dialog stays after its close button")
        deadline = 600 if not allowed else 60
        wait_for("the cancel dialog to go", lambda: not visible_windows(CANCEL_TITLE), deadline)
        caught_up()
        count = customers_in(target)
        if not allowed and count != RECORDS:
            raise Failure("the job that could not be cancelled wrote %d of %d customers"
                          % (count, RECORDS))
        if allowed and count >= RECORDS:
            raise Failure("the close button did not cancel the job: %d customers written"
                          % count)
        if not visible_windows(DESIGNER_TITLE):
            raise Failure("the designer went with the cancel dialog")
        print("%s: %d of %d customers written" % ("allowed" if allowed else "not allowed",
                                                  count, RECORDS))
        choose_file_close(designer)
        shown.wait_ended()


def run(program, shots):
    wm = start_window_manager(dict(os.environ))
    try:
        for allowed in (False, True):
            print_and_close(program, shots, allowed)
    finally:
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    run_main(run, __doc__)
