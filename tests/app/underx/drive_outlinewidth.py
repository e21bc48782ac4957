"""Drives the outline settings dialog of the real receipt-layout program under a window
manager (openbox), started on a settings file that holds only a hostile preview width:
[OutlineSettingsDialog] PreviewWidth=99999.

Open, Report > Outline Settings...: the dialog comes up seen, whole on the screen in its
frame, at least as wide as its settings panel. Its Preview button shows the preview at the
width the dialog takes (its least, 233, not 99999): the dialog widens and stays on the
screen. Escape closes it; chosen again it comes up again (one modal loop, not a second one
stacked on an unseen first). Escape, then File > Close closes the designer, and the main
window's close ends the program (No to its question about changes, when it asks). The ini file then holds a preview width the dialog takes
(at least 233, and leaving the settings panel its 233 beside it). Screenshots of the dialog,
without and with the preview, are kept for a person to look at.

Exits 77 (skipped) without openbox.

usage: drive_outlinewidth.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun, choose_file_close,  # noqa: E402
                          focused, geometry, read_ini_section, run_main, send_close, settle,
                          settled_screenshot, visible_windows, wait_for, xdotool)
from drive_places import (SCREEN_WIDTH, frame_extents, open_designer_here,  # noqa: E402
                          start_window_manager)

TITLE = "Outline Settings"
SCREEN_HEIGHT = 1080  # of run-under-x.sh's screen
PANEL_LEAST = 233
HOSTILE = "[OutlineSettingsDialog]\nPreviewWidth=99999\n"


def write_settings(scratch):
    """The settings file, before the program starts; no arguments for the program."""
    config = os.path.join(scratch, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "Quorvex.ini"), "w") as ini:
        ini.write(HOSTILE)
    return ()


def open_dialog():
    designer = wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]
    focused(designer)
    # Report menu: Data, Title, Summary, Header, Footer, Page Style, Groups, Outline Settings.
    xdotool("key", "alt+r")
    for _ in range(7):
        xdotool("key", "Down")
    xdotool("key", "Return")
    dialog = wait_for("the Outline Settings dialog", lambda: visible_windows(TITLE))[0]
    settle()
    return dialog


def whole_on_screen(dialog, least_width, what):
    """The dialog in its frame lies on the screen and is at least least_width wide."""
    x, y, width, height = geometry(dialog)
    left, right, top, bottom = frame_extents(dialog)
    outer = (x - left, y - top, width + left + right, height + top + bottom)
    if width < least_width or height < 150:
        raise Failure("%s: the dialog is %d x %d" % (what, width, height))
    if (outer[0] < 0 or outer[1] < 0 or outer[0] + outer[2] > SCREEN_WIDTH
            or outer[1] + outer[3] > SCREEN_HEIGHT):
        raise Failure("%s: the dialog in its frame, %r, leaves the screen" % (what, outer))
    print("%s: the dialog stands at %r, %d x %d, whole on the screen" % (what, outer[:2], width,
                                                                       height))
    return width, height


def click_preview(dialog):
    """The Preview button, right in the settings panel above OK and Cancel (36 high): the
    panel's bottom row of controls is 76 high, the 75 x 25 button 44 down it, 6 from the
    panel's right edge."""
    x, y, width, height = geometry(dialog)
    xdotool("mousemove", x + width - 6 - 37, y + height - 36 - 76 + 44 + 12, "click", 1)


def close_dialog(dialog):
    focused(dialog)
    xdotool("key", "Escape")
    wait_for("the dialog to close", lambda: not visible_windows(TITLE))


def run(program, shots):
    wm = start_window_manager(os.environ)
    try:
        with ProgramRun(program, "outlinewidth-under-x-", args=write_settings) as editor:
            main, designer = open_designer_here()
            dialog = open_dialog()
            hidden, _ = whole_on_screen(dialog, PANEL_LEAST, "opened")
            settled_screenshot(shots, "outlinewidth-opened-under-x.png")

            click_preview(dialog)
            wait_for("the preview shown", lambda: geometry(dialog)[2] > hidden)
            settle()
            shown, _ = whole_on_screen(dialog, 2 * PANEL_LEAST, "with the preview")
            # The preview takes its least width and the splitter between: 233 + 2 more.
            if shown - hidden != PANEL_LEAST + 2:
                raise Failure("the preview widened the dialog by %d, not %d"
                              % (shown - hidden, PANEL_LEAST + 2))
            settled_screenshot(shots, "outlinewidth-preview-under-x.png")
            close_dialog(dialog)

            dialog = open_dialog()
            whole_on_screen(dialog, PANEL_LEAST, "opened again")
            close_dialog(dialog)

            choose_file_close(designer)
            print("the designer closed")
            send_close(main)
            # The preview's runs may have marked the report changed: not saved here.
            wait_for("the program to end or ask", lambda: editor.process.poll() is not None
                     or visible_windows("Confirm"))
            for question in visible_windows("Confirm"):
                xdotool("windowactivate", "--sync", question, check=False)
                xdotool("key", "alt+n")
            editor.wait_ended()

            section = read_ini_section(editor.config, "OutlineSettingsDialog") or {}
            preview = int(section.get("PreviewWidth", "0"))
            form = int(section.get("FormWidth", "0"))
            if not PANEL_LEAST <= preview <= form - PANEL_LEAST - 8:
                raise Failure("the ini holds PreviewWidth=%d with FormWidth=%d" % (preview, form))
            print("ini: %r" % section)
    finally:
        wm.terminate()
        wm.wait()


if __name__ == "__main__":
    run_main(run, __doc__)
