"""Drives the calculation order dialog on an X server with xdotool as a user does: the
variable varC is clicked in the list of the detail band's variables and moved up twice with
the up arrow. The first run confirms with OK and the saved template must hold the new orders
(varC first); the second run closes the dialog with its close box, as a window manager asks,
and the saved template must hold the orders the variables had before (varA, varB, varC).
The orders are read with a stream reader of our own. A screenshot of the moved list is kept
for a person to look at.

usage: drive_calcorder.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "app", "underx"))
import componentstream  # noqa: E402
from drive_editor import (Failure, ProgramRun, geometry, run_main, send_close,  # noqa: E402
                          settled_screenshot, visible_windows, wait_for, xdotool)

TITLE = "Calc Order"
# Client positions of the dialog's controls: the third row of the variable list, the up
# arrow, OK.
THIRD_VARIABLE = (200, 73)
MOVE_UP = (342, 92)
OK = (235, 240)
SAVED = "orders.rtm"


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def saved_orders(path):
    with open(path, "rb") as f:
        roots = componentstream.read_template(f.read())
    orders = {}
    for root in roots:
        for obj in componentstream.walk(root):
            if obj["class"] == "TppVariable":
                orders[obj["name"]] = obj["props"].get("CalcOrder")
    return orders


def run_once(program, shots, close_box):
    with ProgramRun(program, "calcorder-under-x-",
                    args=lambda scratch: [os.path.join(scratch, SAVED)], folder=".") as run:
        dialog = wait_for("the dialog", lambda: visible_windows(TITLE))[0]
        xdotool("windowactivate", "--sync", dialog, check=False)
        click(dialog, THIRD_VARIABLE)
        xdotool("sleep", "0.3")
        click(dialog, MOVE_UP)
        xdotool("sleep", "0.3")
        click(dialog, MOVE_UP)
        xdotool("sleep", "0.3")
        if close_box:
            settled_screenshot(shots, "calcorder-under-x.png")
            send_close(dialog)
        else:
            click(dialog, OK)
        run.wait_ended()
        return saved_orders(os.path.join(run.scratch, SAVED))


def run(program, shots):
    moved = run_once(program, shots, close_box=False)
    expected = {"varA": 1, "varB": 2, "varC": 0}
    if moved != expected:
        raise Failure("after two moves up and OK the saved orders are %r, not %r"
                      % (moved, expected))
    print("OK kept the moved orders: %r" % moved)
    closed = run_once(program, shots, close_box=True)
    # The first of a band's variables stores no order (0 is the stream's default).
    kept = {name: order or 0 for name, order in closed.items()}
    expected = {"varA": 0, "varB": 1, "varC": 2}
    if kept != expected:
        raise Failure("after two moves up and the close box the saved orders are %r, not %r"
                      % (closed, expected))
    print("the close box gave the orders back: %r" % kept)


if __name__ == "__main__":
    run_main(run, __doc__)
