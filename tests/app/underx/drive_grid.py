"""Drives the grid options dialog of the real receipt-layout program on an X server with
xdotool: Open, View > Grid Options..., then the sizes 1, 129 and "abc" are typed and each
is refused with its error box while the dialog stays open; 2 and 128 are taken, and once
the designer closes they stand in the designer's ini file. A screenshot of the dialog is
kept for a person to look at. Then a settings file holding spacings the dialog refuses
(YGridSpace=2147483647, XGridSpace=0) is opened with the grid shown: the designer paints
its workspace, stays alive, and writes the default spacing 8 back.

usage: drive_grid.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DEADLINE, DESIGNER_TITLE, Failure, ProgramRun, Screen,  # noqa: E402
                          choose_file_close, geometry, open_designer, read_ini_section, run_main,
                          send_close, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)

GRID_TITLE = "Grid Options"
GRID_GREY = (128, 128, 128)
ERROR_TITLE = "Error"
# Client positions of the dialog's controls (its stored layout).
X_EDIT = (209 + 40, 7 + 10)
Y_EDIT = (209 + 40, 31 + 10)
OK = (132 + 37, 72 + 11)


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def type_into(window, point, text):
    click(window, point)
    xdotool("key", "ctrl+a")
    xdotool("key", "BackSpace")
    if text:
        xdotool("type", "--delay", "20", text)


def run(program, shots):
    with ProgramRun(program, "grid-under-x-") as editor:
        main, designer = open_designer()
        xdotool("windowactivate", "--sync", designer, check=False)

        # View > Grid Options...: the third entry of the View menu, after Toolbars and Rulers.
        xdotool("key", "alt+v")
        xdotool("key", "Down", "key", "Down")
        xdotool("key", "Return")
        dialog = wait_for("the grid dialog", lambda: visible_windows(GRID_TITLE))[0]

        os.makedirs(shots, exist_ok=True)
        shot = os.path.join(shots, "grid-dialog-under-x.png")
        subprocess.run(["import", "-silent", "-window", "root", shot], check=True,
                       timeout=DEADLINE)
        print("screenshot: " + shot)

        for text in ["1", "129", "abc"]:
            type_into(dialog, X_EDIT, text)
            click(dialog, OK)
            box = wait_for("the error box for %r" % text, lambda: visible_windows(ERROR_TITLE))[0]
            xdotool("windowactivate", "--sync", box, check=False)
            xdotool("key", "Return")
            wait_for("the error box to close", lambda: not visible_windows(ERROR_TITLE))
            if not visible_windows(GRID_TITLE):
                raise Failure("the dialog closed on the grid size %r" % text)
            print("refused: %r" % text)

        type_into(dialog, X_EDIT, "2")
        type_into(dialog, Y_EDIT, "128")
        click(dialog, OK)
        wait_for("the grid dialog to close", lambda: not visible_windows(GRID_TITLE))

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        send_close(main)
        editor.wait_ended()
        grid = read_ini_section(editor.config, "Grid Options")
        if not grid:
            raise Failure("no [Grid Options] in the designer's ini file")
        if (grid.get("XGridSpace"), grid.get("YGridSpace")) != ("2", "128"):
            raise Failure("the ini holds %r" % grid)
        print("ini: %r" % grid)

    run_out_of_range(program, shots)


def out_of_range_settings(scratch):
    """The settings file as a hand edit leaves it, written before the program starts."""
    config = os.path.join(scratch, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Quorvex.ini"), "w") as ini:
        ini.write("[Grid Options]\nDisplayGrid=1\nXGridSpace=0\nYGridSpace=2147483647\n")
    return ()


def check_grid_dots(origin):
    """The grid is painted at the spacing of 8: grey dots every 8 pixels from the
    workspace's corner along its top row and down its left edge, white between them."""
    ox, oy = origin
    screen = Screen()
    along = [(ox + 8 * k, oy) for k in range(40)] + [(ox, oy + 8 * k) for k in range(1, 40)]
    between = [(x + 4, y) if y == oy else (x, y + 4) for x, y in along]
    dots = sum(screen.rgb(x, y) == GRID_GREY for x, y in along)
    blanks = sum(min(screen.rgb(x, y)) >= 245 for x, y in between)
    print("grid: %d of %d dots, %d of %d blanks between" % (dots, len(along), blanks,
                                                             len(between)))
    # A label's frame may cover a few.
    if dots < len(along) * 9 // 10 or blanks < len(between) * 9 // 10:
        raise Failure("no grid of spacing 8 at the workspace's corner")


def run_out_of_range(program, shots):
    with ProgramRun(program, "grid-settings-under-x-", args=out_of_range_settings) as editor:
        main, designer = open_designer()
        xdotool("windowactivate", "--sync", designer, check=False)
        origin = settled_workspace(designer)
        settled_screenshot(shots, "grid-out-of-range-settings-under-x.png")
        check_grid_dots(origin)
        if editor.process.poll() is not None:
            raise Failure("the program ended painting the grid: %d" % editor.process.returncode)
        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        send_close(main)
        editor.wait_ended()
        grid = read_ini_section(editor.config, "Grid Options")
        if (grid.get("XGridSpace"), grid.get("YGridSpace")) != ("8", "8"):
            raise Failure("the ini holds %r" % grid)
        print("out-of-range spacings read as 8: %r" % grid)


if __name__ == "__main__":
    run_main(run, __doc__)
