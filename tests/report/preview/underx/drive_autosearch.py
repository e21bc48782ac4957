"""Drives the auto-search dialog of a report on an X server with xdotool.

OK: the user types "1,000" and "2000" into the between edits, adds "South, East" and
"West" to the list with the Add button, and presses OK. The report's criteria must then hold
the numbers without their separators and the list items whole, commas and all.
Between with one value: only the first edit is filled; OK must keep the dialog open with
"Search value must be entered." and Cancel must leave the criteria as they were.

usage: drive_autosearch.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from drive_outline import DEADLINE, Failure, Program, click, shot, xdotool  # noqa: E402


def place(program, name):
    found = None
    for line in program.lines():
        words = line.split()
        if len(words) == 3 and words[0] == name:
            found = (int(words[1]), int(words[2]))
    if not found:
        raise Failure("the program gave no place for %s" % name)
    return found


def type_into(program, name, text):
    click(*place(program, name))
    xdotool("key", "ctrl+a")
    xdotool("type", "--delay", 40, text)
    time.sleep(0.3)


def values(program):
    return {line.split()[1]: line.split(" ", 2)[2] if line.count(" ") >= 2 else ""
            for line in program.lines() if line.startswith("VALUES ")}


def check_ok(program_path, shots, scratch, env):
    p = Program([program_path], scratch, env)
    try:
        p.wait_for("READY")
        type_into(p, "edtFirst", "1,000")
        type_into(p, "edtSecond", "2000")
        for item in ("South, East", "West"):
            type_into(p, "edtItem", item)
            click(*place(p, "btnAdd"))
        time.sleep(0.5)
        shot(os.path.join(shots, "autosearch-filled.png"))
        click(*place(p, "btnOK"))
        result = p.wait_for("RESULT")[0].split()[1]
        p.wait_for("VALUES", 2)
    finally:
        p.close()
    got = values(p)
    if result != "OK":
        raise Failure("OK closed the dialog with %s" % result)
    if got.get("Amount") != "1000|2000":
        raise Failure("Amount holds %r, expected 1000 and 2000" % got.get("Amount"))
    if got.get("Region") != "North|South, East|West":
        raise Failure("Region holds %r, expected North, 'South, East' and West"
                      % got.get("Region"))
    print("OK: Amount %s, Region %s" % (got["Amount"], got["Region"]))


def check_one_value(program_path, shots, scratch, env):
    p = Program([program_path], scratch, env)
    try:
        p.wait_for("READY")
        type_into(p, "edtFirst", "10")
        click(*place(p, "btnOK"))
        error = p.wait_for("ERROR")[0]
        if error != "ERROR Search value must be entered.":
            raise Failure("between with one value showed %r" % error)
        if any(line.startswith("RESULT") for line in p.lines()):
            raise Failure("the dialog closed with one value of two")
        time.sleep(0.5)
        shot(os.path.join(shots, "autosearch-one-value.png"))
        click(*place(p, "btnCancel"))
        result = p.wait_for("RESULT")[0].split()[1]
        p.wait_for("VALUES", 2)
    finally:
        p.close()
    got = values(p)
    if result != "Cancel" or got.get("Amount") != "" or got.get("Region") != "North":
        raise Failure("after Cancel: %s, %s" % (result, got))
    print("one value: the dialog stayed open; Cancel kept the criteria")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="autosearch-under-x-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb",
               RL_CONFIG_DIR=os.path.join(scratch, "config"))
    try:
        check_ok(program, shots, scratch, env)
        check_one_value(program, shots, scratch, env)
    except Failure as failure:
        print("FAILED: %s (the program's output is in %s)" % (failure, scratch))
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
