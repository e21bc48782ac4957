"""Drives the places of the designer's windows in the real receipt-layout program on an X
server with a window manager (openbox), as a user would, across a restart.

First run, on a fresh profile: Open; View > Toolbars > Report Tree and Data Tree: each first
floats where it was made (3, 107), 180 x 305, not in the screen's corner. Report > Find Text
Settings...: its title bar is dragged with the mouse, Cancel; opened again it stands where it
was dragged. Ctrl+P with the tool windows elsewhere: the Print dialog's row of OK and Cancel
is kept as a reference; the tool windows are moved (xdotool windowmove) over that row, Ctrl+P
again: the row shows as before, nothing covers it (screenshot kept). A click on the designer
leaves the tool windows above it. A double click on the designer's title bar maximises it;
File > Close. The ini file holds the dialog's and the Report Tree's places and WindowState 2.

Second run, on the same settings: Open: the designer comes up maximised, the tool windows
above it where they were moved (their caption bars show as before); Find Text Settings... where it was dragged. A double click on the
title bar makes the designer normal: 1481 pixels wide (790 scaled to the screen), centred.

Exits 77 (skipped) without openbox.

usage: drive_places.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, MAIN_TITLE, Failure, ProgramRun,  # noqa: E402
                          Screen, XDisplay, all_windows, choose_file_close, focused, geometry,
                          new_window, read_ini_section, run_main, send_close, settle,
                          settled_screenshot, visible_windows, wait_for, xdotool)
from drive_searchsettings import CANCEL_LEFT, click_button  # noqa: E402
from drive_searchsettings import TITLE as SEARCH_TITLE  # noqa: E402
from drive_searchsettings import open_dialog as open_search_settings  # noqa: E402

TOOLS = ("Report Tree", "Data Tree")
FIRST_BOUNDS = (3, 107, 180, 305)
DRAG = (-260, -110)  # the mouse's way with the dialog's title bar
SCREEN_WIDTH = 1920  # of run-under-x.sh's screen
NORMAL_WIDTH = 790 * SCREEN_WIDTH // 1024


def frame_extents(window):
    """The window manager's frame around the window: left, right, top, bottom."""
    with XDisplay() as x:
        extents = x.cardinals(window, "_NET_FRAME_EXTENTS")
    return tuple(extents) if len(extents) == 4 else (0, 0, 0, 0)


def frame_corner(window):
    """The top-left corner of the window's frame: what the program stores as its place."""
    x, y, _, _ = geometry(window)
    left, _, top, _ = frame_extents(window)
    return x - left, y - top


def maximised(window):
    with XDisplay() as x:
        states = x.atom_names(x.cardinals(window, "_NET_WM_STATE"))
    return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= set(states)


def start_window_manager(env):
    """openbox on the X server, once it has taken the screen (it marks the root window)."""
    if not shutil.which("openbox"):
        print("skipped: openbox is missing")
        sys.exit(77)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)

    def running():
        with XDisplay() as x:
            return bool(x.cardinals(x.root(), "_NET_SUPPORTING_WM_CHECK"))

    wait_for("the window manager", running)
    return wm


def title_bar(window):
    """A point on the middle of the window's title bar."""
    x, y, width, _ = geometry(window)
    _, _, top, _ = frame_extents(window)
    if top < 8:
        raise Failure("window %d has no title bar (frame %r)" % (window, frame_extents(window)))
    return x + width // 2, y - top // 2


def drag_title_bar(window, by):
    x, y = title_bar(window)
    xdotool("mousemove", x, y)
    xdotool("mousedown", 1)
    for i in range(1, 9):
        xdotool("mousemove", x + by[0] * i // 8, y + by[1] * i // 8)
        time.sleep(0.02)  # a hand's pace: the window manager follows each step
    xdotool("mouseup", 1)


def double_click_title_bar(window):
    x, y = title_bar(window)
    xdotool("mousemove", x, y, "click", "--repeat", 2, "--delay", 80, 1)


def open_designer_here():
    """Open on the main window, clicked where the frame leaves its button: the main window and
    the designer."""
    main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
    settle()
    mx, my, _, _ = geometry(main)
    xdotool("mousemove", mx + 53, my + 28, "click", 1)  # "Open" at (16, 16), 75 x 25
    designer = wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]
    settle()
    return main, designer


