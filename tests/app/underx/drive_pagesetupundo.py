"""Drives File > Page Setup and its undo in the real receipt-layout program on an X server
with xdotool, as a user would. Save on the main window; Open, which reads that file; Ctrl+S
(the first file); a click on "Received From" and Delete, Ctrl+S (the second); File > Page
Setup..., Document Name "Receipts" typed on the Printer tab and a top margin of 0.5 on the
Margins tab, OK, Ctrl+S: the file, read back with componentstream.py, holds both. The Edit
menu opened then is kept as a screenshot for a person to look at (two tasks to undo).
Ctrl+Z, Ctrl+S: the file is byte for byte the second, the page setup gone whole; Ctrl+Z,
Ctrl+S: byte for byte the first, the label back.

usage: drive_pagesetupundo.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, MAIN_TITLE, Failure, ProgramRun, all_windows,
                          choose_file_close, focused, new_window, open_designer, run_main,
                          send_close, settle, settled_screenshot, settled_workspace,
                          visible_windows, wait_for, xdotool)
from drive_pagesetup import MARGINS_TAB, OK, TITLE, click, page_setup, type_into  # noqa: E402
from drive_undo import click_at, keys, read, save  # noqa: E402

# Client positions of the dialog's edits (its stored layout): the document name, second row
# of the Printer tab, and the top margin, first row of the Margins tab.
DOCUMENT_NAME = (240, 86)
TOP_MARGIN = (240, 57)


def designer_save(designer, saved):
    """Ctrl+S in the designer; the bytes it wrote."""
    os.remove(saved)
    focused(designer)
    xdotool("key", "ctrl+s")
    wait_for("the designer's Save", lambda: os.path.isfile(saved))
    return read(saved)


def saved_after(designer, saved, key, expected, failure):
    """The key pressed in the designer, then Ctrl+S: the file must be byte for byte
    expected, else failure is raised."""
    focused(designer)
    keys(key)
    if designer_save(designer, saved) != expected:
        raise Failure(failure)


def check_page_setup(data):
    props = componentstream.read_template(data)[0]["props"]
    found = (props.get("PrinterSetup.DocumentName"), props.get("PrinterSetup.mmMarginTop"))
    if found != ("Receipts", 12700):
        raise Failure("the saved document name and top margin are %r, not ('Receipts', 12700)"
                      % (found,))
    print("saved page setup: %r" % (found,))


def show_edit_menu(designer, shots):
    """The Edit menu opened by its key, kept as a screenshot, and closed again."""
    focused(designer)
    before = all_windows()
    xdotool("key", "alt+e")
    new_window(before, "the Edit menu")
    settled_screenshot(shots, "pagesetupundo-editmenu-under-x.png")
    xdotool("key", "Escape")
    wait_for("the Edit menu to close", lambda: not (all_windows() - before))
    settle()


def run(program, shots):
    with ProgramRun(program, "pagesetupundo-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        saved = save(main, editor.work)
        _, designer = open_designer()
        origin = settled_workspace(designer)
        first = designer_save(designer, saved)

        click_at(origin, LABEL_LEFT, LABEL_TOP, LABEL_HEIGHT)
        keys("Delete")
        deleted = designer_save(designer, saved)
        if deleted == first:
            raise Failure("Delete left %s in the saved file" % LABEL)

        dialog = page_setup()
        type_into(dialog, DOCUMENT_NAME, "Receipts")
        click(dialog, MARGINS_TAB)
        type_into(dialog, TOP_MARGIN, "0.5")
        settled_screenshot(shots, "pagesetupundo-dialog-under-x.png")
        click(dialog, OK)
        wait_for("the dialog to close", lambda: not visible_windows(TITLE))
        check_page_setup(designer_save(designer, saved))
        show_edit_menu(designer, shots)

        saved_after(designer, saved, "ctrl+z", deleted,
                    "one Ctrl+Z after Page Setup did not give back the file saved before it")
        print("Ctrl+Z: the page setup undone whole, the deletion kept")
        saved_after(designer, saved, "ctrl+z", first,
                    "the second Ctrl+Z did not give back the file saved first")
        print("Ctrl+Z: %s back, the file as saved first" % LABEL)
        settled_screenshot(shots, "pagesetupundo-under-x.png")

        choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
