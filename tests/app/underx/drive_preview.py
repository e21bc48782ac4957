"""Drives the designer's Preview tab in the real receipt-layout program on an X server with
xdotool: Open, click the Preview tab, the generated receipt page shows (a white page with
ink on it); back on Design the workspace returns, and the designer closes normally.
Screenshots are kept for a person to look at.

usage: drive_preview.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun, Screen,  # noqa: E402
                          geometry, open_designer, run_main, send_close, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)

# Client positions of the page tabs.
DESIGN_TAB = (40, 36)
PREVIEW_TAB = (101, 36)


def page_shown(designer):
    """The preview's page: a black-framed white rectangle at least 300 pixels high on the
    scroll box, with dark ink inside it. Answers its box or None."""
    wx, wy, ww, wh = geometry(designer)
    screen = Screen()

    def white(p):
        return min(p) >= 250

    y = wy + wh // 2
    # Right of the outline pane, the frame's left and right edges are the outermost black.
    black = [x for x in range(wx + 130, wx + ww - 20) if max(screen.rgb(x, y)) < 40]
    if not black or black[-1] - black[0] < 200:
        return None
    left, right = black[0], black[-1]
    x = left + 3  # inside the page's left margin
    top = y
    while top > wy and white(screen.rgb(x, top - 1)):
        top -= 1
    bottom = y
    while bottom < wy + wh - 1 and white(screen.rgb(x, bottom + 1)):
        bottom += 1
    if bottom - top < 300:
        return None
    ink = sum(1 for yy in range(top, bottom, 2) for xx in range(left + 2, right - 2, 2)
              if max(screen.rgb(xx, yy)) < 100)
    return (left, top, right, bottom) if ink > 50 else None


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def run(program, shots):
    with ProgramRun(program, "receipt-preview-") as editor:
        main, designer = open_designer()
        settled_workspace(designer)

        click(designer, PREVIEW_TAB)
        box = wait_for("the receipt page on the Preview tab", lambda: page_shown(designer))
        settled_screenshot(shots, "designer-preview.png")
        print("preview page at %s" % (box,))

        click(designer, DESIGN_TAB)
        settled_workspace(designer)
        settled_screenshot(shots, "designer-after-preview.png")

        xdotool("key", "alt+f")
        xdotool("key", "c")
        wait_for("the designer to close", lambda: not visible_windows(DESIGNER_TITLE))
        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