def show_tool(designer, downs):
    """View > Toolbars > the tool window listed after downs others."""
    focused(designer)
    for key in ("alt+v", "Right", *["Down"] * downs, "Return"):
        xdotool("key", key)
        settle()
    return wait_for("the %s window" % TOOLS[downs], lambda: visible_windows(TOOLS[downs]))[0]


def tool_windows():
    return [wait_for("the %s window" % t, lambda t=t: visible_windows(t))[0] for t in TOOLS]


def pixels(screen, box):
    x0, y0, width, height = box
    return [screen.rgb(x, y) for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


def open_print_dialog(designer):
    focused(designer)
    before = all_windows()
    xdotool("key", "ctrl+p")
    dialog = wait_for("the Print dialog", lambda: visible_windows("Print"))[0]
    new_window(before, "the Print dialog's window")
    settle()
    return dialog


def close_print_dialog(dialog):
    focused(dialog)
    xdotool("key", "Escape")
    wait_for("the Print dialog to close", lambda: not visible_windows("Print"))


def button_row(dialog):
    """The Print dialog's bottom row, where OK and Cancel stand."""
    x, y, width, height = geometry(dialog)
    return x, y + height - 44, width, 40


def caption_bar(window):
    """The caption bar the program draws atop a floating tool window."""
    x, y, width, _ = geometry(window)
    return x, y, width, 14


def overlap(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3]
            and b[1] < a[1] + a[3])


