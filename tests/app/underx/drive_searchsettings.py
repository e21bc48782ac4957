"""Drives the text search settings dialog of the real receipt-layout program on an X server
with xdotool. Open, Report > Find Text Settings...: the dialog comes up 265 x 327. The window
is sized to 600 x 500 from outside (as a window manager does): it keeps its height and goes
no wider than 436, and OK, which follows the right and bottom edges, is clicked where it
must then stand. Opened again and sized to 100 x 100: 235 x 327, and Cancel is clicked where
it must stand. Once the designer closes, the ini file holds the last width, 235. Screenshots
of the sized dialog are kept for a person to look at.

usage: drive_searchsettings.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun, choose_file_close,  # noqa: E402
                          focused, geometry, open_designer, read_ini_section, run_main, send_close,
                          settled_screenshot, visible_windows, wait_for, xdotool)

TITLE = "Find Text Settings"
DESIGNED = (265, 327)
# The buttons' stored places in the designed width; both are 75 x 25.
OK_LEFT, CANCEL_LEFT, BUTTONS_TOP = 96, 174, 270


def open_dialog():
    focused(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
    # Report menu: Data, Title, Summary, Header, Footer, Page Style, Groups, Outline
    # Settings, Find Text Settings.
    xdotool("key", "alt+r")
    for _ in range(8):
        xdotool("key", "Down")
    xdotool("key", "Return")
    return wait_for("the settings dialog", lambda: visible_windows(TITLE))[0]


def size_to(dialog, width, height, expected):
    xdotool("windowsize", "--sync", dialog, width, height, check=False)
    wait_for("the dialog at %r" % (expected,),
             lambda: geometry(dialog)[2:] == expected)
    print("sized to %dx%d: %r" % (width, height, geometry(dialog)[2:]))


def click_button(dialog, designed_left):
    """Clicks a button anchored right and bottom where it stands in the dialog's width."""
    x, y, width, _ = geometry(dialog)
    left = designed_left + width - DESIGNED[0]
    xdotool("mousemove", x + left + 37, y + BUTTONS_TOP + 12, "click", 1)
    wait_for("the dialog to close", lambda: not visible_windows(TITLE))


def run(program, shots):
    with ProgramRun(program, "searchsettings-under-x-") as editor:
        main, _ = open_designer()

        dialog = open_dialog()
        if geometry(dialog)[2:] != DESIGNED:
            raise Failure("the dialog opened at %r, not %r" % (geometry(dialog)[2:], DESIGNED))
        size_to(dialog, 600, 500, (436, 327))
        settled_screenshot(shots, "searchsettings-wide-under-x.png")
        click_button(dialog, OK_LEFT)

        dialog = open_dialog()
        size_to(dialog, 100, 100, (235, 327))
        settled_screenshot(shots, "searchsettings-narrow-under-x.png")
        click_button(dialog, CANCEL_LEFT)

        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        send_close(main)
        editor.wait_ended()
        section = read_ini_section(editor.config, "TextSearchSettingsDialog") or {}
        if section.get("FormWidth") != "235" or section.get("FormHeight") != "327":
            raise Failure("the ini holds %r" % section)
        print("ini: %r" % section)


if __name__ == "__main__":
    run_main(run, __doc__)
