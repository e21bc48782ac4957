"""Drives the real receipt-layout program under a window manager (openbox), as a user would,
across a restart: a toolbar left floating and the Report Tree left docked come back as they
were left.

First run, on a fresh profile: Open; View > Toolbars > Align or Space; its grip on the dock is
dragged with the mouse onto the workspace, where the toolbar floats. Its ten buttons show
(the window's pixels are kept as the reference); the mouse brought onto one of them, with no
click in the toolbar before, brings up its hint. View > Toolbars > Report Tree,
dragged by its caption bar onto the left edge of the Design page, where it docks. File >
Close, the program closed. The ini file holds the toolbar floating and the Report Tree docked
with its object outline at a usable height.

Second run, on the same settings: Open: the toolbar floats where it was left, its window's
pixels those of the first run (the buttons are drawn), and a button hovered shows its hint,
also once the Data Tree is shown and has the keyboard; the Report Tree is docked, its object
outline pane as high as before and usable.
Screenshots of each step are kept for a person to look at.

Exits 77 (skipped) without openbox.

usage: drive_restore.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (Failure, ProgramRun, Screen, all_windows,  # noqa: E402
                          choose_file_close, focused, geometry, new_window, read_ini_section,
                          run_main, send_close, settle, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)
from drive_palettes import toolbar_grips  # noqa: E402
from drive_places import (TOOLS, drag_title_bar, open_designer_here,  # noqa: E402
                          show_tool, start_window_manager)

ALIGN_DOWNS = 11  # Align or Space: the Toolbars menu's last entry
ALIGN_BUTTONS = 10
BUTTONS = 20  # the rows of a floating toolbar's window that its buttons fill
BUTTON_WIDTH = 23
HINT_DELAY = 6  # seconds: the toolkit waits 0.7 s, a loaded machine longer
USABLE_PANE = 40  # the least height at which a pane shows its title and a row of its tree


def keys(*names):
    for name in names:
        xdotool("key", name)
        settle()


def show_align_toolbar(designer):
    focused(designer)
    keys("alt+v", "Right", *(["Down"] * ALIGN_DOWNS), "Return")


def pixels(box):
    screen = Screen()
    x0, y0, width, height = box
    return [screen.rgb(x, y) for y in range(y0, y0 + height) for x in range(x0, x0 + width)]


def body(window):
    """The floating toolbar's row of buttons, below its caption bar."""
    x, y, width, height = geometry(window)
    return x, y + height - BUTTONS, width, BUTTONS


def inked(box):
    """How many of the box's pixels are not the window's face colour (its first pixel)."""
    shown = pixels(box)
    face = shown[0]
    return sum(1 for p in shown if max(abs(a - b) for a, b in zip(p, face)) > 24)


