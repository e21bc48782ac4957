"""Drives the dialogs of the designer's right-click menus, a refused rename in the Report
Tree and a group that two variables reset on, in the real receipt-layout program on an X
server with xdotool, as a user would:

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
6. A Variable from the palette in the header band; Report > Groups...: Custom Field, the
   variable, Add, OK; a right-click on the variable > Timing...: Reset On GroupEnd, the
   group, OK; Report > Groups...: Delete, OK; Timing... once more shows GroupEnd and no
   group, Escape. A second variable gets a group of its own and resets on it the same way,
   and keeps it: the program frees it at its end.
7. File > Close, Save, and the window closed: the program ends normally, and the saved
   "Vantorin.rtm", read back with componentstream.py, is the layout saved in step 1 with
   the two variables: the first resetting on GroupEnd with no group, the second on the one
   group left, which breaks on it.

The menus and dialogs each run inside a menu's signal: the program must live through every
one of them. Run under valgrind (scripts/memcheck.sh) the same steps check that nothing in
the program or in Qt reads or writes memory already freed: a group deleted while a
variable still named it, read again by the Timing dialog, by Save and at the end. Screenshots
of the open menus and dialogs are kept for a person to look at.

usage: drive_popupdialogs.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MAIN_TITLE, MM_PER_PIXEL, ProgramRun, Screen,
                          all_windows, choose_file_close, focused, geometry, new_window,
                          open_designer, run_main, send_close, settle, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)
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
# The palette's Variable button in the designer (window pixels, its middle), and two empty
# spots of the header band where the variables go (thousandths of a millimetre): beside
# "Received From", and between "Signed:" and the agent's name.
VARIABLE_BUTTON = (143, 58)
VARIABLE_SPOTS = [(85000, 31000), (85000, 100000)]
# The first row of the Groups dialog's list (client pixels).
GROUPS_FIRST_ROW = (70, 47)
# The variable's menu: Bring to Front, Send to Back, AutoSize, BlankWhenZero, DisplayFormat...,
# LookAhead, Position..., ReprintOnOverFlow, Timing..., Transparent, Visible, WordWrap;
# Timing... reached from the bottom, as ReprintOnOverFlow may be disabled.
VARIABLE_TIMING = ["Up"] * 4
# In the Timing dialog, Reset On's entries from its first: GroupEnd is the tenth.
GROUP_END = 9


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


def groups_dialog(designer, what, act, shots=None):
    """Report > Groups... by its keys; act(dialog) answers it."""
    focused(designer)
    before = all_windows()
    xdotool("key", "alt+r")
    new_window(before, "the Report menu")
    xdotool("key", "g")
    dialog = wait_for("the Groups dialog", lambda: visible_windows("Groups"))[0]
    focused(dialog)
    act(dialog)
    if shots:
        settled_screenshot(shots, "popupdialogs-dialog-groups-%s-under-x.png" % shots_name(what))
    xdotool("key", "Return")
    wait_for("the Groups dialog to close", lambda: not visible_windows("Groups"))
    settle()
    print("Groups: %s, the program lives" % what)


def variable_with_group(editor, designer, origin, spot, name, shots=None):
    """A Variable placed at spot from the palette, a group added on it in the Groups
    dialog, and the variable reset on that group's end in its Timing dialog. The point on
    the variable, for its menu."""
    dx, dy, _, _ = geometry(designer)
    focused(designer)
    xdotool("mousemove", dx + VARIABLE_BUTTON[0], dy + VARIABLE_BUTTON[1], "click", 1)
    settle()
    place = at(origin, spot)
    xdotool("mousemove", place[0], place[1], "click", 1)
    settle()
    living(editor, "after the variable was placed")

    def add_group(dialog):
        # The break descriptions have the keyboard: the variable typed, Add.
        xdotool("type", "--delay", "50", name)
        settle()
        xdotool("key", "alt+a")
        settle()

    groups_dialog(designer, "added on " + name, add_group, shots)
    on_variable = (place[0] + 8, place[1] + 6)

    def reset_on_the_group(dialog):
        # Calculate On has the keyboard; Tab reaches Reset On, then its group.
        xdotool("key", "Tab", "Home", *(["Down"] * GROUP_END))
        settle()
        xdotool("key", "Tab", "Home")
        settle()

    timing(editor, designer, on_variable, reset_on_the_group, "Return", name, shots)
    return on_variable


def timing(editor, designer, point, act, answer, what, shots=None):
    focused(designer)
    right_click(point)
    xdotool("key", *VARIABLE_TIMING, "Return")
    dialog = wait_for("the Timing dialog", lambda: visible_windows("Timing"))[0]
    focused(dialog)
    act(dialog)
    if shots:
        settled_screenshot(shots, "popupdialogs-dialog-timing-%s-under-x.png" % shots_name(what))
    xdotool("key", answer)
    wait_for("the Timing dialog to close", lambda: not visible_windows("Timing"))
    settle()
    living(editor, "after the Timing dialog of %s" % what)
    print("Timing of %s: %s, the program lives" % (what, answer))


def delete_the_group(dialog):
    x, y, _, _ = geometry(dialog)
    xdotool("mousemove", x + GROUPS_FIRST_ROW[0], y + GROUPS_FIRST_ROW[1], "click", 1)
    settle()
    xdotool("key", "alt+d")
    settle()


def objects_of(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    return {o["name"]: (o["class"], o["props"], [c["name"] for c in o["children"]])
            for top in objects for o in componentstream.walk(top)}


def take_variables(after):
    """The two variables and the group left, checked and taken out of the saved layout."""
    first, second = after.get("ppVariable1"), after.get("ppVariable2")
    if not first or not second:
        raise Failure("the saved layout lacks the variables: %r" % sorted(after)[:5])
    groups = [name for name, (cls, _, _) in after.items() if cls == "TppGroup"]
    if len(groups) != 1:
        raise Failure("the saved layout holds the groups %r, not one" % groups)
    group = groups[0]
    group_end = ("ident", "veGroupEnd")
    if first[1].get("ResetType") != group_end or "ResetComponent" in first[1]:
        raise Failure("the first variable resets on %r, %r: not on GroupEnd without a group"
                      % (first[1].get("ResetType"), first[1].get("ResetComponent")))
    if second[1].get("ResetType") != group_end or \
            second[1].get("ResetComponent") != ("ident", group):
        raise Failure("the second variable resets on %r, %r: not on %s's end"
                      % (second[1].get("ResetType"), second[1].get("ResetComponent"), group))
    if after[group][1].get("BreakName") != "ppVariable2":
        raise Failure("%s breaks on %r" % (group, after[group][1].get("BreakName")))
    gone = {"ppVariable1", "ppVariable2", group, *after[group][2]}
    print("saved layout read back: the first variable without a group, the second on %s" % group)
    return {name: (cls, props, [c for c in children if c not in gone])
            for name, (cls, props, children) in after.items() if name not in gone}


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

        # A group that a variable resets on, deleted; Timing... reads the variable again.
        first = variable_with_group(editor, designer, origin, VARIABLE_SPOTS[0], "Variable1",
                                    shots)
        groups_dialog(designer, "deleted", delete_the_group, shots)
        timing(editor, designer, first, lambda dialog: None, "Escape", "the group deleted",
               shots)
        # Another, kept: the program's end frees it.
        variable_with_group(editor, designer, origin, VARIABLE_SPOTS[1], "Variable2")

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        # The tree's window is unmapped after the designer's, later still under valgrind.
        wait_for("the report tree to go with the designer", lambda: not visible_windows(TREE_TITLE))
        # Until the designer's modal loop has ended (slow under valgrind) a click on the main
        # window goes nowhere: once it has the keyboard back.
        focused(main)
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))
        send_close(main)
        editor.wait_ended()
        compare_layouts(before, take_variables(objects_of(saved)))


if __name__ == "__main__":
    run_main(run, __doc__)
