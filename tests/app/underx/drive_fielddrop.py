"""Drags fields from the Data Tree onto the Detail band of the real designer as a user does,
with xdotool's mouse, through the window system's drag and drop. The program (data-designer)
shows the designer on a report whose pipeline "Customers" has the fields Name, City and
Amount, and saves the report once the designer is closed.

1. View > Toolbars > Data Tree, moved beside the designer.
2. City dragged onto the Detail band: its label and its data text are made there, side by
   side with the label at the drop point (the vertical layout of a first start, with labels
   and fields).
3. Name clicked, Amount added with Ctrl+click, Name clicked alone: Name is left alone
   selected, and dragged it makes Name's label and text only.
4. Name and Amount selected and dragged together from Amount: both fields are made, one row
   each, in the order they were selected.
5. The Layout tab's two Grid boxes checked, City dropped again: its label shows inside its
   grid on the workspace, as each grid is drawn behind the text it frames.
6. City dragged and let go over the grey margin beside the page: nothing is made.
7. File > Close; the saved layout read back with componentstream.py: the Detail band holds
   exactly what the drops made, where they were dropped, each grid around its text and
   before it in the band's drawing order, and the other bands nothing. The settings file
   holds the designer's data settings in "DataAccess".

Screenshots of the Data Tree beside the designer, of its Layout tab and of the dropped
fields are kept.

usage: drive_fielddrop.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, MM_PER_PIXEL, Failure, ProgramRun,  # noqa: E402
                          Screen, choose_file_close, focused, geometry, read_ini_section,
                          run_main, settle, settled_screenshot, settled_workspace,
                          visible_windows, wait_for, xdotool)

DATA_TREE_TITLE = "Data Tree"
SAVED = "customers.rtm"
FIELDS = ["Name", "City", "Amount"]  # the list's rows, in the pipeline's order
STRIP = (239, 239, 239)  # the colour of a band's strip below its area


def show_data_tree(designer):
    """View > Toolbars > Data Tree with the menus' keys: the tool windows lead the list, the
    Report Tree first."""
    xdotool("windowactivate", "--sync", designer, check=False)
    focused(designer)
    for key in ("alt+v", "Right", "Down", "Return"):
        xdotool("key", key)
        settle()
    return wait_for("the data tree", lambda: visible_windows(DATA_TREE_TITLE))[0]


def selected_rows(screen, box):
    """The (top, bottom) of each band of rows filled across with the selection colour (a
    saturated blue) inside the box (x, y, width, height), from the top."""
    x0, y0, w, h = box

    def blue(x, y):
        r, _, b = screen.rgb(x, y)
        return b > 150 and b - r > 60

    bands = []
    for y in range(y0, y0 + h):
        if sum(blue(x, y) for x in range(x0, x0 + w, 2)) > w // 3:
            if bands and bands[-1][1] == y - 1:
                bands[-1][1] = y
            else:
                bands.append([y, y])
    return [tuple(b) for b in bands]


def field_rows(tree):
    """The screen point of each field's row in the Data Tree's list. The window shows the
    pipeline selected in its tree and the first field selected in the list below it: that
    row's band of blue gives where the rows start and how high each is."""
    x, y, w, h = geometry(tree)
    box = (x + 4, y + 20, w - 8, h - 40)
    bands = wait_for("the first field selected in the list",
                     lambda: (lambda b: b if len(b) >= 2 else None)(selected_rows(Screen(), box)))
    top, bottom = bands[-1]
    pitch = bottom - top + 1
    return {name: (x + 40, (top + bottom) // 2 + i * pitch) for i, name in enumerate(FIELDS)}


def selected_fields(tree, rows):
    """The fields whose rows the list shows selected."""
    x, _, w, _ = geometry(tree)
    screen = Screen()
    bands = selected_rows(screen, (x + 4, min(r[1] for r in rows.values()) - 12, w - 8,
                                   3 * 20 + 24))
    return [name for name, (_, ry) in rows.items() if any(t <= ry <= b for t, b in bands)]


def click_row(rows, name, keys=None):
    xdotool("mousemove", *rows[name])
    if keys:
        xdotool("keydown", keys, "click", 1, "keyup", keys)
    else:
        xdotool("click", 1)
    settle()


def choose_grids(tree, shots):
    """Layout tab, both Grid boxes (its screenshot kept), back to the Data tab: the tabs at
    the window's bottom, the boxes where the tab's stored layout puts them."""
    x, y, _, h = geometry(tree)
    for point in ((85, h - 14), (56, 83), (56, 119)):
        xdotool("mousemove", x + point[0], y + point[1], "click", 1)
        settle()
    settled_screenshot(shots, "fielddrop-layout-under-x.png")
    xdotool("mousemove", x + 26, y + h - 14, "click", 1)
    settle()


def dark_pixels(screen, box):
    """How many pixels of the box (x, y, width, height) are dark, as text is."""
    x0, y0, w, h = box
    return sum(1 for x in range(x0, x0 + w) for y in range(y0, y0 + h)
               if max(screen.rgb(x, y)) < 100)


def band_areas(origin):
    """The screen rows [top, bottom) of each band's area on the workspace, from the top: what
    lies between the page's top and the first strip, and between one strip and the next."""
    screen = Screen()
    x = origin[0] + 300  # right of the strips' captions, between columns of grid dots
    areas, top, y = [], origin[1], origin[1]
    while y < screen.height and len(areas) < 3:
        if screen.rgb(x, y) == STRIP:
            areas.append((top, y))
            while screen.rgb(x, y) == STRIP:
                y += 1
            top = y
        y += 1
    if len(areas) != 3:
        raise Failure("the workspace shows %d band areas, not 3" % len(areas))
    return areas


def drag(start, end):
    """The mouse pressed at start, moved past the drag threshold and on to end in steps, each
    given time, as a hand moves it, and let go there."""
    xdotool("mousemove", *start)
    xdotool("mousedown", 1)
    steps = 16
    for i in range(1, steps + 1):
        xdotool("mousemove", start[0] + (end[0] - start[0]) * i // steps,
                start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.05)
    # A few moves more over the target, so that it has answered the drag before the drop.
    for wiggle in (1, 0, 1, 0):
        xdotool("mousemove", end[0] + wiggle, end[1])
        time.sleep(0.2)
    xdotool("mouseup", 1)


def check_saved(path, drops):
    """The detail band holds, in order, a label and a data text for each field of each drop,
    the label at the drop point (its top or its text's top there: the row's taller one
    starts at the drop point) and the text to its right on the same row's bottom."""
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    if len(objects) != 1 or objects[0]["class"] != "TppReport":
        raise Failure("the file holds %s, not one report" % [o["class"] for o in objects])
    bands = [c for c in objects[0]["children"] if c["class"].endswith("Band")]
    kinds = [b["class"] for b in bands]
    if kinds != ["TppHeaderBand", "TppDetailBand", "TppFooterBand"]:
        raise Failure("the report has the bands %s" % kinds)
    for band in (bands[0], bands[2]):
        if band["children"]:
            raise Failure("the %s holds %s" % (band["class"], [c["name"] for c in
                                                                 band["children"]]))
    everything = bands[1]["children"]
    made = [c for c in everything if c["class"] != "TppShape"]
    found = [(c["class"], c["props"].get("Caption") or c["props"].get("DataField"))
             for c in made]
    wanted = [pair for fields, _, _ in drops for f in fields
              for pair in (("TppLabel", f), ("TppDBText", f))]
    if found != wanted:
        raise Failure("the detail band holds %s, the drops made %s" % (found, wanted))
    check_grids(everything, sum(len(fields) * 2 for fields, _, grids in drops if grids))
    slack = 1.5 * MM_PER_PIXEL
    at = 0
    for fields, (x, y), _ in drops:
        row_top = y
        for _ in fields:
            label, text = made[at]["props"], made[at + 1]["props"]
            at += 2
            tops = (label.get("mmTop", 0), text.get("mmTop", 0))
            bottoms = (tops[0] + label["mmHeight"], tops[1] + text["mmHeight"])
            if abs(label.get("mmLeft", 0) - x * MM_PER_PIXEL) > slack:
                raise Failure("the label %r stands at %d, dropped at %d pixels"
                              % (label.get("Caption"), label.get("mmLeft", 0), x))
            if abs(min(tops) - row_top * MM_PER_PIXEL) > slack:
                raise Failure("the row of %r starts at %d, it was dropped at %d pixels"
                              % (label.get("Caption"), min(tops), row_top))
            if bottoms[0] != bottoms[1]:
                raise Failure("the label and the text of %r end at %d and %d"
                              % (label.get("Caption"), bottoms[0], bottoms[1]))
            if text.get("mmLeft", 0) <= label.get("mmLeft", 0) + label["mmWidth"]:
                raise Failure("the text of %r is not right of its label" % label.get("Caption"))
            # The next row 4 pixels below this one.
            row_top = max(bottoms) / MM_PER_PIXEL + 4
    print("saved detail band read back: %s" % found)


def check_grids(band_objects, count):
    """count grids (shapes), each around one text and before it in the band, which is the
    order in which they are drawn."""
    def rect(props):
        left, top = props.get("mmLeft", 0), props.get("mmTop", 0)
        return left, top, left + props.get("mmWidth", 0), top + props.get("mmHeight", 0)

    shapes = [i for i, c in enumerate(band_objects) if c["class"] == "TppShape"]
    if len(shapes) != count:
        raise Failure("the detail band holds %d grids, not %d" % (len(shapes), count))
    for i in shapes:
        sl, st, sr, sb = rect(band_objects[i]["props"])
        framed = [j for j, c in enumerate(band_objects) if c["class"] != "TppShape"
                  and sl <= rect(c["props"])[0] and st <= rect(c["props"])[1]
                  and rect(c["props"])[2] <= sr and rect(c["props"])[3] <= sb]
        if len(framed) != 1:
            raise Failure("grid %s frames %d texts" % (band_objects[i]["name"], len(framed)))
        if framed[0] < i:
            raise Failure("grid %s is drawn over %s" % (band_objects[i]["name"],
                                                        band_objects[framed[0]]["name"]))


def check_data_settings(config):
    stored = read_ini_section(config, "DataAccess")
    if stored is None:
        raise Failure("the settings file has no DataAccess section")
    wanted = {"DatabaseType": "7", "SessionType": "BDESession", "AllowEditSQL": "1",
              "IsCaseSensitive": "0", "UseDataDictionary": "0", "SQLType": "0",
              "CollationType": "0"}
    wrong = {k: stored.get(k) for k in wanted if stored.get(k) != wanted[k]}
    if wrong:
        raise Failure("DataAccess holds %s, not %s" % (wrong, wanted))
    print("settings file: DataAccess %s" % stored)


def run(program, shots):
    with ProgramRun(program, "fielddrop-under-x-",
                    args=lambda scratch: [os.path.join(scratch, SAVED)], folder=".") as shown:
        designer = wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]
        origin = settled_workspace(designer)
        tree = show_data_tree(designer)
        dx, dy, dw, dh = geometry(designer)
        xdotool("windowmove", "--sync", tree, dx + dw + 8, dy, check=False)
        settle()
        rows = field_rows(tree)
        _, (detail_top, detail_bottom), _ = band_areas(origin)
        if detail_bottom - detail_top != 150:
            raise Failure("the detail band shows %d pixels high, not 150"
                          % (detail_bottom - detail_top))
        settled_screenshot(shots, "fielddrop-datatree-under-x.png")
        drops = []

        def drop(fields, source, x, y, grids=False):
            before = Screen().pixels
            drag(rows[source], (origin[0] + x, detail_top + y))
            wait_for("the dropped fields on the workspace", lambda: Screen().pixels != before)
            settle()
            drops.append((fields, (x, y), grids))

        # One field.
        click_row(rows, "City")
        drop(["City"], "City", 40, 20)

        # A click on one of two selected fields leaves it alone selected.
        click_row(rows, "Name")
        click_row(rows, "Amount", "ctrl")
        if selected_fields(tree, rows) != ["Name", "Amount"]:
            raise Failure("Ctrl+click selected %s" % selected_fields(tree, rows))
        click_row(rows, "Name")
        if selected_fields(tree, rows) != ["Name"]:
            raise Failure("a click on Name left %s selected" % selected_fields(tree, rows))
        drop(["Name"], "Name", 320, 20)

        # Two fields, dragged from the second.
        click_row(rows, "Amount", "ctrl")
        drop(["Name", "Amount"], "Amount", 40, 70)
        settled_screenshot(shots, "fielddrop-dropped-under-x.png")

        # The Layout tab: a grid around each label and each text. Dropped, City's label and
        # text show inside their grids: each grid is drawn behind what it frames.
        choose_grids(tree, shots)
        click_row(rows, "City")
        drop(["City"], "City", 320, 70, grids=True)
        left, top = origin[0] + 320, detail_top + 70
        if not dark_pixels(Screen(), (left + 2, top + 3, 24, 10)):
            raise Failure("the label dropped in its grid does not show: the grid hides it")
        settled_screenshot(shots, "fielddrop-grids-under-x.png")

        # Let go beside the page: nothing is made.
        click_row(rows, "City")
        before = Screen().pixels
        drag(rows["City"], (dx + dw - 60, detail_top + 20))
        settle()
        # The drag's end may repaint what lay under the cursor, but makes nothing: the saved
        # layout tells.
        del before

        choose_file_close(designer)
        shown.wait_ended()
        shown.log.seek(0)
        if "SAVED" not in shown.log.read():
            raise Failure("the program saved nothing")
        check_saved(os.path.join(shown.scratch, SAVED), drops)
        check_data_settings(shown.config)


if __name__ == "__main__":
    run_main(run, __doc__)
