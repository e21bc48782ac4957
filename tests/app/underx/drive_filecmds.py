"""Drives the designer's Edit and File menus in the real receipt-layout program on an X
server: Copy of a label, read from outside with xclip (the component stream's MIME type and
text/plain, the text giving the block's length, the block read by componentstream.py);
Paste; damaged clipboards set by a helper program (a count of 10^9, -1, a truncated
stream) each give an error box and leave the program running; Undo takes the paste back;
Save As into the scratch folder, read back by componentstream.py; the file made read-only,
Save warns "File is read-only." and offers the Save As dialog again; the recent list in the
designer's ini file read back with configparser.

usage: drive_filecmds.py PROGRAM SCREENSHOT_FOLDER SET_CLIPBOARD
"""

import configparser
import os
import shutil
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DEADLINE, DESIGNER_TITLE, LABEL, LABEL_HEIGHT, LABEL_LEFT,  # noqa: E402
                          LABEL_TOP, LABEL_WIDTH, MM_PER_PIXEL, Failure, ProgramRun,
                          focused, geometry, open_designer, send_close, settled_screenshot,
                          settled_workspace, visible_windows, wait_for, xdotool)

MIME = "application/x-receipt-layout-cf_ppdata"


def xclip(target):
    return subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", target],
                          capture_output=True, check=True, timeout=DEADLINE).stdout


def clipboard_targets():
    """What the clipboard offers; nothing until a program has taken it (xclip fails then)."""
    done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                          capture_output=True, timeout=DEADLINE)
    return done.stdout.decode().split() if done.returncode == 0 else []


def all_windows():
    out = xdotool("search", "--onlyvisible", "--name", ".", check=False)
    return {int(w) for w in out.split()}


def window_name(window):
    return xdotool("getwindowname", window, check=False).strip()


def new_window(before, what):
    found = wait_for(what, lambda: sorted(all_windows() - before))
    return found[0]


def menu(keys):
    for key in keys:
        xdotool("key", key)




