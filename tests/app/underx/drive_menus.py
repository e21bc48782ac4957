"""Drives the designer's Report menu and its saved settings in the real receipt-layout
program on an X server with xdotool. Open; the designer window is moved and sized with
xdotool; Report > Units > Millimeters and Report > Pass Setting > One Pass are chosen with
the menus' keys; File > Close, Save, and the program ends. The saved "Vantorin.rtm" read
back with componentstream.py holds the units and passes chosen (the built-in receipt has
inches and two passes); the designer's ini file read with configparser holds the bounds
given. The program is started again on the same settings: the designer opens where it was
left (xdotool getwindowgeometry). A screenshot of the designer is kept for a person to look
at.

usage: drive_menus.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DESIGNER_TITLE, Failure, ProgramRun,  # noqa: E402
                          choose_file_close, geometry, open_designer, read_ini_section, run_main,
                          send_close, settle, settled_screenshot, visible_windows, wait_for,
                          xdotool)

BOUNDS = (64, 48, 900, 640)  # left, top, width, height the user gives the designer


def value(props, name, default=None):
    """A property's value; identifiers come as ('ident', name)."""
    v = props.get(name, default)
    return v[1] if isinstance(v, tuple) else v


def close_designer_and_save(main, saved):
    choose_file_close(visible_windows(DESIGNER_TITLE)[0])
    mx, my, _, _ = geometry(main)
    # The "Save" button at (104, 16), 75 x 25.
    xdotool("mousemove", mx + 141, my + 28, "click", 1)
    wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))


def check_template(saved):
    with open(saved, "rb") as f:
        report = componentstream.read_template(f.read())[0]
    props = report["props"]
    # One pass is the stream's default value: it is then left out.
    units, passes = value(props, "Units"), value(props, "PassSetting", "psOnePass")
    if (units, passes) != ("utMillimeters", "psOnePass"):
        raise Failure("the saved report has Units %r, PassSetting %r" % (units, passes))
    print("saved template: Units %s, PassSetting %s%s"
          % (units, passes, "" if "PassSetting" in props else " (the default, left out)"))


def run(program, shots):
    with ProgramRun(program, "menus-under-x-") as editor:
        main, designer = open_designer()
        left, top, width, height = BOUNDS
        xdotool("windowsize", "--sync", designer, width, height, check=False)
        xdotool("windowmove", "--sync", designer, left, top, check=False)
        wait_for("the designer at its new bounds", lambda: geometry(designer) == BOUNDS)
        xdotool("windowactivate", "--sync", designer, check=False)

        # Report > Units > Millimeters, then Report > Pass Setting > One Pass, by mnemonics.
        for keys in (("alt+r", "u", "m"), ("alt+r", "a", "o")):
            for key in keys:
                xdotool("key", key)
                settle()

        saved = os.path.join(editor.work, "Vantorin.rtm")
        close_designer_and_save(main, saved)
        send_close(main)
        editor.wait_ended()
        check_template(saved)

        position = read_ini_section(editor.config, "Designer Position")
        stored = tuple(int(position.get(k, "-1")) for k in ("Left", "Top", "Width", "Height")) \
            if position else None
        if stored != BOUNDS or position.get("WindowState") != "0":
            raise Failure("the ini holds %r, not the bounds %r" % (position, BOUNDS))
        print("ini [Designer Position]: %r" % position)

        # The same settings on the next start: the designer opens where it was left.
        editor.process = subprocess.Popen([program], cwd=editor.work, env=editor.env,
                                          stdout=editor.log, stderr=subprocess.STDOUT)
        main, designer = open_designer()
        try:
            wait_for("the designer at the stored bounds", lambda: geometry(designer) == BOUNDS,
                     deadline=10)
        except Failure:
            raise Failure("after the restart the designer stands at %r, not at %r"
                          % (geometry(designer), BOUNDS))
        print("after the restart: xdotool getwindowgeometry gives %r" % (geometry(designer),))
        settled_screenshot(shots, "menus-under-x.png")
        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        send_close(main)
        editor.wait_ended()


if __name__ == "__main__":
    run_main(run, __doc__)
