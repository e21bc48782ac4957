"""Drives the designer's tool windows and Save in the real receipt-layout program on an X
server with xdotool, across a restart, as a user would.

First run: Open; View > Toolbars > Report Tree; the floating Report Tree is dragged by its
caption bar onto the left edge of the Design page, where it docks and pushes the workspace
right. The label "Received From" clicked on the workspace marks its node in the object
outline; a right-click on the node, Rename; in the rename box End, Ctrl+A and Delete, then
Escape: the keys act on the box's text (had Ctrl+A selected every component, Delete would
take them all away). The same again with Edit > Select All in place of Ctrl+A, the Edit
menu opened with a click on the menu bar. A right-click on the object outline opens its
menu, and "Object Outline" hides that outline (the report outline is hidden from the start:
the inspector stays alone); File > Close, Save on the main window; the program ends. The
saved "Vantorin.rtm" read back with componentstream.py holds every label of the receipt,
the renamed one with its name and caption; it is removed before the second run.

Second run, on the same settings: Open; the Report Tree is docked again and as wide as
before (the workspace stands where it stood); a right-click on the inspector opens the
Report Tree's menu, whose "Object Outline" brings the outline back. Ctrl+S on the built-in
layout, whose stored name is a Windows path ("C:\\...\\rptReceipt01.rtm"), opens the Save As
dialog; it is cancelled, and the working folder holds no folder "C:". The designer's ini file
read with configparser holds the docked window and its panes. Screenshots of each step are
kept for a person to look at.

usage: drive_tools.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MM_PER_PIXEL, Failure, ProgramRun, Screen,
                          all_windows, choose_file_close, focused, geometry, new_window,
                          open_designer, read_ini_section, run_main, send_close, settle,
                          settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)
from drive_labels import highlighted_row  # noqa: E402

TREE_TITLE = "Report Tree"
LABELS = 38  # the receipt's labels: 19 in each copy


def keys(*names):
    for name in names:
        xdotool("key", name)
        settle()


def show_report_tree(designer):
    """View > Toolbars > its first entry, the Report Tree."""
    focused(designer)
    keys("alt+v", "Right", "Return")
    return wait_for("the Report Tree window", lambda: visible_windows(TREE_TITLE))[0]


def drag(start, end, steps=8):
    xdotool("mousemove", *start)
    xdotool("mousedown", 1)
    for i in range(1, steps + 1):
        xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                start[1] + (end[1] - start[1]) * i // steps)
    xdotool("mouseup", 1)


def tree_menu_at(point, what):
    """A right-click at the point: the Report Tree's menu, a window of its own."""
    before = all_windows()
    xdotool("mousemove", *point, "click", 3)
    try:
        return new_window(before, what)
    except Failure:
        raise Failure("no menu opened on a right-click on the %s" % what.split(" on the ")[-1])


def choose_object_outline():
    """The menu's second entry, "Object Outline", by the keys."""
    keys("Down", "Down", "Return")


def close_program(editor, main, save=False):
    """File > Close (once the designer has the keyboard and the menu is open: under load a
    key sent earlier goes nowhere), Save on the main window when asked, and the end."""
    choose_file_close(visible_windows(DESIGNER_TITLE)[0])
    if save:
        # Once the main window has the keyboard back: until the designer's modal loop has
        # ended (slow under valgrind), a click there goes nowhere.
        focused(main)
        # The main window's "Save" button at (104, 16), 75 x 25.
        mx, my, _, _ = geometry(main)
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
    before = all_windows()
    send_close(main)
    # The main window may ask about its own unsaved layout: No.
    wait_for("the program to end or ask",
             lambda: editor.process.poll() is not None or sorted(all_windows() - before))
    if editor.process.poll() is None:
        xdotool("key", "n")
    editor.wait_ended()


def still_running(editor, when):
    if editor.process.poll() is not None:
        raise Failure("the program ended (%d) %s" % (editor.process.returncode, when))


def edit_menu_entry(corner, key):
    """The Edit menu opened with a click on "Edit", 55 pixels into the designer's menu bar,
    and the entry of that key chosen."""
    before = all_windows()
    xdotool("mousemove", corner[0] + 55, corner[1] + 8, "click", 1)
    new_window(before, "the Edit menu")
    keys(key)


def rename_then(editor, node, select_all, shots, shot):
    """A right-click on the node, Rename (its "m"); in the box End, then select_all, Delete
    and Escape."""
    before = all_windows()
    xdotool("mousemove", *node, "click", 3)
    new_window(before, "the Report Tree menu on the label's node")
    keys("m")
    keys("End")
    select_all()
    still_running(editor, "at Select All in the rename box")
    settled_screenshot(shots, shot)
    keys("Delete")
    keys("Escape")
    still_running(editor, "at Escape in the rename box")


