"""Drives the dialogs of the designer's right-click menus and a refused rename in the Report
Tree of the real receipt-layout program on an X server with xdotool, as a user would:

1. Save on the main window writes the built-in layout (the layout as it was); Open.
2. A right-click on the label "Received From" > Position..., three rounds: Return (OK),
   Escape (Cancel), Return.
3. A right-click on the header band's empty space > Position... > Return, and > Calc
   Order... > OK.
4. A right-click on the memo below "Received From" > Lines... > OK, and >
   ShiftRelativeTo... > Return.
5. View > Toolbars > Report Tree; the label's node, right-click > Rename, "Label207" (taken
   by another label) and Return: the refusal is said in a box, Return; the same with
   "1abc"; then the name it has, Return.
6. File > Close, Save, and the window closed: the program ends normally, and the saved
   "Vantorin.rtm", read back with componentstream.py, is the layout saved in step 1.

The menus and dialogs each run inside a menu's signal: the program must live through every
one of them. Run under valgrind (scripts/memcheck.sh) the same steps check that nothing in
the program or in Qt reads or writes memory already freed. Screenshots of the open menus
and dialogs are kept for a person to look at.

usage: drive_popupdialogs.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MAIN_TITLE, MM_PER_PIXEL, ProgramRun, Screen,
                          choose_file_close, focused, geometry, open_designer, run_main, send_close,
                          settle, settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)
from drive_labels import TREE_TITLE, highlighted_row, show_report_tree  # noqa: E402

# The memo "MemoReceiptFromC" below "Received From", and an empty spot of the header band
# between the receipt number and "Received From" (thousandths of a millimetre).
MEMO_LEFT, MEMO_TOP, MEMO_WIDTH, MEMO_HEIGHT = 1588, 39952, 102394, 36513
BAND_SPOT = (85000, 31000)

# Entries reached with the arrow keys from the top of each menu (separators are skipped):
# the label's menu is Bring to Front, Send to Back, AutoSize, Position..., ...; the header
# band's DynamicHeight, StaticHeight, PrintOnFirstPage, PrintOnLastPage, Calc Order...,
# Position..., Visible; the memo's Bring to
# Front, Send to Back, CharWrap, ForceJustifyLastLine, KeepTogether, Lines..., Position...,
# ReprintOnOverFlow, ShiftRelativeTo..., Stretch, Transparent, Visible, whose
# ShiftRelativeTo... is reached from the bottom, as ReprintOnOverFlow may be disabled.
LABEL_POSITION = ["Down"] * 4
BAND_CALC_ORDER = ["Down"] * 5
BAND_POSITION = ["Down"] * 6
MEMO_LINES = ["Down"] * 6
MEMO_SHIFT = ["Up"] * 4
# Where OK lies in the dialogs whose Return does not press it (client pixels, its middle):
# Calc Order's OK is not its default button, and Return in the Memo Editor's text is a
# line break.
# The height of a row of the report tree's outline, in pixels.
TREE_ROW = 18
CALC_ORDER_OK = (198 + 37, 229 + 11)
MEMO_OK = (264 + 37, 250 + 11)


def living(editor, what):
    if editor.process.poll() is not None:
        raise Failure("the program ended (%d) %s" % (editor.process.returncode, what))


def at(origin, mm):
    return (origin[0] + round(mm[0] / MM_PER_PIXEL), origin[1] + round(mm[1] / MM_PER_PIXEL))


def right_click(point):
    """A right-click that opens a menu: the screen changes, then settles."""
    before = Screen().pixels
    xdotool("mousemove", point[0], point[1], "click", 3)
    wait_for("the menu to open", lambda: Screen().pixels != before)
    settle()


def menu_dialog(editor, designer, point, keys, title, answer, what, shots=None):
    """Right-click at point, the entry reached with keys, Return: the dialog of that title
    shows; answer (a key, or a point of the dialog to click) closes it. The program lives
    on."""
    focused(designer)
    right_click(point)
    if shots:
        settled_screenshot(shots, "popupdialogs-menu-%s-under-x.png" % shots_name(what))
    xdotool("key", *keys, "Return")
    dialog = wait_for("the %s dialog" % what, lambda: visible_windows(title))[0]
    focused(dialog)
    if shots:
        settled_screenshot(shots, "popupdialogs-dialog-%s-under-x.png" % shots_name(what))
    if isinstance(answer, tuple):  # a click on that point of the dialog
        x, y, _, _ = geometry(dialog)
        xdotool("mousemove", x + answer[0], y + answer[1], "click", 1)
        answer = "OK"
    else:
        xdotool("key", answer)
    wait_for("the %s dialog to close" % what, lambda: not visible_windows(title))
    settle()
    living(editor, "after the %s dialog (%s)" % (what, answer))
    print("%s: %s, the program lives" % (what, answer))


def shots_name(what):
    return what.lower().replace(" ", "-").replace(".", "")


def boxes(program):
    """Message boxes up: they are titled with the program's name."""
    return visible_windows(os.path.basename(program))


