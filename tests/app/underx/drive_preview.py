"""Drives the designer's Preview tab in the real receipt-layout program on an X server with
xdotool: Open, click the Preview tab, the generated receipt page shows (a white page with
ink on it); its menu bar shows Edit, View and Report greyed, and a click on Edit opens no
menu. Back on Design the workspace returns and Edit opens; Report > Title, chosen with the
mouse, adds a band whose strip shows its name; the designer closes, Save, and the saved
layout read back holds the title band. Screenshots are kept for a person to look at.

usage: drive_preview.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_menus import close_designer_and_save  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun, Screen,  # noqa: E402
                          geometry, open_designer, run_main, send_close, settle,
                          settled_screenshot, settled_workspace, visible_windows, wait_for,
                          xdotool)

# Client positions of the page tabs.
DESIGN_TAB = (40, 36)
PREVIEW_TAB = (101, 36)
# Client boxes (left, top, right, bottom) of the menu bar's titles, and of the place below
# them where an open menu shows; the Title entry of the open Report menu.
MENU_TITLES = {"File": (7, 2, 33, 16), "Edit": (44, 2, 70, 16), "View": (84, 2, 124, 16),
               "Report": (123, 2, 173, 16)}
MENU_AREA = (44, 22, 200, 150)
REPORT_TITLE_ENTRY = (160, 53)
# The band strips' face colour.
STRIP_GREY = (239, 239, 239)


def page_shown(designer):
    """The preview's page: a black-framed white rectangle at least 300 pixels high on the
    scroll box, with dark ink inside it. Answers its box or None."""
    wx, wy, ww, wh = geometry(designer)
    screen = Screen()

    def white(p):
        return min(p) >= 250

    y = wy + wh // 2
    # Right of the outline pane, the frame's left and right edges are the outermost black.
    black = [x for x in range(wx + 130, wx + ww - 20) if max(screen.rgb(x, y)) < 40]
    if not black or black[-1] - black[0] < 200:
        return None
    left, right = black[0], black[-1]
    x = left + 3  # inside the page's left margin
    top = y
    while top > wy and white(screen.rgb(x, top - 1)):
        top -= 1
    bottom = y
    while bottom < wy + wh - 1 and white(screen.rgb(x, bottom + 1)):
        bottom += 1
    if bottom - top < 300:
        return None
    ink = sum(1 for yy in range(top, bottom, 2) for xx in range(left + 2, right - 2, 2)
              if max(screen.rgb(xx, yy)) < 100)
    return (left, top, right, bottom) if ink > 50 else None


def click(window, point):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", 1)


def box_pixels(screen, window, box):
    x, y, _, _ = geometry(window)
    left, top, right, bottom = box
    return [screen.rgb(x + xx, y + yy) for yy in range(top, bottom) for xx in range(left, right)]


def title_greyed(designer, title):
    """The menu bar draws the title in grey, as a disabled menu: no dark ink in its box."""
    return min(min(p) for p in box_pixels(Screen(), designer, MENU_TITLES[title])) >= 120


def menu_opens(designer, title):
    """A click on the title: whether a menu came up below it (closed again with Escape)."""
    before = box_pixels(Screen(), designer, MENU_AREA)
    left, top, right, bottom = MENU_TITLES[title]
    click(designer, ((left + right) // 2, (top + bottom) // 2))
    settle()
    after = box_pixels(Screen(), designer, MENU_AREA)
    opened = sum(1 for a, b in zip(before, after) if a != b) > 1000
    if opened:
        xdotool("key", "Escape")
        settle()
    return opened


def first_strip_caption(designer, origin):
    """The ink of the caption on the topmost band strip of the workspace: the strip is the
    first run of rows in its grey across the page, and its caption the dark columns at its
    left. Answers the width the caption's ink spans, or None without a strip."""
    screen = Screen()
    ox, oy = origin
    _, wy, _, wh = geometry(designer)
    samples = (ox + 120, ox + 300, ox + 500)
    rows = [y for y in range(oy, wy + wh - 40)
            if all(screen.rgb(x, y) == STRIP_GREY for x in samples)]
    if not rows:
        return None
    strip = [rows[0]]
    while strip[-1] + 1 in rows:
        strip.append(strip[-1] + 1)
    ink = [x for x in range(ox, ox + 110)
           if any(max(screen.rgb(x, y)) < 120 for y in strip)]
    return (ink[-1] - ink[0] + 1) if ink else 0


def run(program, shots):
    with ProgramRun(program, "receipt-preview-") as editor:
        main, designer = open_designer()
        settled_workspace(designer)

        click(designer, PREVIEW_TAB)
        box = wait_for("the receipt page on the Preview tab", lambda: page_shown(designer))
        settled_screenshot(shots, "designer-preview.png")
        print("preview page at %s" % (box,))

        # Nothing on the Preview page edits the report behind it: Edit, View and Report are
        # greyed on the bar, and the mouse opens none of them.
        for title in ("Edit", "View", "Report"):
            if not title_greyed(designer, title):
                raise Failure("the %s menu is not greyed on the Preview page" % title)
        if title_greyed(designer, "File"):
            raise Failure("the File menu is greyed on the Preview page")
        if menu_opens(designer, "Edit"):
            raise Failure("a click on Edit opened its menu on the Preview page")
        settled_screenshot(shots, "designer-preview-edit-clicked.png")
        print("Preview page: Edit, View and Report greyed, a click on Edit opens nothing")

        click(designer, DESIGN_TAB)
        origin = settled_workspace(designer)
        settled_screenshot(shots, "designer-after-preview.png")
        if title_greyed(designer, "Edit") or not menu_opens(designer, "Edit"):
            raise Failure("Edit does not open on the Design page again")

        # Report > Title with the mouse: the new band's strip, the topmost, shows "^  Title",
        # ink well beyond the caret's few columns.
        click(designer, ((MENU_TITLES["Report"][0] + MENU_TITLES["Report"][2]) // 2, 9))
        settle()
        click(designer, REPORT_TITLE_ENTRY)
        caption = wait_for("the title band's strip", lambda: first_strip_caption(designer, origin))
        settled_screenshot(shots, "designer-title-band.png")
        if caption < 20:
            raise Failure("the title band's strip shows a caption %d pixels wide: no name" % caption)
        print("the title band's strip caption is %d pixels wide" % caption)

        # Saved, the layout holds the title band.
        saved = os.path.join(editor.work, "Vantorin.rtm")
        close_designer_and_save(main, saved)
        send_close(main)
        editor.wait_ended()
        with open(saved, "rb") as f:
            report = componentstream.read_template(f.read())[0]
        bands = [c["class"] for c in report["children"] if c["class"].endswith("Band")]
        if "TppTitleBand" not in bands:
            raise Failure("the saved layout has the bands %s, no title band" % bands)
        print("saved layout's bands: %s" % bands)


if __name__ == "__main__":
    run_main(run, __doc__)