def float_align_toolbar(designer):
    """The Align or Space toolbar shown, its grip dragged by hand onto the workspace: the
    window it floats in."""
    show_align_toolbar(designer)
    rows = toolbar_grips(designer)
    if len(rows) != 2:
        raise Failure("the dock shows %d toolbar rows, not the components and Align: %r"
                      % (len(rows), rows))
    grip = rows[1]
    dx, dy, dw, dh = geometry(designer)
    drop = (dx + dw // 2, dy + dh // 2)
    before = all_windows()
    xdotool("mousemove", *grip)
    xdotool("mousedown", 1)
    for i in range(1, 11):
        xdotool("mousemove", grip[0] + (drop[0] - grip[0]) * i // 10,
                grip[1] + (drop[1] - grip[1]) * i // 10)
        settle()
    xdotool("mouseup", 1)
    settle()
    new = sorted(all_windows() - before)
    if len(new) != 1:
        raise Failure("the dragged toolbar floats in %d new windows: %r" % (len(new), new))
    return new[0]


def hint_shown(toolbar, button, shots, name):
    """The mouse brought onto a button of the floating toolbar, nothing clicked, and held
    there: the hint's window comes up just below the cursor with its text in it. Its
    screenshot is kept."""
    x, y, _, height = body(toolbar)
    at = (x + 1 + button * BUTTON_WIDTH + BUTTON_WIDTH // 2, y + height // 2)
    xdotool("mousemove", at[0], at[1] + 60)
    settle()
    before = all_windows()
    for step in (6, 3, 0):
        xdotool("mousemove", at[0] + step, at[1] + step)
        time.sleep(0.05)
    try:
        hint = new_window(before, "the hint of button %d" % button, deadline=HINT_DELAY)
    finally:
        settled_screenshot(shots, name)
    box = geometry(hint)
    hx, hy, hw, hh = box
    if not (at[0] - hw < hx <= at[0] + 10 and at[1] < hy <= at[1] + 40):
        raise Failure("button %d at %r shows a window at %r, not its hint" % (button, at, box))
    if inked(box) < 20:
        raise Failure("the hint of button %d at %r shows no text" % (button, box))
    xdotool("mousemove", at[0], at[1] + 60)
    return box


def floating_window_at(place):
    """The program's window standing at place (x, y), once it shows."""
    def found():
        return next((w for w in all_windows() if geometry(w)[:2] == place), None)
    return wait_for("a window at %r" % (place,), found)


def dock_report_tree(designer):
    tree = show_tool(designer, 0)
    tx, ty, tw, _ = geometry(tree)
    dx, dy, dw, dh = geometry(designer)
    xdotool("mousemove", tx + 40, ty + 7)
    xdotool("mousedown", 1)
    end = (dx + 6, dy + dh // 2)
    for i in range(1, 9):
        xdotool("mousemove", tx + 40 + (end[0] - tx - 40) * i // 8,
                ty + 7 + (end[1] - ty - 7) * i // 8)
        settle()
    xdotool("mouseup", 1)
    wait_for("the Report Tree docked", lambda: not visible_windows(TOOLS[0]))


def close_program(editor, main, designer):
    choose_file_close(designer)
    send_close(main)
    editor.wait_ended()


def stored_panes(editor, when):
    panes = read_ini_section(editor.config, "ReportOutline") or {}
    heights = {k: int(panes.get(k, "-1")) for k in ("ObjectOutlineHeight",
                                                    "ObjectInspectorHeight")}
    if panes.get("DockName") != "dckDesignLeft":
        raise Failure("%s the ini holds the Report Tree at %r" % (when, panes.get("DockName")))
    for key, value in heights.items():
        if value < USABLE_PANE:
            raise Failure("%s the ini holds %s=%d" % (when, key, value))
    print("%s: the Report Tree docked, %s" % (when, heights))
    return heights


def run(program, shots):
    wm = start_window_manager(os.environ)
    try:
        with ProgramRun(program, "restore-under-x-") as editor:
            # --- first run ---
            main, designer = open_designer_here()
            settled_workspace(designer)
            toolbar = float_align_toolbar(designer)
            place = geometry(toolbar)
            settled_screenshot(shots, "restore-toolbar-floated.png")
            reference = pixels(body(toolbar))
            drawn = inked(body(toolbar))
            if drawn < 40 * ALIGN_BUTTONS:
                raise Failure("the floated toolbar shows %d inked pixels: no buttons" % drawn)
            print("the Align toolbar floats at %r, %d pixels inked" % (place, drawn))
            print("its third button, hovered, shows its hint at %r"
                  % (hint_shown(toolbar, 2, shots, "restore-toolbar-dragged-hint.png"),))
            dock_report_tree(designer)
            settled_screenshot(shots, "restore-tree-docked.png")
            close_program(editor, main, designer)
            align = read_ini_section(editor.config, "Align") or {}
            if align.get("DockName", "?") != "" or align.get("Visible") != "1":
                raise Failure("after the first run the ini holds [Align] %r" % align)
            first = stored_panes(editor, "after the first run")

            # --- second run, on the same settings ---
            editor.process = subprocess.Popen([program], cwd=editor.work, env=editor.env,
                                              stdout=editor.log, stderr=subprocess.STDOUT)
            main, designer = open_designer_here()
            settled_workspace(designer)
            toolbar = floating_window_at(place[:2])
            if geometry(toolbar) != place:
                raise Failure("after the restart the toolbar floats at %r, not at %r"
                              % (geometry(toolbar), place))
            settled_screenshot(shots, "restore-toolbar-restarted.png")
            shown = pixels(body(toolbar))
            differing = sum(1 for a, b in zip(reference, shown) if a != b)
            if differing > len(shown) // 100:
                raise Failure("after the restart %d of %d pixels of the floating toolbar differ "
                              "from the first run's: its buttons are not drawn"
                              % (differing, len(shown)))
            print("after the restart: the toolbar at %r shows its buttons as before" % (place,))
            print("its first button, hovered, shows its hint at %r"
                  % (hint_shown(toolbar, 0, shots, "restore-toolbar-restarted-hint.png"),))
            # Another floating tool shown, which takes the keyboard: the toolbar's hints show
            # all the same.
            data_tree = show_tool(designer, 1)
            focused(data_tree)
            print("with the Data Tree active the second button shows its hint at %r"
                  % (hint_shown(toolbar, 1, shots, "restore-toolbar-beside-active-tool-hint.png"),))
            if visible_windows(TOOLS[0]):
                raise Failure("after the restart the Report Tree floats")
            settled_screenshot(shots, "restore-tree-restarted.png")
            close_program(editor, main, designer)
            second = stored_panes(editor, "after the second run")
            if second != first:
                raise Failure("the Report Tree's panes changed across the restart: %r, then %r"
                              % (first, second))
    finally:
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    run_main(run, __doc__)
