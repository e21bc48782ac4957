"""Drives an enumerated value of a component and a printer value of Page Setup in the real
receipt-layout program on an X server with xdotool, as a user would. Save on the main
window; Open; a Line placed from the components toolbar on a free place of the header band,
Ctrl+S (the first file); a right click on the line opens its menu (a screenshot of the open menu is kept for a person to look at), its entry "Double" is
chosen with the arrow keys, Ctrl+S: the file, read back with componentstream.py, holds the line
double. Ctrl+Z, Ctrl+S: the file is byte for byte the first, the line's style gone back;
Ctrl+Y, Ctrl+S: the double one again. Then File > Page Setup..., Copies 3 typed on the
Printer tab, OK, File > Close, and the main window closed: the program asks whether to save
the change (its screenshot is kept); Yes writes it, and the file read back holds 3 copies.

usage: drive_valueundo.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, MAIN_TITLE, Failure, ProgramRun,  # noqa: E402
                          Screen, choose_file_close, open_designer, run_main, send_close,
                          settle, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)
from drive_palettes import COMPONENT_BUTTONS, LINE_AT, at_mm, place, toolbar_grips  # noqa: E402
from drive_pagesetup import OK, TITLE, click, page_setup, type_into  # noqa: E402
from drive_pagesetupundo import designer_save, saved_after  # noqa: E402
from drive_undo import keys, read, save  # noqa: E402

# Client position of the Copies edit, third row of the Printer tab (its stored layout).
COPIES = (240, 115)


def line_of(data):
    """The line placed: the only one whose left is near where it was placed."""
    objects = componentstream.read_template(data)
    found = [o for o in componentstream.walk(objects[0]) if o["class"] == "TppLine"
             and abs(o["props"].get("mmLeft", 0) - LINE_AT[0]) < 3000]
    if len(found) != 1:
        raise Failure("the saved layout holds %d lines placed" % len(found))
    return found[0]


def style_of(data):
    return line_of(data)["props"].get("Style")


def on_the_line(data, origin):
    """A screen point on the line, a little in from its left end, half way down."""
    p = line_of(data)["props"]
    return at_mm(origin, (p["mmLeft"] + 2000, p["mmTop"] + p["mmHeight"] / 2))


def run(program, shots):
    with ProgramRun(program, "valueundo-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        saved = save(main, editor.work)
        _, designer = open_designer()
        origin = settled_workspace(designer)
        components = toolbar_grips(designer)[0]
        place((components[0] + COMPONENT_BUTTONS["line"], components[1]), origin, LINE_AT)
        origin = settled_workspace(designer)
        first = designer_save(designer, saved)
        if style_of(first) is not None:
            raise Failure("the line placed is not single: %r" % (style_of(first),))

        x, y = on_the_line(first, origin)
        settle()
        before = Screen().pixels
        xdotool("mousemove", x, y, "click", 3)
        wait_for("the line's menu to open", lambda: Screen().pixels != before)
        settled_screenshot(shots, "valueundo-linemenu-under-x.png")
        # Bring to Front, Send to Back, Double: the third entry.
        keys("Down", "Down", "Down", "Return")
        if visible_windows(TITLE):
            raise Failure("a dialog opened from the line's menu")

        changed = designer_save(designer, saved)
        style = style_of(changed)
        if style != ("ident", "lsDouble"):
            raise Failure("the line's style saved is %r, not lsDouble" % (style,))
        print("Double from the line's menu: the line saved double")

        saved_after(designer, saved, "ctrl+z", first,
                    "Ctrl+Z after Double did not give back the file saved before")
        print("Ctrl+Z: the file as saved before, the line single again")
        saved_after(designer, saved, "ctrl+y", changed,
                    "Ctrl+Y did not give back the file saved double")
        print("Ctrl+Y: the double line again")
        settled_screenshot(shots, "valueundo-under-x.png")

        dialog = page_setup()
        type_into(dialog, COPIES, "3")
        settled_screenshot(shots, "valueundo-pagesetup-under-x.png")
        click(dialog, OK)
        wait_for("the dialog to close", lambda: not visible_windows(TITLE))
        os.remove(saved)

        choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
        send_close(main)
        question = wait_for("the question to save", lambda: visible_windows("Confirm"))[0]
        settled_screenshot(shots, "valueundo-savequestion-under-x.png")
        xdotool("windowactivate", "--sync", question, check=False)
        xdotool("key", "alt+y")
        editor.wait_ended()
        if not os.path.isfile(saved):
            raise Failure("Yes to the question wrote no file")
        copies = componentstream.read_template(read(saved))[0]["props"].get(
            "PrinterSetup.Copies")
        if copies != 3:
            raise Failure("the copies saved are %r, not 3" % (copies,))
        print("Page Setup, Copies 3, OK, close: asked, and Yes saved 3 copies")


if __name__ == "__main__":
    run_main(run, __doc__)