def first_run(program, shots, editor):
    main, designer = open_designer_here()
    report, data = show_tool(designer, 0), show_tool(designer, 1)
    for name, window in zip(TOOLS, (report, data)):
        if geometry(window) != FIRST_BOUNDS:
            raise Failure("the %s first floats at %r, not at %r"
                          % (name, geometry(window), FIRST_BOUNDS))
    print("tool windows first float at %r" % (FIRST_BOUNDS,))
    settled_screenshot(shots, "places-first-bounds-under-x.png")

    dialog = open_search_settings()
    settle()
    opened = frame_corner(dialog)
    drag_title_bar(dialog, DRAG)
    dragged = (opened[0] + DRAG[0], opened[1] + DRAG[1])
    wait_for("the dialog dragged to %r" % (dragged,), lambda: frame_corner(dialog) == dragged)
    click_button(dialog, CANCEL_LEFT)
    dialog = open_search_settings()
    if frame_corner(dialog) != dragged:
        raise Failure("Find Text Settings opened again at %r, not where it was dragged, %r"
                      % (frame_corner(dialog), dragged))
    print("Find Text Settings dragged from %r to %r, cancelled, opened there again"
          % (opened, dragged))
    click_button(dialog, CANCEL_LEFT)

    printing = open_print_dialog(designer)
    row = button_row(printing)
    reference = pixels(Screen(), row)
    close_print_dialog(printing)
    # Both tool windows over the row of OK and Cancel.
    moved = [(row[0] + row[2] - 200, row[1] - 240), (row[0] + row[2] - 330, row[1] - 200)]
    for window, (x, y) in zip((report, data), moved):
        xdotool("windowmove", "--sync", window, x, y, check=False)
        wait_for("a tool window at %r" % ((x, y),), lambda w=window, x=x, y=y:
                 geometry(w)[:2] == (x, y))
    printing = open_print_dialog(designer)
    row = button_row(printing)
    for name, window in zip(TOOLS, (report, data)):
        if not overlap(geometry(window), row):
            raise Failure("the %s at %r is not over the row %r" % (name, geometry(window), row))
    settled_screenshot(shots, "places-print-over-tools-under-x.png")
    shown = pixels(Screen(), row)
    differing = sum(1 for a, b in zip(reference, shown) if a != b)
    if differing > len(shown) // 100:
        raise Failure("%d of %d pixels of the Print dialog's OK and Cancel differ: the tool "
                      "windows cover them" % (differing, len(shown)))
    print("the Print dialog's OK and Cancel show above the tool windows")
    close_print_dialog(printing)

    # The designer clicked (on its status bar) comes to the front, its tool windows still above.
    bodies = [pixels(Screen(), (x, y + 30, w, h - 40))
              for x, y, w, h in (geometry(report), geometry(data))]
    dx, dy, dw, dh = geometry(designer)
    xdotool("mousemove", dx + dw // 3, dy + dh - 6, "click", 1)
    focused(designer)
    settle()
    screen = Screen()
    for name, window, before in zip(TOOLS, (report, data), bodies):
        x, y, w, h = geometry(window)
        if pixels(screen, (x, y + 30, w, h - 40)) != before:
            raise Failure("the %s went below the designer when the designer was clicked" % name)
    print("the tool windows stay above the designer when it is clicked")
    captions = [pixels(screen, caption_bar(window)) for window in (report, data)]

    double_click_title_bar(designer)
    wait_for("the designer maximised", lambda: maximised(designer))
    settle()
    print("designer maximised: %r" % (geometry(designer),))
    choose_file_close(designer)
    send_close(main)
    editor.wait_ended()

    position = read_ini_section(editor.config, "Designer Position") or {}
    search = read_ini_section(editor.config, "TextSearchSettingsDialog") or {}
    outline = read_ini_section(editor.config, "ReportOutline") or {}
    checks = [("Designer Position WindowState", position.get("WindowState"), "2"),
              ("TextSearchSettingsDialog FormLeft", search.get("FormLeft"), str(dragged[0])),
              ("TextSearchSettingsDialog FormTop", search.get("FormTop"), str(dragged[1])),
              ("ReportOutline FloatLeft", outline.get("FloatLeft"), str(moved[0][0])),
              ("ReportOutline FloatTop", outline.get("FloatTop"), str(moved[0][1]))]
    for what, value, expected in checks:
        if value != expected:
            raise Failure("the ini holds %s=%r, not %r" % (what, value, expected))
    print("ini: %s" % ", ".join("%s=%s" % (what, value) for what, value, _ in checks))
    return dragged, moved, captions


def second_run(program, shots, editor, dragged, moved, captions):
    editor.process = subprocess.Popen([program], cwd=editor.work, env=editor.env,
                                      stdout=editor.log, stderr=subprocess.STDOUT)
    main, designer = open_designer_here()
    wait_for("the designer maximised", lambda: maximised(designer))
    x, _, width, _ = geometry(designer)
    if (x, width) != (0, SCREEN_WIDTH):
        raise Failure("the maximised designer stands at %r" % (geometry(designer),))
    for name, window, (x, y) in zip(TOOLS, tool_windows(), moved):
        wait_for("the %s at %r" % (name, (x, y)), lambda w=window, x=x, y=y:
                 geometry(w)[:2] == (x, y))
    settled_screenshot(shots, "places-after-restart-under-x.png")
    # Floating since the last run, they come up before the designer: still above it.
    screen = Screen()
    for name, window, before in zip(TOOLS, tool_windows(), captions):
        differing = sum(1 for a, b in zip(before, pixels(screen, caption_bar(window))) if a != b)
        if differing > len(before) // 100:
            raise Failure("the %s's caption bar does not show: it is below the designer" % name)
    print("after the restart: the designer maximised, the tool windows above it at %r"
          % (moved,))

    dialog = open_search_settings()
    if frame_corner(dialog) != dragged:
        raise Failure("after the restart Find Text Settings opened at %r, not at %r"
                      % (frame_corner(dialog), dragged))
    click_button(dialog, CANCEL_LEFT)
    print("after the restart: Find Text Settings opens at %r" % (dragged,))

    double_click_title_bar(designer)
    wait_for("the designer normal", lambda: not maximised(designer))
    wait_for("the designer %d wide, centred" % NORMAL_WIDTH,
             lambda: geometry(designer)[2] == NORMAL_WIDTH and
             abs(2 * frame_corner(designer)[0] + NORMAL_WIDTH - SCREEN_WIDTH) <= 4)
    print("made normal: %r" % (geometry(designer),))
    choose_file_close(designer)
    send_close(main)
    editor.wait_ended()


def run(program, shots):
    wm = start_window_manager(os.environ)
    try:
        with ProgramRun(program, "places-under-x-") as editor:
            second_run(program, shots, editor, *first_run(program, shots, editor))
    finally:
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    run_main(run, __doc__)
