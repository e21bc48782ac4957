"""Drives the real receipt-layout program under a window manager (openbox), as a user would,
for how its windows stand and look there.

Open; View > Toolbars > Report Tree, moved over the workspace; File > Close and Open again:
the tree floats since before the designer came up. A click on a label of the workspace
raises the designer: the tree stays above it (the window manager's stacking, and the tree's
pixels as before; screenshot). File > Page Setup...: the window manager offers it neither
minimise nor maximise (screenshot of its title bar); "abc" typed as the top margin, OK: the
"Invalid Value" warning offers neither either, and its caption shows whole (screenshot);
Return closes it, Page Setup stays. Groups (sizeable), Outline Settings, Find Text Settings,
Print, New Items and About: none offers minimise or maximise either. The modal designer
minimised comes back; minimised behind Page Setup, it comes back when the user clicks the main
window that waits for it.

Exits 77 (skipped) without openbox.

usage: drive_frames.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, LABEL_HEIGHT, LABEL_LEFT, LABEL_TOP,  # noqa: E402
                          LABEL_WIDTH, MM_PER_PIXEL, Failure, ProgramRun, Screen,
                          XDisplay, choose_file_close, focused, geometry, run_main, send_close,
                          settle, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)
from drive_pagesetup import CANCEL, MARGINS_TAB, OK, click, page_setup  # noqa: E402
from drive_places import (caption_bar, open_designer_here, pixels, show_tool,  # noqa: E402
                          start_window_manager)

TOP_MARGIN = (240, 57)  # Page Setup's first edit on the Margins tab
# Dialogs of the designer's menus, by the keys that open them (Report menu: Data, Title,
# Summary, Header, Footer, Page Style, Groups, Outline Settings, Find Text Settings).
OTHER_DIALOGS = [
    ("Groups", ["alt+r", "g"]),
    ("Outline Settings", ["alt+r"] + ["Down"] * 7 + ["Return"]),
    ("Find Text Settings", ["alt+r"] + ["Down"] * 8 + ["Return"]),
    ("Print", ["ctrl+p"]),
    ("New Items", ["ctrl+n"]),
    ("About", ["alt+h", "a"]),
]


def net_states(window):
    with XDisplay() as x:
        return set(x.atom_names(x.cardinals(window, "_NET_WM_STATE")))


def allowed_actions(window):
    with XDisplay() as x:
        return set(x.atom_names(x.cardinals(window, "_NET_WM_ALLOWED_ACTIONS")))


def stacking():
    """The managed windows, bottom to top."""
    with XDisplay() as x:
        return list(x.cardinals(x.root(), "_NET_CLIENT_LIST_STACKING"))


def without_size_buttons(window, what):
    """The window manager offers the window neither minimise nor maximise (its title bar then
    shows neither button)."""
    actions = wait_for("the window manager to manage %s" % what,
                       lambda: allowed_actions(window))
    offered = actions & {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                         "_NET_WM_ACTION_MAXIMIZE_VERT"}
    if offered:
        raise Failure("%s offers %s" % (what, ", ".join(sorted(offered))))
    print("%s: neither minimise nor maximise offered" % what)


def shown(window):
    """Mapped and not minimised (hidden) by the window manager."""
    return window in visible_windows(DESIGNER_TITLE) and \
        "_NET_WM_STATE_HIDDEN" not in net_states(window)


def tree_stays_above(shots, designer):
    tree = wait_for("the Report Tree", lambda: visible_windows("Report Tree"))[0]
    origin = settled_workspace(designer)
    # Its caption bar: the tree below it shows the clicked label chosen.
    bar = caption_bar(tree)
    before = pixels(Screen(), bar)
    label = (origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
             origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL))
    xdotool("mousemove", *label, "click", 1)
    focused(designer)
    settle()
    order = stacking()
    if order.index(tree) < order.index(designer):
        raise Failure("a click on a label put the designer above the Report Tree")
    if pixels(Screen(), bar) != before:
        raise Failure("the Report Tree does not show as before the click: the designer "
                      "covers it")
    settled_screenshot(shots, "frames-tree-above-designer-under-x.png")
    print("a click on a label leaves the Report Tree, floating since before Open, above the "
          "designer")


def dialogs_without_size_buttons(shots, designer):
    dialog = page_setup()
    settle()
    without_size_buttons(dialog, "Page Setup")
    settled_screenshot(shots, "frames-page-setup-under-x.png")
    click(dialog, MARGINS_TAB)
    click(dialog, TOP_MARGIN)
    xdotool("key", "ctrl+a", "type", "--delay", "30", "abc")
    click(dialog, OK)
    box = wait_for("the warning", lambda: visible_windows("Warning"))[0]
    without_size_buttons(box, "the warning")
    focused(box)
    settled_screenshot(shots, "frames-warning-under-x.png")
    print("the warning box, %d pixels wide" % geometry(box)[2])
    xdotool("key", "Return")
    wait_for("the warning to close", lambda: not visible_windows("Warning"))
    if not visible_windows("Page Setup"):
        raise Failure("OK with a margin of \"abc\" closed Page Setup")
    click(dialog, CANCEL)
    wait_for("Page Setup to close", lambda: not visible_windows("Page Setup"))

    for title, keys in OTHER_DIALOGS:
        focused(designer)
        for key in keys:
            xdotool("key", key)
            settle()  # the menu open before the next key
        dialog = wait_for("the %s dialog" % title, lambda: visible_windows(title))[0]
        without_size_buttons(dialog, title)
        focused(dialog)
        xdotool("key", "Escape")
        wait_for("%s to close" % title, lambda: not visible_windows(title))


def designer_comes_back(main, designer):
    focused(designer)
    xdotool("windowminimize", designer)
    wait_for("the minimised designer back", lambda: shown(designer))
    print("the modal designer, minimised, comes back")

    dialog = page_setup()
    settle()
    xdotool("windowminimize", designer)
    wait_for("the designer minimised behind Page Setup", lambda: not shown(designer))
    mx, my, mw, mh = geometry(main)
    xdotool("mousemove", mx + mw // 2, my + mh // 2, "click", 1)
    wait_for("the designer back after a click on the main window", lambda: shown(designer))
    print("minimised behind Page Setup, the designer comes back on a click on the main window")
    focused(dialog)
    click(dialog, CANCEL)
    wait_for("Page Setup to close", lambda: not visible_windows("Page Setup"))


def run(program, shots):
    wm = start_window_manager(os.environ)
    try:
        with ProgramRun(program, "frames-under-x-") as editor:
            main, designer = open_designer_here()
            tree = show_tool(designer, 0)
            dx, dy, dw, _ = geometry(designer)
            place = (dx + dw - 420, dy + 160)
            xdotool("windowmove", "--sync", tree, *place, check=False)
            wait_for("the Report Tree over the workspace", lambda: geometry(tree)[:2] == place)
            choose_file_close(designer)
            main, designer = open_designer_here()

            tree_stays_above(shots, designer)
            dialogs_without_size_buttons(shots, designer)
            designer_comes_back(main, designer)

            choose_file_close(designer)
            send_close(main)
            # Nothing was changed (Page Setup and the other dialogs were cancelled, the tool
            # window only moved): the program ends without asking to save.
            ended = wait_for("the program to end",
                             lambda: editor.process.poll() is not None or
                             visible_windows("Confirm"))
            if ended is not True:
                raise Failure("closing asked to save, though every dialog was cancelled")
            editor.wait_ended()
    finally:
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    run_main(run, __doc__)
