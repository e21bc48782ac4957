"""Runs the real receipt-layout program with language modules in which every library text is
marked: the modules of the default language (qxIDE.dft and qxPrint.dft, made from
resources/texts/library-texts.txt, every text between the marks), found through the
program's language folder. Open shows the designer; from its menus come page setup, grid
options, data and about, and File > New with the report wizard chosen from it. Each dialog
must come up with a marked caption (xdotool reads the window's name); a screenshot of each is
kept for a person to look at: no caption, label or button may show a word outside the marks.

usage: drive_texts.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DEADLINE, DESIGNER_TITLE, Failure, ProgramRun,  # noqa: E402
                          choose_file_close, focused, geometry, open_designer, run_main, send_close,
                          settle, visible_windows, wait_for, xdotool)
from drive_bandundo import choose_report_header  # noqa: E402

OPEN, CLOSE = "\u27e6", "\u27e7"
TEXTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "resources",
                     "texts", "library-texts.txt")

# The dialogs: the keys that open them from the designer, their library caption, and a
# step that closes them again.
DIALOGS = [
    ("page-setup", ["alt+f", "u"], "Page Setup"),
    ("grid-options", ["alt+v", "Down", "Down", "Return"], "Grid Options"),
    ("data", ["alt+r", "d"], "Data"),
    ("about", ["alt+h", "a"], "About"),
    ("new-items", ["ctrl+n"], "New Items"),
]


def write_marked_modules(folder):
    """Every library text between the marks, as the default language's two modules."""
    lines = []
    with open(TEXTS, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            number, text = line.split("\t", 1)
            lines.append("%s\t%s%s%s\n" % (number, OPEN, text, CLOSE))
    for name in ("qxIDE.dft", "qxPrint.dft"):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.writelines(lines)


def window_named(name):
    """The visible window whose name is exactly name, or None."""
    ids = xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
    for window in ids:
        if xdotool("getwindowname", window, check=False).strip() == name:
            return int(window)
    return None


def screenshot(shots, name):
    settle()
    path = os.path.join(shots, "texts-%s-under-x.png" % name)
    subprocess.run(["import", "-silent", "-window", "root", path], check=True, timeout=DEADLINE)
    print("screenshot: " + path)


def run(program, shots):
    os.makedirs(shots, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="texts-modules-") as modules:
        write_marked_modules(modules)
        os.environ["RL_LANGUAGE_DIR"] = modules
        with ProgramRun(program, "texts-under-x-") as editor:
            main, designer = open_designer()
            for name, keys, caption in DIALOGS:
                focused(designer)
                for key in keys:
                    xdotool("key", key)
                    settle()
                marked = OPEN + caption + CLOSE
                dialog = wait_for("the %s dialog captioned %s" % (name, marked),
                                  lambda: window_named(marked))
                if visible_windows(caption):
                    raise Failure("a window is captioned %r without the marks" % caption)
                screenshot(shots, name)
                if name == "new-items":
                    dialog = report_wizard(dialog, shots)
                xdotool("windowactivate", "--sync", dialog, check=False)
                xdotool("key", "Escape")
                wait_for("the %s dialog to close" % name, lambda: window_named(marked) is None)
                print("%s: %s" % (name, marked))
            # Under load the designer may take a moment to be mapped again after the wizard.
            designer = wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]
            # The dialogs, all cancelled, changed nothing; Report > Header does: the program
            # asks whether to save it, in its own words.
            choose_report_header(designer)
            choose_file_close(designer)
            send_close(main)
            question = wait_for("the question to save", lambda: visible_windows("Confirm"))[0]
            screenshot(shots, "save-question")
            xdotool("windowactivate", "--sync", question, check=False)
            xdotool("key", "alt+n")
            editor.wait_ended()


def report_wizard(new_items, shots):
    """OK on the New dialog runs the report wizard, its first item; the wizard's dialog."""
    x, y, _, _ = geometry(new_items)
    # OK at (234, 245), 75 x 23.
    xdotool("mousemove", x + 271, y + 256, "click", 1)
    marked = OPEN + "Report Wizard" + CLOSE
    wizard = wait_for("the report wizard captioned " + marked, lambda: window_named(marked))
    screenshot(shots, "report-wizard")
    print("report-wizard: " + marked)
    return wizard


if __name__ == "__main__":
    run_main(run, __doc__)
