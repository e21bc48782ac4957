"""Drives the font box of the designer's Format toolbar in the real receipt-layout program on
an X server with xdotool, as a user would, and reads what it did back from the saved layout.

Open; View > Toolbars > Format. The label "Vendor" of the original copy is clicked and a name
no font has typed into the font box, Return: a warning box says there is no font of that
name, Return closes it. Then "nimbus mono ps" is typed, Return: no warning. File > Close,
Save; the saved "Vantorin.rtm", read back with componentstream.py, holds "Vendor" in "Nimbus
Mono PS" (the family's own name: the fonts-urw-base35 faces come from two foundries) and
"Purchaser" in the font it had, and no font name with a foundry. A screenshot of the warning
is kept for a person to look at.

usage: drive_fontname.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (Failure, ProgramRun, open_designer, run_main, settle,  # noqa: E402
                          settled_screenshot, visible_windows, xdotool)
from drive_fontsize import WARNING_TITLE, answer_warning, format_toolbar, type_size  # noqa: E402
from drive_palettes import PURCHASER, VENDOR, centre  # noqa: E402
from drive_tools import close_program  # noqa: E402

# The font box of the Format toolbar, its text's middle, from the toolbar's first grip line.
FONT_BOX = 60
NAMES = {VENDOR[0]: "Nimbus Mono PS", PURCHASER[0]: "Arial"}


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    objects = list(componentstream.walk(objects[0]))
    named = {o["name"]: o for o in objects}
    saved = {name: named[name]["props"].get("Font.Name") for name in NAMES}
    if saved != NAMES:
        raise Failure("saved font names %r, not %r" % (saved, NAMES))
    foundries = sorted({o["props"]["Font.Name"] for o in objects
                        if "[" in str(o["props"].get("Font.Name", ""))})
    if foundries:
        raise Failure("font names saved with a foundry: %r" % foundries)
    print("saved layout read back: %s" % ", ".join("%s in %s" % s for s in saved.items()))


def run(program, shots):
    with ProgramRun(program, "fontname-under-x-") as editor:
        main, designer = open_designer()
        origin, row = format_toolbar(designer)
        box = (row[0] + FONT_BOX, row[1])

        xdotool("mousemove", *centre(origin, VENDOR), "click", 1)
        settle()
        type_size(box, "Zzyzx Nonexistent")
        answer_warning("a name no font has", shots, "fontname-refused.png")

        type_size(box, "nimbus mono ps")
        settle()
        if visible_windows(WARNING_TITLE):
            raise Failure("nimbus mono ps typed into the font box was refused")
        settled_screenshot(shots, "fontname-after.png")

        close_program(editor, main, save=True)
        check_saved_layout(os.path.join(editor.work, "Vantorin.rtm"))


if __name__ == "__main__":
    run_main(run, __doc__)
