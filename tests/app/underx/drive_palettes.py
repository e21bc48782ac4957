"""Drives every drop-down palette of the designer's Format and Draw toolbars in the real
receipt-layout program on an X server with xdotool, as a user would, and reads what they
did back from the saved layout.

Open; View > Toolbars > Format, then Draw from the Toolbars menu that a right click on the
top dock opens. The labels "Vendor" and "Purchaser" of the
original copy are selected. Each palette is dropped down from its toolbar button and its
pop-up window is looked at in the screenshot's pixels: the colour palettes show their sixteen
colours each where it belongs, the other palettes a drawing in every choice, and the choice
the selection holds is the pressed one. Then a choice is clicked:
- font colour: red, on both labels;
- highlight: yellow, then Ctrl+Z once: both labels are transparent again (one undo task),
  the red stays;
- anchors: right and bottom;
- border: "All", then the left line off; the palette stays open until its button is
  clicked again.
A shape and a line are placed from the component palette. Fill colour: "More Fill
Colors..." opens the colour dialog (Escape leaves it), then lime on the shape. Line colour:
its palette is torn off by its grip into a window of its own, which shows the same sixteen
colours; blue is clicked there. Line thickness: 3 pt; line style: dashed. File > Close, Save;
the saved "Vantorin.rtm" read back with componentstream.py holds each of those values.
Screenshots of every palette are kept for a person to look at.

usage: drive_palettes.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (MM_PER_PIXEL, Failure, ProgramRun, Screen, all_windows,  # noqa: E402
                          focused, geometry, new_window, open_designer, run_main, settle,
                          settled_screenshot, settled_workspace, wait_for, xdotool)
from drive_tools import close_program, keys  # noqa: E402

# Where the toolbars' buttons are, from the first grip line at a toolbar's left end: the
# toolbars place their controls one pixel apart, at widths of their own.
FORMAT_BUTTONS = {"font": 406, "highlight": 429, "anchors": 454, "border": 476}
DRAW_BUTTONS = {"fill": 22, "line": 45, "thickness": 62, "style": 85}
COMPONENT_BUTTONS = {"shape": 185, "line": 208}

# The palettes' sizes: a click that drops down something else fails here.
COLOR_SIZE = (150, 108)
SIZES = {"anchors": (69, 69), "border": (145, 115), "thickness": (134, 215), "style": (104, 77)}

# The two labels, in thousandths of a millimetre: left, top, width, height.
VENDOR = ("ppLabel207", 106363, 36248, 17992, 5292)
PURCHASER = ("ppLabel213", 106363, 56886, 29104, 5292)
# Free places of the header band for the shape and the line.
SHAPE_AT = (150000, 78000)
LINE_AT = (172000, 80000)

SWATCHES = [(0, 0, 0), (128, 128, 128), (128, 0, 0), (128, 128, 0), (0, 128, 0),
            (0, 128, 128), (0, 0, 128), (128, 0, 128), (255, 255, 255), (192, 192, 192),
            (255, 0, 0), (255, 255, 0), (0, 255, 0), (0, 255, 255), (0, 0, 255),
            (255, 0, 255)]
RED, YELLOW, LIME, BLUE = 10, 11, 12, 14
# A point of a colour palette right of its colours, where nothing is drawn.
COLOUR_BACKGROUND = (148, 60)
COLOR_VALUES = {"clBlack": 0x000000, "clRed": 0x0000FF, "clYellow": 0x00FFFF,
                "clLime": 0x00FF00, "clBlue": 0xFF0000, "clWhite": 0xFFFFFF}


def differs(a, b, by=8):
    return max(abs(x - y) for x, y in zip(a, b)) > by


class Popup:
    """A pop-up window and the pixels of the screen when it was looked at."""

    def __init__(self, window, top=0, shift=0, background_at=(1, 1)):
        self.window = window
        self.x, self.y, self.width, self.height = geometry(window)
        # Its content starts below its caption bar, when it has one, and a torn-off window
        # holds the palette's controls some pixels higher than the palette did.
        self.top = top - shift
        self.screen = Screen()
        self.background = self.rgb(*background_at)

    def rgb(self, x, y):
        return self.screen.rgb(self.x + x, self.y + self.top + y)

    def inked(self, left, top, width, height):
        """Pixels of the rectangle that are not the background."""
        return sum(1 for x in range(left, left + width) for y in range(top, top + height)
                   if differs(self.rgb(x, y), self.background))

    def pressed(self, left, top, width, height):
        """Whether a flat button there is drawn pressed: its edge is not the background."""
        edge = [(x, y) for x in range(left, left + width) for y in (top, top + height - 1)]
        edge += [(x, y) for y in range(top, top + height) for x in (left, left + width - 1)]
        return sum(1 for p in edge if differs(self.rgb(*p), self.background)) > len(edge) // 2


def toolbar_grips(designer):
    """The rows of the docked toolbars, top to bottom, as (grip x, middle y): a toolbar's
    grip is two dark vertical lines three pixels apart at its left end."""
    dx, dy, _, dh = geometry(designer)
    screen = Screen()
    x = dx + 3

    def grip(y):
        dark = lambda p: max(p) < 200  # noqa: E731
        return (dark(screen.rgb(x, y)) and dark(screen.rgb(x + 3, y))
                and not dark(screen.rgb(x + 1, y)) and not dark(screen.rgb(x + 2, y)))

    rows, start = [], None
    for y in range(dy, dy + dh // 2):
        if grip(y) and start is None:
            start = y
        elif not grip(y) and start is not None:
            if y - start >= 12:
                rows.append((x, (start + y) // 2))
            start = None
    return rows


def show_toolbar(designer, downs):
    """View > Toolbars and the entry that many rows below the first."""
    focused(designer)
    keys("alt+v", "Right", *(["Down"] * downs), "Return")


def drop_down(button, size, what):
    """Clicks the toolbar button: its palette, a pop-up of the size given."""
    before = all_windows()
    xdotool("mousemove", *button, "click", 1)

    def opened():
        for w in all_windows() - before:
            if geometry(w)[2:] == size:
                return w
        return None

    try:
        window = wait_for("the %s palette" % what, opened, 20)
    except Failure:
        seen = [geometry(w) for w in all_windows() - before]
        raise Failure("the %s button dropped down no palette of %s; new windows: %r"
                      % (what, size, seen))
    settle()
    return window


def closed(window, what):
    wait_for("the %s palette to close" % what, lambda: window not in all_windows())


def click_in(popup, point):
    xdotool("mousemove", popup.x + point[0], popup.y + popup.top + point[1], "click", 1)


def swatch(i):
    """The colour choice i of a colour palette: its button's top-left corner."""
    return 3 + (i % 8) * 18, 10 + 2 + 23 + 4 + (i // 8) * 18


def check_colours(popup, what, current=None):
    """Sixteen colours, each where it belongs, and the current one pressed."""
    wrong = []
    for i, want in enumerate(SWATCHES):
        x, y = swatch(i)
        got = popup.rgb(x + 6, y + 6)
        if differs(got, want, 16):
            wrong.append((i, want, got))
    if wrong:
        raise Failure("the %s palette shows wrong colours (choice, wanted, seen): %r"
                      % (what, wrong))
    captions = (popup.inked(3, 12, 144, 23), popup.inked(3, 82, 142, 23))
    if min(captions) < 20:
        raise Failure("the %s palette's top and more buttons show %r inked pixels"
                      % (what, captions))
    if current is not None:
        down = [i for i in range(16) if popup.pressed(*swatch(i), 18, 18)]
        if down != [current]:
            raise Failure("the %s palette shows choices %r pressed, not %d" % (what, down, current))
    print("%s palette: sixteen colours%s" % (what, "" if current is None else
                                              ", choice %d pressed" % current))


def check_rows(popup, what, count, left, top, width, height, current):
    """A list of choices, one below the other: each draws something; the current is down."""
    empty = [i for i in range(count) if popup.inked(left + 2, top + i * height + 2, width - 4,
                                                    height - 4) < 10]
    if empty:
        raise Failure("the %s palette draws nothing in its choices %r" % (what, empty))
    down = [i for i in range(count) if popup.pressed(left, top + i * height, width, height)]
    if down != [current]:
        raise Failure("the %s palette shows choices %r pressed, not %d" % (what, down, current))
    print("%s palette: %d choices drawn, choice %d pressed" % (what, count, current))


def at_mm(origin, mm):
    return origin[0] + round(mm[0] / MM_PER_PIXEL), origin[1] + round(mm[1] / MM_PER_PIXEL)


def centre(origin, label):
    _, left, top, width, height = label
    return at_mm(origin, (left + width / 2, top + height / 2))


def yellow_pixels(origin, label):
    _, left, top, width, height = label
    x0, y0 = at_mm(origin, (left, top))
    x1, y1 = at_mm(origin, (left + width, top + height))
    screen = Screen()
    return sum(1 for x in range(x0, x1) for y in range(y0, y1)
               if not differs(screen.rgb(x, y), (255, 255, 0), 16))


def place(component_button, origin, mm):
    xdotool("mousemove", *component_button, "click", 1)
    settle()
    xdotool("mousemove", *at_mm(origin, mm), "click", 1)
    settle()


def tear_off(popup):
    """Drags out of the palette's grip: its window, with a caption bar of its own."""
    before = all_windows()
    start = (popup.x + popup.width // 2, popup.y + 5)
    xdotool("mousemove", *start)
    xdotool("mousedown", 1)
    for i in range(1, 9):
        xdotool("mousemove", start[0] + 30 * i, start[1] + 25 * i)
    xdotool("mouseup", 1)
    window = wait_for("the torn-off palette window",
                      lambda: next(iter(all_windows() - before - {popup.window}), None))
    settle()
    return window


def colour_of(value):
    if isinstance(value, tuple) and value[0] == "ident":
        return COLOR_VALUES.get(value[1], value[1])
    return value


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    everything = list(componentstream.walk(objects[0]))
    named = {o["name"]: o for o in everything}
    for name, *_ in (VENDOR, PURCHASER):
        props = named[name]["props"]
        checks = {
            "Font.Color": (colour_of(props.get("Font.Color")), COLOR_VALUES["clRed"]),
            # The highlight was undone as one task on both.
            "Transparent": (props.get("Transparent"), True),
            "Anchors": (props.get("Anchors"), {"atRight", "atBottom"}),
            "Border.BorderPositions": (props.get("Border.BorderPositions"),
                                       {"bpTop", "bpRight", "bpBottom"}),
        }
        wrong = {k: v[0] for k, v in checks.items() if v[0] != v[1]}
        if wrong:
            raise Failure("%s is saved with %r" % (name, wrong))
    shapes = [o for o in everything if o["class"] == "TppShape"]
    lines = [o for o in everything if o["class"] == "TppLine"
             and abs(o["props"].get("mmLeft", 0) - LINE_AT[0]) < 3000]
    if len(shapes) != 1 or len(lines) != 1:
        raise Failure("the saved layout holds %d shapes and %d lines placed"
                      % (len(shapes), len(lines)))
    fill = colour_of(shapes[0]["props"].get("Brush.Color"))
    line = lines[0]["props"]
    got = (fill, colour_of(line.get("Pen.Color")), line.get("Weight"), line.get("Pen.Style"))
    want = (COLOR_VALUES["clLime"], COLOR_VALUES["clBlue"], 3.0, ("ident", "psDash"))
    if got != want:
        raise Failure("saved: fill, line colour, weight and style %r; chosen %r" % (got, want))
    print("saved layout read back: both labels red, anchored right and bottom, bordered "
          "top, right and bottom, not highlighted; the shape lime; the line blue, 3 pt, dashed")


def run(program, shots):
    with ProgramRun(program, "palettes-under-x-") as editor:
        main, designer = open_designer()
        settled_workspace(designer)
        # Below the Report Tree and Data Tree the Toolbars menu lists the palette toolbars
        # (Standard, Data and Advanced Components), then Standard, Format, ... Draw. Format
        # comes from the View menu, Draw from the same menu opened on the dock.
        show_toolbar(designer, 6)
        dx, _, dw, _ = geometry(designer)
        before = all_windows()
        xdotool("mousemove", dx + dw - 20, toolbar_grips(designer)[0][1], "click", 3)
        new_window(before, "the Toolbars menu on a right click on the dock")
        settled_screenshot(shots, "palette-dock-menu.png")
        keys(*(["Down"] * 11), "Return")
        origin = settled_workspace(designer)
        rows = toolbar_grips(designer)
        if len(rows) != 3:
            raise Failure("the docks show %d toolbar rows, not the components, Format and "
                          "Draw: %r" % (len(rows), rows))
        components, format_row, draw_row = rows

        def button(row, offset):
            return row[0] + offset, row[1]

        # Both labels selected: a click, then one with Shift.
        xdotool("mousemove", *centre(origin, VENDOR), "click", 1)
        xdotool("mousemove", *centre(origin, PURCHASER), "keydown", "shift", "click", 1,
                "keyup", "shift")
        settle()

        # --- Format ---
        font = drop_down(button(format_row, FORMAT_BUTTONS["font"]), COLOR_SIZE, "font colour")
        popup = Popup(font, background_at=COLOUR_BACKGROUND)
        settled_screenshot(shots, "palette-font-colour.png")
        check_colours(popup, "font colour", current=0)  # black, as both labels are
        click_in(popup, (swatch(RED)[0] + 9, swatch(RED)[1] + 9))
        closed(font, "font colour")

        highlight = drop_down(button(format_row, FORMAT_BUTTONS["highlight"]), COLOR_SIZE,
                              "highlight")
        popup = Popup(highlight, background_at=COLOUR_BACKGROUND)
        settled_screenshot(shots, "palette-highlight.png")
        check_colours(popup, "highlight")
        click_in(popup, (swatch(YELLOW)[0] + 9, swatch(YELLOW)[1] + 9))
        closed(highlight, "highlight")
        wait_for("both labels highlighted yellow",
                 lambda: all(yellow_pixels(origin, label) > 20 for label in (VENDOR, PURCHASER)))
        focused(designer)
        keys("ctrl+z")
        settle()
        left = [yellow_pixels(origin, label) for label in (VENDOR, PURCHASER)]
        if any(left):
            raise Failure("one Ctrl+Z left %r yellow pixels on the two labels" % left)
        print("highlight: both labels yellow, both plain again after one Ctrl+Z")

        anchors = drop_down(button(format_row, FORMAT_BUTTONS["anchors"]), SIZES["anchors"],
                            "anchors")
        popup = Popup(anchors)
        settled_screenshot(shots, "palette-anchors.png")
        empty = [i for i in range(9) if popup.inked(2 + i % 3 * 22 + 3, 2 + i // 3 * 22 + 3,
                                                    16, 16) < 10]
        down = [i for i in range(9) if popup.pressed(2 + i % 3 * 22, 2 + i // 3 * 22, 22, 22)]
        if empty or down != [0]:
            raise Failure("the anchors palette: choices %r empty, %r pressed (left and top, 0, "
                          "expected)" % (empty, down))
        print("anchors palette: nine choices drawn, left and top pressed")
        click_in(popup, (2 + 2 * 22 + 11, 2 + 2 * 22 + 11))  # right and bottom
        closed(anchors, "anchors")

        border_button = button(format_row, FORMAT_BUTTONS["border"])
        border = drop_down(border_button, SIZES["border"], "border")
        popup = Popup(border)
        settled_screenshot(shots, "palette-border.png")
        white = popup.rgb(30, 55)  # the page, between a corner and the top line
        if popup.inked(3, 2, 140, 40) < 40 or differs(white, (255, 255, 255)) or \
                not popup.pressed(3, 22, 140, 20) or popup.pressed(3, 2, 140, 20):
            raise Failure("the border palette: %d inked pixels on All and None, the page "
                          "%r, None pressed %s" % (popup.inked(3, 2, 140, 40), white,
                                                   popup.pressed(3, 22, 140, 20)))
        print("border palette: All and None drawn, None pressed, the page white")
        click_in(popup, (73, 12))  # All
        settle()
        if border not in all_windows():
            raise Failure("the border palette closed on All")
        click_in(popup, (17, 77))  # the left line, off again
        settle()
        popup = Popup(border)
        settled_screenshot(shots, "palette-border-chosen.png")
        if border not in all_windows() or popup.pressed(3, 2, 140, 20):
            raise Failure("after All and the left line the border palette is gone or shows "
                          "All pressed")
        xdotool("mousemove", *border_button, "click", 1)
        closed(border, "border")

        # --- Draw: a shape and a line placed from the component palette ---
        place(button(components, COMPONENT_BUTTONS["shape"]), origin, SHAPE_AT)
        fill_button = button(draw_row, DRAW_BUTTONS["fill"])
        fill = drop_down(fill_button, COLOR_SIZE, "fill colour")
        popup = Popup(fill, background_at=COLOUR_BACKGROUND)
        settled_screenshot(shots, "palette-fill.png")
        check_colours(popup, "fill colour")
        before = all_windows()
        click_in(popup, (73, 82 + 11))  # More Fill Colors...
        dialog = wait_for("the colour dialog",
                          lambda: next(iter(all_windows() - before - {fill}), None))
        settled_screenshot(shots, "palette-more-colours.png")
        print("More Fill Colors...: \"%s\"" % xdotool("getwindowname", dialog).strip())
        focused(dialog)
        xdotool("key", "Escape")
        wait_for("the colour dialog to close", lambda: dialog not in all_windows())
        closed(fill, "fill colour")
        fill = drop_down(fill_button, COLOR_SIZE, "fill colour")
        click_in(Popup(fill), (swatch(LIME)[0] + 9, swatch(LIME)[1] + 9))
        closed(fill, "fill colour")

        place(button(components, COMPONENT_BUTTONS["line"]), origin, LINE_AT)
        line = drop_down(button(draw_row, DRAW_BUTTONS["line"]), COLOR_SIZE, "line colour")
        check_colours(Popup(line, background_at=COLOUR_BACKGROUND), "line colour")
        window = tear_off(Popup(line))
        name = xdotool("getwindowname", window).strip()
        # The window's caption bar is its own: the copies lie below it, 8 pixels higher
        # than in the palette, whose grip they leave behind.
        torn = Popup(window, top=geometry(window)[3] - (COLOR_SIZE[1] - 10), shift=8,
                     background_at=COLOUR_BACKGROUND)
        settled_screenshot(shots, "palette-torn-off.png")
        if name != "Line Color":
            raise Failure("the torn-off window is captioned %r" % name)
        check_colours(torn, "torn-off line colour")
        click_in(torn, (swatch(BLUE)[0] + 9, swatch(BLUE)[1] + 9))
        settle()

        thickness = drop_down(button(draw_row, DRAW_BUTTONS["thickness"]), SIZES["thickness"],
                              "line thickness")
        popup = Popup(thickness)
        settled_screenshot(shots, "palette-thickness.png")
        check_rows(popup, "line thickness", 13, 3, 3, 128, 16, current=4)  # 1 pt
        click_in(popup, (67, 3 + 7 * 16 + 8))  # 3 pt
        closed(thickness, "line thickness")

        style = drop_down(button(draw_row, DRAW_BUTTONS["style"]), SIZES["style"],
                          "line style")
        popup = Popup(style)
        settled_screenshot(shots, "palette-style.png")
        check_rows(popup, "line style", 5, 3, 3, 98, 14, current=0)  # solid
        click_in(popup, (52, 3 + 2 * 14 + 7))  # dashed
        closed(style, "line style")

        close_program(editor, main, save=True)
        check_saved_layout(os.path.join(editor.work, "Vantorin.rtm"))


if __name__ == "__main__":
    run_main(run, __doc__)
