"""Drives the auto-search step of a report printed to the screen, on an X server with xdotool.

OK: the user types "1,000" into the first between edit, Tab takes the keyboard to the second,
"2000" goes there; a click on the list's show-all box greys the list and a click on the list
clears the box again; "South, East" and "West" are added with the Add button and Return
presses OK. The preview must then show only the amounts from 1000 to 2000 of the regions
listed (North, West; "South, East" is no region), Escape closes it, and the report's criteria
hold the numbers without their separators and the list items whole, commas and all.
One value: "abc" in the first edit is refused as soon as Tab leaves it; with "10" there and
the second edit empty, a click on OK keeps the dialog open with "Search value must be
entered."; Escape closes it and leaves the criteria as they were, and no preview comes.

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


def last(program, prefix):
    found = [line for line in program.lines() if line.startswith(prefix)]
    return found[-1] if found else None


def wait_for_state(program, prefix, wanted):
    end = time.time() + DEADLINE
    while time.time() < end:
        if last(program, prefix) == wanted:
            return
        time.sleep(0.1)
    raise Failure("the program never said %r; last: %r" % (wanted, last(program, prefix)))


def values(program):
    return {line.split()[1]: line.split(" ", 2)[2] if line.count(" ") >= 2 else ""
            for line in program.lines() if line.startswith("VALUES ")}


def check_ok(program_path, shots, scratch, env):
    p = Program([program_path], scratch, env)
    try:
        p.wait_for("READY")
        type_into(p, "edtFirst", "1,000")
        # The second edit comes next in the keyboard's order.
        xdotool("key", "Tab")
        xdotool("type", "--delay", 40, "2000")
        time.sleep(0.3)
        click(*place(p, "chkShowAll"))
        wait_for_state(p, "SHOWALL", "SHOWALL 1")
        click(*place(p, "lbxValues"))
        wait_for_state(p, "SHOWALL", "SHOWALL 0")
        for item in ("South, East", "West"):
            type_into(p, "edtItem", item)
            click(*place(p, "btnAdd"))
        time.sleep(0.5)
        shot(os.path.join(shots, "autosearch-filled.png"))
        # Return in the item's edit: OK is the default button.
        xdotool("key", "Return")
        p.wait_for("PREVIEW")
        time.sleep(1.0)
        shot(os.path.join(shots, "autosearch-preview.png"))
        xdotool("key", "Escape")
        result = p.wait_for("RESULT")[0].split()[1]
        p.wait_for("PRINTED")
    finally:
        p.close()
    got = values(p)
    if result != "OK":
        raise Failure("Return closed the dialog with %s" % result)
    if got.get("Amount") != "1000|2000":
        raise Failure("Amount holds %r, expected 1000 and 2000" % got.get("Amount"))
    if got.get("Region") != "North|South, East|West":
        raise Failure("Region holds %r, expected North, 'South, East' and West"
                      % got.get("Region"))
    printed = last(p, "PRINTED").split()[1:]
    if printed != ["1100", "1200", "1500", "1600", "1900", "2000"]:
        raise Failure("the preview printed %s" % printed)
    print("OK: Amount %s, Region %s, printed %s" % (got["Amount"], got["Region"], printed))


def check_one_value(program_path, shots, scratch, env):
    p = Program([program_path], scratch, env)
    try:
        p.wait_for("READY")
        type_into(p, "edtFirst", "abc")
        xdotool("key", "Tab")
        error = p.wait_for("ERROR")[-1]
        if error != "ERROR abc is not a valid number.":
            raise Failure("leaving 'abc' showed %r" % error)
        type_into(p, "edtFirst", "10")
        click(*place(p, "btnOK"))
        wait_for_state(p, "ERROR", "ERROR Search value must be entered.")
        if any(line.startswith(("RESULT", "PREVIEW")) for line in p.lines()):
            raise Failure("the dialog closed with one value of two")
        time.sleep(0.5)
        shot(os.path.join(shots, "autosearch-one-value.png"))
        xdotool("key", "Escape")
        result = p.wait_for("RESULT")[0].split()[1]
        p.wait_for("PRINTED")
    finally:
        p.close()
    got = values(p)
    if result != "Cancel" or got.get("Amount") != "" or got.get("Region") != "North":
        raise Failure("after Escape: %s, %s" % (result, got))
    if any(line.startswith("PREVIEW") for line in p.lines()):
        raise Failure("a preview came after Escape")
    print("one value: 'abc' refused on Tab, the dialog stayed open; Escape kept the criteria")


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
