"""Drives "More Font Colors..." of the designer's Format toolbar in the real receipt-layout
program on an X server with xdotool, as a user who takes time to choose a colour:

Open; View > Toolbars > Format; a click on the label "Vendor" of the original copy; the
font colour palette dropped down from its toolbar button; "More Font Colors..." opens the
colour dialog, and the palette closes up under it. The dialog stays open until the
palette's free timer (5 seconds) has fired and kept the palette, which the program says
through its logging category rl.palette; then "#336699" is typed into its HTML field and
OK pressed: the program lives on, the palette drops down once more, closes up and is freed
at its timer's next turn, and after File > Close,
Save and the window closed the program ends normally. The saved "Vantorin.rtm", read back
with componentstream.py, holds the label with that font colour and no other change of
colour. Run under valgrind (scripts/memcheck.sh) the same steps check that nothing writes
to the palette freed under its dialog. Screenshots of the dialog are kept for a person to
look at.

usage: drive_morecolours.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DEADLINE, Failure, ProgramRun, all_windows, focused,  # noqa: E402
                          geometry, open_designer, run_main, settle, settled_screenshot,
                          wait_for, xdotool)
from drive_fontsize import format_toolbar  # noqa: E402
from drive_palettes import (COLOR_SIZE, COLOUR_BACKGROUND, FORMAT_BUTTONS, VENDOR,  # noqa: E402
                            Popup, centre, click_in, closed, colour_of, drop_down)
from drive_tools import close_program  # noqa: E402

# The palette is freed this long after it closed up (its free timer).
PALETTE_TIMER = 5.0
# The colour typed, and the value the layout stores for it (blue, green, red).
CHOSEN_HTML = "#336699"
CHOSEN = 0x996633
# The more button of a colour palette, its middle, below the grip.
MORE_BUTTON = (73, 82 + 11)


# The program says when the palette's free timer fires (its logging category rl.palette).
KEPT_IN_USE = "free timer: palette kept, in use"
FREED = "free timer: palette freed"


def program_said(editor, line):
    editor.log.flush()
    with open(editor.log.name) as log:
        return line in log.read()


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    colours = {o["name"]: colour_of(o["props"].get("Font.Color"))
               for o in componentstream.walk(objects[0]) if "Font.Color" in o["props"]}
    if colours.get(VENDOR[0]) != CHOSEN:
        raise Failure("%s is saved with the font colour %r, not %#x"
                      % (VENDOR[0], colours.get(VENDOR[0]), CHOSEN))
    # The receipt's texts are all black.
    others = {name: c for name, c in colours.items() if name != VENDOR[0] and c != 0}
    if others:
        raise Failure("other components changed their font colour: %r" % others)
    print("saved layout read back: %s in %#x, every other font colour as it was"
          % (VENDOR[0], CHOSEN))


def run(program, shots):
    os.environ["QT_LOGGING_RULES"] = "rl.palette.debug=true"
    with ProgramRun(program, "morecolours-under-x-") as editor:
        main, designer = open_designer()
        origin, format_row = format_toolbar(designer)
        font_button = (format_row[0] + FORMAT_BUTTONS["font"], format_row[1])
        xdotool("mousemove", *centre(origin, VENDOR), "click", 1)
        settle()

        palette = drop_down(font_button, COLOR_SIZE, "font colour")
        popup = Popup(palette, background_at=COLOUR_BACKGROUND)
        before = all_windows()
        click_in(popup, MORE_BUTTON)
        dialog = wait_for("the colour dialog",
                          lambda: next(iter(all_windows() - before - {palette}), None))
        opened = time.monotonic()
        closed(palette, "font colour")
        if program_said(editor, KEPT_IN_USE) or program_said(editor, FREED):
            raise Failure("the palette's free timer fired before its dialog opened")
        settled_screenshot(shots, "morecolours-dialog.png")
        print("More Font Colors...: \"%s\", the palette closed up under it"
              % xdotool("getwindowname", dialog).strip())
        # A user taking time to choose: the palette's timer runs out meanwhile, and the
        # palette stays since its dialog uses it.
        wait_for("the palette's free timer to fire with the dialog open",
                 lambda: program_said(editor, KEPT_IN_USE) or editor.process.poll() is not None,
                 deadline=PALETTE_TIMER + DEADLINE)
        if program_said(editor, FREED):
            raise Failure("the palette was freed under its colour dialog")
        if editor.process.poll() is not None:
            raise Failure("the program ended (%d) with the colour dialog open"
                          % editor.process.returncode)
        focused(dialog)
        xdotool("key", "alt+h", "ctrl+a")
        xdotool("type", "--delay", "30", CHOSEN_HTML)
        settle()
        settled_screenshot(shots, "morecolours-chosen.png")
        xdotool("key", "Return")
        wait_for("the colour dialog to close", lambda: dialog not in all_windows())
        held = time.monotonic() - opened
        try:
            settle()
            # The palette drops down again, and closes again on its button.
            focused(designer)
        except Failure:
            if editor.process.poll() is None:
                raise
        if editor.process.poll() is not None:
            raise Failure("the program ended (%d) after OK in the colour dialog, held %.1f s"
                          % (editor.process.returncode, held))
        print("OK after %.1f s, the free timer having fired meanwhile: the program lives"
              % held)
        palette = drop_down(font_button, COLOR_SIZE, "font colour")
        xdotool("mousemove", *font_button, "click", 1)
        closed(palette, "font colour")
        # Closed up and no longer in use, the palette goes at its timer's next turn.
        wait_for("the palette to be freed", lambda: program_said(editor, FREED),
                 deadline=PALETTE_TIMER + DEADLINE)

        close_program(editor, main, save=True)
        check_saved_layout(os.path.join(editor.work, "Vantorin.rtm"))


if __name__ == "__main__":
    run_main(run, __doc__)
