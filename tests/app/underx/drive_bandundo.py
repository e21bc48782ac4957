"""Drives the removal of the receipt's header band and its undo in the real receipt-layout
program on an X server with xdotool, as a user would. Save first keeps the layout as it is;
Open, Report > Header (by the menu's arrow keys: the band and its 41 components go, and the
screen changes), Ctrl+Z; File > Close and Save. The saved file, read back with
componentstream.py, holds the header band with the receipt's components in their order,
each under the user name it had (the main window's second copy of the receipt holds the
same user names, and once renamed most of them), and is equal byte for byte to the first.

usage: drive_bandundo.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (MAIN_TITLE, Failure, ProgramRun, Screen, all_windows,  # noqa: E402
                          focused, new_window, open_designer, run_main, send_close, settle,
                          settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)
from drive_undo import close_and_save, read, save  # noqa: E402

HEADER = "ppHeaderBand14"


def header_components(path):
    """The header band's components in their order: (component name, user name)."""
    objects = componentstream.read_template(read(path))
    header = [o for o in componentstream.walk(objects[0]) if o["name"] == HEADER]
    if not header:
        raise Failure("%s holds no %s" % (os.path.basename(path), HEADER))
    return [(o["name"], o["props"].get("UserName")) for o in header[0]["children"]]


def choose_report_header(designer):
    """Report > Header by the menu's keys, each sent once the one before has taken: the menu
    opens on its first entry, Data..., and Header is the fourth (it has no mnemonic)."""
    focused(designer)
    before = all_windows()
    xdotool("key", "alt+r")
    new_window(before, "the Report menu")
    settle()
    for key in ("Down", "Down", "Down", "Return"):
        xdotool("key", key)
        settle()
    wait_for("the Report menu to close", lambda: not (all_windows() - before))
    focused(designer)
    settle()


def run(program, shots):
    with ProgramRun(program, "bandundo-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        first_path = os.path.join(editor.work, "first.rtm")
        os.replace(save(main, editor.work), first_path)
        first = header_components(first_path)
        if len(first) != 41:
            raise Failure("the receipt's header band holds %d components, not 41" % len(first))

        _, designer = open_designer()
        settled_workspace(designer)
        focused(designer)
        settle()
        shown = Screen().pixels
        choose_report_header(designer)
        removed = Screen().pixels
        if removed == shown:
            raise Failure("Report > Header left the workspace as it was")
        settled_screenshot(shots, "bandundo-removed-under-x.png")
        xdotool("key", "ctrl+z")
        wait_for("the header band back", lambda: Screen().pixels != removed)
        settled_screenshot(shots, "bandundo-under-x.png")
        undone_path = close_and_save(main, editor.work, "undone.rtm")

        send_close(main)
        editor.wait_ended()
        undone = header_components(undone_path)
        renamed = ["%s: %s -> %s" % (name, was, now)
                   for (name, was), (_, now) in zip(first, undone) if was != now]
        if [n for n, _ in undone] != [n for n, _ in first]:
            raise Failure("the header band came back with %s, not %s"
                          % ([n for n, _ in undone], [n for n, _ in first]))
        if renamed:
            raise Failure("%d of 41 components came back renamed: %s"
                          % (len(renamed), "; ".join(renamed)))
        if read(undone_path) != read(first_path):
            raise Failure("the layout saved after Report > Header and Undo differs from the "
                          "one before")
        print("Report > Header and Undo: the header band's 41 components came back in their "
              "order under their own user names; the saved layout is unchanged")


if __name__ == "__main__":
    run_main(run, __doc__)
