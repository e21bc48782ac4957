"""Drives a band's right-click menu and its undo in the real receipt-layout program on an X
server with xdotool, as a user would. Save on the main window; Open; Ctrl+S (the first
file); a right click on an empty place of the header band opens the band's menu (a
screenshot of the open menu is kept for a person to look at), its first entry
"DynamicHeight" is chosen with the keyboard, Ctrl+S: the file, read back with
componentstream.py, holds the header band dynamic. Ctrl+Z, Ctrl+S: the file is byte for byte
the first; Ctrl+Y, Ctrl+S: the changed one again; Ctrl+Z, Ctrl+S: the first again.

usage: drive_bandmenuundo.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, MAIN_TITLE, MM_PER_PIXEL, Failure,  # noqa: E402
                          ProgramRun, Screen, choose_file_close, geometry,
                          open_designer, run_main, send_close, settle, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)
from drive_pagesetupundo import designer_save, saved_after  # noqa: E402
from drive_undo import keys, save  # noqa: E402

HEADER = "ppHeaderBand14"


def header_of(data):
    objects = componentstream.read_template(data)
    header = [o for o in componentstream.walk(objects[0]) if o["name"] == HEADER]
    if not header:
        raise Failure("the saved layout holds no %s" % HEADER)
    return header[0]


def empty_place(data, origin, designer):
    """A screen point of the header band, on the designer's screen, that no component covers
    (nor comes within 6 pixels of)."""
    boxes = []
    for c in header_of(data)["children"]:
        p = c["props"]
        boxes.append([round(v / MM_PER_PIXEL) for v in
                      (p["mmLeft"], p["mmTop"], p["mmLeft"] + p["mmWidth"],
                       p["mmTop"] + p["mmHeight"])])
    wx, wy, ww, wh = geometry(designer)
    for y in range(8, 400, 4):
        for x in range(200, 700, 8):
            sx, sy = origin[0] + x, origin[1] + y
            if not (wx < sx < wx + ww - 30 and wy < sy < wy + wh - 60):
                continue
            if all(not (b[0] - 6 <= x <= b[2] + 6 and b[1] - 6 <= y <= b[3] + 6) for b in boxes):
                return sx, sy
    raise Failure("no empty place of the header band on the screen")


def run(program, shots):
    with ProgramRun(program, "bandmenuundo-under-x-") as editor:
        main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
        saved = save(main, editor.work)
        _, designer = open_designer()
        origin = settled_workspace(designer)
        first = designer_save(designer, saved)
        if header_of(first)["props"].get("PrintHeight") is not None:
            raise Failure("the receipt's header band is not static to begin with")

        x, y = empty_place(first, origin, designer)
        settle()
        before = Screen().pixels
        xdotool("mousemove", x, y, "click", 3)
        wait_for("the band's menu to open", lambda: Screen().pixels != before)
        settled_screenshot(shots, "bandmenu-under-x.png")
        keys("Down", "Return")

        changed = designer_save(designer, saved)
        height = header_of(changed)["props"].get("PrintHeight")
        if height != ("ident", "phDynamic"):
            raise Failure("the header band's print height saved is %r, not phDynamic" % (height,))
        print("DynamicHeight from the band's menu: the header band saved dynamic")

        saved_after(designer, saved, "ctrl+z", first,
                    "Ctrl+Z after DynamicHeight did not give back the file saved before")
        saved_after(designer, saved, "ctrl+y", changed,
                    "Ctrl+Y did not give back the file saved dynamic")
        saved_after(designer, saved, "ctrl+z", first,
                    "Ctrl+Z after Ctrl+Y did not give back the file saved first")
        print("Ctrl+Z, Ctrl+Y, Ctrl+Z: the file saved before, the dynamic one, the one before")
        settled_screenshot(shots, "bandmenuundo-under-x.png")

        choose_file_close(wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0])
        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
