"""Drives the Object Inspector and the editors of the floating Report Tree in the real
receipt-layout program on an X server with xdotool, as a user would.

Save first keeps the layout as it is. Open; View > Toolbars > Report Tree (it floats);
a click on "Received From" on the workspace shows it in the inspector. In the inspector,
typing finds the "Font" row, Right expands it, typing finds its "Size" row, Right opens the
value's editor: 20 and Return make the text large (a screenshot is kept). Edit > Undo (the
menu opened with a click on the designer's menu bar). File > Close, Save: the file read back
with componentstream.py holds the label with the font size it had.

Open again; the label picked again; in the inspector, typing finds "Caption", Right opens its
editor, Home then Ctrl+Del, Escape; in the object outline a right-click on the label's node,
Rename, Home then Ctrl+Del, Escape (screenshots of both). File > Close, Save: the file read
back holds every component of the receipt, the label with its caption and user name.

usage: drive_inspector.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MAIN_TITLE, MM_PER_PIXEL, Failure, ProgramRun,
                          Screen, all_windows, choose_file_close, focused, geometry, new_window,
                          open_designer, run_main, send_close, settle, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)
from drive_labels import TREE_TITLE, highlighted_row, show_report_tree  # noqa: E402

COMPONENTS = 41  # the receipt's header band: two copies of 19 labels and a memo, and a line


def keys(*names):
    for name in names:
        xdotool("key", name)
        settle()


def pick_label(designer, origin, tree):
    """A click on the label on the workspace; its node is marked in the floating tree's
    object outline, whose middle is answered."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    xdotool("mousemove", origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
            origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL), "click", 1)
    settle()
    tx, ty, tw, th = geometry(tree)
    return wait_for("the label's node marked in the object outline",
                    lambda: highlighted_row(Screen(), (tx + 4, ty + 20, tw - 8, th - 180)))


def inspector_row_editor(tree, *names):
    """A click on the inspector's names (the lower part of the floating tree), then each
    name typed to find its row, Right expanding every row but the last; a click on the last
    one's value, marked now, opens its editor."""
    tx, ty, tw, th = geometry(tree)
    xdotool("mousemove", tx + 16, ty + th - 40, "click", 1)
    settle()
    focused(tree)
    for i, name in enumerate(names):
        # A pause first: the view takes the keys as a new search.
        settle()
        xdotool("type", "--delay", "40", name)
        settle()
        if i + 1 < len(names):
            keys("Right")
    # The inspector: the tree's lowest 130 pixels, above its scroll bar.
    row = wait_for("the %s row marked in the inspector" % names[-1],
                   lambda: highlighted_row(Screen(), (tx + 4, ty + th - 130, tw - 24, 110)))
    # The value column starts 120 pixels in.
    xdotool("mousemove", tx + 150, row[1], "click", 1)
    settle()


def edit_menu_entry(designer, key):
    """The Edit menu opened with a click on "Edit" on the designer's menu bar, and the entry
    of that key chosen."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    dx, dy, _, _ = geometry(designer)
    before = all_windows()
    xdotool("mousemove", dx + 55, dy + 8, "click", 1)
    new_window(before, "the Edit menu")
    keys(key)


def close_and_save(main, work, name):
    choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
    mx, my, _, _ = geometry(main)
    # Save: the "Save" button at (104, 16), 75 x 25.
    xdotool("mousemove", mx + 141, my + 28, "click", 1)
    saved = os.path.join(work, "Vantorin.rtm")
    wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
    kept = os.path.join(work, name)
    os.replace(saved, kept)
    with open(kept, "rb") as f:
        return componentstream.read_template(f.read())


def header_components(objects):
    header = [o for o in componentstream.walk(objects[0]) if o["class"] == "TppHeaderBand"]
    if not header:
        raise Failure("the saved receipt has no header band")
    return header[0]["children"]


def label_of(objects):
    found = [o for o in header_components(objects) if o["name"] == LABEL]
    if len(found) != 1:
        raise Failure("the saved receipt holds %s %d times" % (LABEL, len(found)))
    return found[0]["props"]


def run(program, shots):
    with ProgramRun(program, "inspector-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        mx, my, _, _ = geometry(main)
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        first_file = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(first_file))
        with open(first_file, "rb") as f:
            first = label_of(componentstream.read_template(f.read()))
        os.remove(first_file)

        # --- Font.Size in the inspector, then Edit > Undo ---
        _, designer = open_designer()
        origin = settled_workspace(designer)
        tree = show_report_tree(designer)
        # Beside the designer, tall enough to show the label's node.
        xdotool("windowmove", tree, 1700, 0)
        xdotool("windowsize", tree, 220, 600)
        settle()
        pick_label(designer, origin, tree)
        inspector_row_editor(tree, "Font", "Size")
        keys("End", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
        xdotool("type", "--delay", "40", "20")
        keys("Return")
        settled_screenshot(shots, "inspector-under-x-font-size-20.png")
        edit_menu_entry(designer, "u")
        settled_screenshot(shots, "inspector-under-x-font-size-undone.png")
        undone = label_of(close_and_save(main, editor.work, "undone.rtm"))
        for key in ("Font.Size", "Font.Name", "Font.Style", "Caption"):
            if undone.get(key) != first.get(key):
                raise Failure("after Undo the saved %s holds %s %r, before %r"
                              % (LABEL, key, undone.get(key), first.get(key)))
        print("inspector Font.Size 20, Edit > Undo: %s saved with Font.Size %s as before"
              % (LABEL, undone.get("Font.Size")))

        # --- Ctrl+Del in the inspector's editor and in the floating tree's rename box ---
        _, designer = open_designer()
        origin = settled_workspace(designer)
        tree = wait_for("the Report Tree", lambda: visible_windows(TREE_TITLE))[0]
        node = pick_label(designer, origin, tree)
        inspector_row_editor(tree, "Caption")
        keys("Home", "ctrl+Delete")
        settled_screenshot(shots, "inspector-under-x-caption-ctrl-del.png")
        keys("Escape")
        if editor.process.poll() is not None:
            raise Failure("the program ended after Ctrl+Del in the inspector")
        before = all_windows()
        xdotool("mousemove", *node, "click", 3)
        new_window(before, "the Report Tree menu on the label's node")
        keys("m", "Home", "ctrl+Delete")
        settled_screenshot(shots, "inspector-under-x-rename-ctrl-del.png")
        keys("Escape")
        objects = close_and_save(main, editor.work, "ctrl-del.rtm")
        count = len(header_components(objects))
        if count != COMPONENTS:
            raise Failure("after Ctrl+Del in the editors the header holds %d components, not %d"
                          % (count, COMPONENTS))
        kept = label_of(objects)
        for key in ("Caption", "UserName"):
            if kept.get(key) != first.get(key):
                raise Failure("after Ctrl+Del %s holds %s %r, before %r"
                              % (LABEL, key, kept.get(key), first.get(key)))
        print("Ctrl+Del in the inspector's editor and the rename box: %d components, %s kept"
              % (count, LABEL))

        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