def rename_in_tree(editor, program, tree, node, name, refused, shots=None):
    # A click on the row above, then on the node: the outline has the keyboard, so its menu
    # offers Rename (a click on the node already selected would start renaming by itself).
    xdotool("windowactivate", "--sync", tree, check=False)
    focused(tree)
    xdotool("mousemove", node[0], node[1] - TREE_ROW, "click", 1)
    settle()
    xdotool("mousemove", node[0], node[1], "click", 1)
    settle()
    xdotool("click", 3)
    settle()
    if shots:
        settled_screenshot(shots, "popupdialogs-tree-menu-under-x.png")
    xdotool("key", "m")  # Rena&me
    settle()
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", "30", name)
    xdotool("key", "Return")
    if refused:
        box = wait_for("the box refusing %r" % name, lambda: boxes(program))[0]
        focused(box)
        xdotool("key", "Return")
        wait_for("the box to close", lambda: not boxes(program))
    settle()
    living(editor, "after the rename to %r" % name)
    if boxes(program):
        raise Failure("a box is up after the rename to %r" % name)
    print("rename to %r: %s, the program lives" % (name, "refused" if refused else "taken"))


def objects_of(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    return {o["name"]: (o["class"], o["props"], [c["name"] for c in o["children"]])
            for top in objects for o in componentstream.walk(top)}


def compare_layouts(before, after):
    if before == after:
        print("saved layout read back: the same %d objects as before the dialogs" % len(after))
        return
    differences = []
    for name in sorted(set(before) | set(after)):
        if before.get(name) != after.get(name):
            differences.append("%s: %r -> %r" % (name, before.get(name), after.get(name)))
    raise Failure("the saved layout changed:\n  " + "\n  ".join(differences[:10]))


def run(program, shots):
    with ProgramRun(program, "popupdialogs-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        mx, my, _, _ = geometry(main)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        # Save: the "Save" button at (104, 16), 75 x 25.
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        before = objects_of(saved)
        os.remove(saved)

        main, designer = open_designer()
        origin = settled_workspace(designer)
        label = at(origin, (LABEL_LEFT + LABEL_WIDTH / 2, LABEL_TOP + LABEL_HEIGHT / 2))
        memo = at(origin, (MEMO_LEFT + MEMO_WIDTH / 2, MEMO_TOP + MEMO_HEIGHT / 2))
        band = at(origin, BAND_SPOT)

        for round_, answer in enumerate(["Return", "Escape", "Return"]):
            menu_dialog(editor, designer, label, LABEL_POSITION, "Position", answer,
                        "label Position round %d" % (round_ + 1),
                        shots if round_ == 0 else None)
        menu_dialog(editor, designer, band, BAND_POSITION, "Position", "Return",
                    "band Position", shots)
        menu_dialog(editor, designer, band, BAND_CALC_ORDER, "Calc Order", CALC_ORDER_OK,
                    "band Calc Order", shots)
        menu_dialog(editor, designer, memo, MEMO_LINES, "Memo Editor", MEMO_OK, "memo Lines",
                    shots)
        menu_dialog(editor, designer, memo, MEMO_SHIFT, "Shift Relative To", "Return",
                    "memo ShiftRelativeTo", shots)
        # The menus open again after all of them.
        focused(designer)
        right_click(label)
        xdotool("key", "Escape")
        settle()
        living(editor, "after a menu opened once more")

        # The Report Tree: the label's node renamed, refused twice, then unchanged.
        tree = show_report_tree(designer)
        xdotool("windowsize", "--sync", tree, 260, 900, check=False)
        dx, dy, dw, _ = geometry(designer)
        xdotool("windowmove", "--sync", tree, dx + dw + 8, 20, check=False)
        settle()
        focused(designer)
        xdotool("mousemove", label[0], label[1], "click", 1)
        tx, ty, tw, th = geometry(tree)
        outline = (tx + 4, ty + 24, tw - 8, th - 24)
        node = wait_for("the label's node marked in the report tree",
                        lambda: highlighted_row(Screen(), outline))
        rename_in_tree(editor, program, tree, node, "Label207", refused=True, shots=shots)
        settled_screenshot(shots, "popupdialogs-tree-after-refusal-under-x.png")
        rename_in_tree(editor, program, tree, node, "1abc", refused=True)
        rename_in_tree(editor, program, tree, node, "Label206", refused=False)

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        if visible_windows(TREE_TITLE):
            raise Failure("the report tree stays after the designer closed")
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        send_close(main)
        editor.wait_ended()
        compare_layouts(before, objects_of(saved))


if __name__ == "__main__":
    run_main(run, __doc__)