def labels_in(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    return [o for o in componentstream.walk(objects[0]) if o["class"] == "TppLabel"]


def run(program, shots, set_clipboard):
    os.makedirs(shots, exist_ok=True)
    with ProgramRun(program, "filecmds-under-x-") as editor:
        saved_dir = os.path.join(editor.scratch, "saved")
        os.makedirs(saved_dir)
        helper = None
        try:
            main, designer = open_designer()
            origin = settled_workspace(designer)
            center = (origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
                      origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL))
            xdotool("mousemove", *center, "click", 1)

            # Copy, read from outside.
            menu(["alt+e", "c"])
            targets = wait_for("the copied label on the clipboard",
                               lambda: MIME in clipboard_targets() and clipboard_targets())
            if "text/plain" not in targets:
                raise Failure("the clipboard offers %s, without text/plain" % targets)
            block = xclip(MIME)
            count = xclip("text/plain").decode().strip()
            if count != str(len(block)):
                raise Failure("the text says %s bytes, the block has %d" % (count, len(block)))
            copied = componentstream.read_template(block)
            if [(o["class"], o["name"], o["props"].get("Caption")) for o in copied] != \
                    [("TppLabel", LABEL, "Received From")]:
                raise Failure("the clipboard holds %s" % [(o["class"], o["name"]) for o in copied])
            print("clipboard: %s and text/plain \"%s\", the label read back" % (MIME, count))

            # Paste: the copy is undone at the end.
            menu(["alt+e", "p"])
            settled_screenshot(shots, "paste-under-x.png")

            # Damaged clipboards from another program.
            good = os.path.join(editor.scratch, "good.bin")
            with open(good, "wb") as f:
                f.write(block)
            truncated = os.path.join(editor.scratch, "truncated.bin")
            with open(truncated, "wb") as f:
                f.write(block[:len(block) // 2])
            for path, text in ((good, "1000000000"), (good, "-1"),
                               (truncated, str(len(block) // 2))):
                helper = subprocess.Popen([set_clipboard, MIME, path, text], env=editor.env,
                                          stdout=subprocess.PIPE, text=True)
                if helper.stdout.readline().strip() != "ready":
                    raise Failure("the clipboard helper did not start")
                wait_for("the damaged clipboard", lambda: xclip("text/plain").decode() == text)
                xdotool("windowactivate", "--sync", designer, check=False)
                before = all_windows()
                menu(["alt+e", "p"])
                box = new_window(before, "the error box for count %s" % text)
                if text == "-1":
                    settled_screenshot(shots, "paste-refused-under-x.png")
                print("paste of count %s refused: \"%s\"" % (text, window_name(box)))
                xdotool("windowactivate", "--sync", box, check=False)
                xdotool("key", "Return")
                wait_for("the error box to close", lambda: box not in all_windows())
                if editor.process.poll() is not None:
                    raise Failure("the program ended on a damaged clipboard")
                helper.terminate()
                helper.wait(timeout=DEADLINE)
                helper = None

            # Undo takes the paste back.
            xdotool("windowactivate", "--sync", designer, check=False)
            menu(["alt+e", "u"])

            # Save As into the scratch folder, under the name the dialog offers (the report's):
            # the chooser stands as a window of its own beside its form and takes no keys
            # without a window manager, so its buttons are clicked.
            target = os.path.join(editor.work, "rptReceipt01.rtm")
            before = all_windows()
            menu(["alt+f", "a"])
            new_window(before, "the Save As dialog")
            dialog = max(all_windows() - before)
            print("save dialog: \"%s\"" % window_name(dialog))
            settled_screenshot(shots, "saveas-under-x.png")
            dx, dy, dw, dh = geometry(dialog)
            xdotool("mousemove", dx + dw - 52, dy + dh - 55, "click", 1)
            wait_for("the saved file", lambda: os.path.isfile(target) and os.path.getsize(target))
            wait_for("the dialog to close", lambda: dialog not in all_windows())
            names = [o["name"] for o in labels_in(target)]
            if names.count(LABEL) != 1 or len(names) != len(set(names)):
                raise Failure("the saved file holds the labels %s" % names)
            print("saved and read back: %d labels, the pasted copy undone" % len(names))

            # Read-only: the warning, then the Save As dialog again (cancelled).
            os.chmod(target, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
            focused(designer)
            before = all_windows()
            menu(["alt+f", "s"])
            warning = new_window(before, "the read-only warning")
            settled_screenshot(shots, "readonly-under-x.png")
            xdotool("windowactivate", "--sync", warning, check=False)
            xdotool("key", "Return")
            wait_for("the warning to close", lambda: warning not in all_windows())
            new_window(before, "the Save As dialog after the warning")
            dialog = max(all_windows() - before)
            print("read-only: \"%s\", then \"%s\"" % (window_name(warning), window_name(dialog)))
            dx, dy, dw, dh = geometry(dialog)
            xdotool("mousemove", dx + dw - 52, dy + dh - 25, "click", 1)
            wait_for("the dialog to close", lambda: dialog not in all_windows())
            if not visible_windows(DESIGNER_TITLE):
                raise Failure("the designer closed")

            # Closed as the window manager asks: the same close query as File > Close, and no
            # wait for the keyboard focus to come back from the dialog.
            send_close(designer)
            wait_for("the designer to close", lambda: not visible_windows(DESIGNER_TITLE))
            before = all_windows()
            send_close(main)
            # The main window may ask about its own unsaved layout: No.
            end = wait_for("the program to end or ask",
                           lambda: editor.process.poll() is not None or sorted(all_windows() - before))
            if editor.process.poll() is None:
                xdotool("key", "n")
            editor.wait_ended()
            del end

            ini = None
            for folder, _, files in os.walk(editor.config):
                for name in files:
                    if name.lower() == "quorvex.ini":
                        ini = configparser.ConfigParser(interpolation=None)
                        ini.optionxform = str
                        ini.read(os.path.join(folder, name))
            if not ini or not ini.has_section("Last Reports Accessed"):
                raise Failure("no recent reports in the ini file")
            recent = dict(ini["Last Reports Accessed"])
            if recent.get("R0") != target + ",1,0":
                raise Failure("the recent list holds %s" % recent)
            print("recent list: %s" % recent)
        except BaseException:
            subprocess.run(["import", "-silent", "-window", "root",
                            os.path.join(shots, "filecmds-failed-under-x.png")], timeout=DEADLINE)
            if helper and helper.poll() is None:
                helper.kill()
            raise


def main():
    if shutil.which("xclip") is None:
        print("skipped: xclip is missing")
        return 77
    try:
        run(sys.argv[1], sys.argv[2], sys.argv[3])
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