def check_saved_labels(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    everything = list(componentstream.walk(objects[0]))
    labels = [o for o in everything if o["class"] == "TppLabel"]
    if len(labels) != LABELS:
        raise Failure("the saved receipt holds %d labels, not %d" % (len(labels), LABELS))
    label = next((o for o in labels if o["name"] == LABEL), None)
    if not label or label["props"].get("UserName") != "Label206" \
            or label["props"].get("Caption") != "Received From":
        raise Failure("%s is saved as %r" % (LABEL, label and label["props"]))
    print("saved layout read back: %d labels, %s named %s" % (len(labels), LABEL,
                                                            label["props"]["UserName"]))


def run(program, shots):
    with ProgramRun(program, "tools-under-x-") as editor:
        # --- first run ---
        main, designer = open_designer()
        plain = settled_workspace(designer)
        tree = show_report_tree(designer)
        tx, ty, tw, _ = geometry(tree)
        dx, dy, dw, dh = geometry(designer)
        # By its caption bar onto the left edge of the Design page.
        drag((tx + 40, ty + 7), (dx + 6, dy + dh // 2))
        wait_for("the Report Tree docked", lambda: not visible_windows(TREE_TITLE))
        docked = wait_for("the workspace pushed right",
                          lambda: (lambda o: o if o[0] > plain[0] + tw // 2 else None)(
                              settled_workspace(designer)))
        print("docked: the workspace moved from x %d to x %d (the window is %d wide)"
              % (plain[0], docked[0], tw))
        settled_screenshot(shots, "tools-under-x-docked.png")

        # The label clicked on the workspace: the object outline marks its node, above the
        # inspector in the docked window.
        xdotool("mousemove", docked[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
                docked[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL), "click", 1)
        outline_box = (dx + 4, docked[1], docked[0] - dx - 24, dy + dh * 3 // 4 - docked[1])
        node = wait_for("the label's node marked in the object outline",
                        lambda: highlighted_row(Screen(), outline_box))
        rename_then(editor, node, lambda: keys("ctrl+a"), shots,
                    "tools-under-x-rename-ctrl-a.png")
        print("rename box: Ctrl+A, Delete, Escape; the program lives")
        rename_then(editor, node, lambda: edit_menu_entry((dx, dy), "l"), shots,
                    "tools-under-x-rename-select-all.png")
        print("rename box: Edit > Select All, Delete, Escape; the program lives")

        # The object outline lies in the upper half of the docked window, the inspector in
        # the lower half; the window starts at the Design page's left edge.
        left = dx + 60
        outline = (left, docked[1] + 60)
        inspector = (left, dy + dh - 120)
        tree_menu_at(outline, "the Report Tree menu on the object outline")
        settled_screenshot(shots, "tools-under-x-outline-menu.png")
        choose_object_outline()
        close_program(editor, main, save=True)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        check_saved_labels(saved)
        # Gone again: the second run's Open finds no file and Ctrl+S meets the stored name.
        os.remove(saved)
        panes = read_ini_section(editor.config, "ReportOutline") or {}
        if panes.get("DockName") != "dckDesignLeft" or panes.get("ObjectOutlineVisible") != "0":
            raise Failure("after the first run the ini holds [ReportOutline] %r" % panes)

        # --- second run, on the same settings ---
        editor.process = subprocess.Popen([program], cwd=editor.work, env=editor.env,
                                          stdout=editor.log, stderr=subprocess.STDOUT)
        main, designer = open_designer()
        again = settled_workspace(designer)
        settled_screenshot(shots, "tools-under-x-restarted.png")
        if abs(again[0] - docked[0]) > 1:
            raise Failure("after the restart the workspace stands at x %d; docked it stood at "
                          "x %d, without the window at x %d" % (again[0], docked[0], plain[0]))
        print("after the restart: the workspace at x %d again" % again[0])

        tree_menu_at(inspector, "the Report Tree menu on the inspector")
        settled_screenshot(shots, "tools-under-x-inspector-menu.png")
        choose_object_outline()

        # Ctrl+S on the built-in layout: its stored name is no place on this machine.
        focused(designer)
        before = all_windows()
        xdotool("key", "ctrl+s")
        try:
            dialog = new_window(before, "the Save As dialog")
        except Failure:
            made = sorted(os.listdir(editor.work))
            raise Failure("Ctrl+S opened no Save As dialog; the working folder holds %r" % made)
        print("Ctrl+S: \"%s\"" % xdotool("getwindowname", dialog).strip())
        settled_screenshot(shots, "tools-under-x-save-as.png")
        # Its Cancel button (the chooser takes no keys without a window manager).
        cx, cy, cw, ch = geometry(dialog)
        xdotool("mousemove", cx + cw - 52, cy + ch - 25, "click", 1)
        wait_for("the dialog to close", lambda: dialog not in all_windows())
        made = sorted(os.listdir(editor.work))
        if made:
            raise Failure("the working folder holds %r after a cancelled Save" % made)
        print("cancelled: the working folder is empty")

        close_program(editor, main)
        panes = read_ini_section(editor.config, "ReportOutline") or {}
        if panes.get("DockName") != "dckDesignLeft" or panes.get("ObjectOutlineVisible") != "1":
            raise Failure("after the second run the ini holds [ReportOutline] %r" % panes)
        print("ini [ReportOutline]: DockName %s, ObjectOutlineVisible %s"
              % (panes["DockName"], panes["ObjectOutlineVisible"]))


if __name__ == "__main__":
    run_main(run, __doc__)
