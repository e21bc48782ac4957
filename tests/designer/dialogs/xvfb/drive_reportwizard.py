"""Drives the report wizard on an X server with xdotool as a user does: all fields are
selected with ">>", two group fields are added by double clicks, the Outline 1 layout is
picked, the Casual style chosen with the keys, a title typed, and Finish clicked. The report
the wizard built is saved by the program and read back here with a stream reader of our own;
its positions must follow the build's placement rules (check_wizard_layout.py). When the
program could print it to the private print server's queue, the job is read with
pdftotext -bbox: each value stands at its component's left. Screenshots of the pages are
kept for a person to look at.

usage: drive_reportwizard.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import re
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "..", "app", "underx"))
sys.path.insert(0, os.path.join(here, "..", "..", "wizards"))
import check_wizard_layout  # noqa: E402
import componentstream  # noqa: E402
from drive_editor import (DEADLINE, Failure, ProgramRun, geometry, visible_windows,  # noqa
                          run_main, wait_for, xdotool)

TITLE = "Report Wizard"
# Client positions (the dialog's own layout): the buttons' row starts at y 315.
SELECT_ALL = (199 + 12, 170 + 12)
NEXT = (306 + 37, 315 + 17 + 12)
FINISH = (403 + 37, 315 + 17 + 12)
FIRST_GROUP_ENTRY = (10 + 40, 66 + 9)
OUTLINE1 = (10 + 12 + 6, 44 + 64 + 8)
OUTLINE1_LAYOUT, CASUAL = 4, 1
SAVED = "wizard.rtm"
TYPED_TITLE = "Wizard under X"
POINTS_PER_THOUSANDTH = 72 / 25400


def click(window, point, double=False):
    x, y, _, _ = geometry(window)
    xdotool("mousemove", x + point[0], y + point[1], "click", *(["--repeat", "2"] if double
                                                                 else []), 1)
    xdotool("sleep", "0.4")


def shot(shots, name):
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, name)
    subprocess.run(["import", "-silent", "-window", "root", path], check=True, timeout=DEADLINE)
    print("screenshot: " + path)


def read_facts(path):
    facts = {}
    with open(path) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            facts[key] = value
    return facts


def check_choices(facts):
    want = {"layout": str(OUTLINE1_LAYOUT), "style": str(CASUAL), "groups": "F000,F001",
            "title": TYPED_TITLE, "finish": "1", "adjust": "1"}
    wrong = ["%s is %r, not %r" % (k, facts.get(k), v) for k, v in want.items()
             if facts.get(k) != v]
    if wrong:
        raise Failure("the wizard's choices: " + "; ".join(wrong))


def pdf_words(job):
    with open(job, "rb") as f:
        head = f.read(4)
    pdf = job + ".pdf"
    if head.startswith(b"%!"):
        subprocess.run(["ps2pdf", job, pdf], check=True, timeout=DEADLINE)
    else:
        os.replace(job, pdf)
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True,
                          text=True, timeout=DEADLINE).stdout
    words = []
    for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" '
                         r'yMax="[\d.]+">([^<]*)</word>', html):
        words.append((m.group(3), float(m.group(1)), float(m.group(2))))
    return words


def check_print(saved, job):
    with open(saved, "rb") as f:
        report = componentstream.read_template(f.read())[0]
    margin = float(report["props"].get("PrinterSetup.mmMarginLeft") or 0)
    lefts = {}
    for obj in componentstream.walk(report):
        field = obj["props"].get("DataField")
        if field and obj["class"] == "TppDBText":
            lefts[field] = (margin + float(obj["props"].get("mmLeft") or 0)) * POINTS_PER_THOUSANDTH
    words = pdf_words(job)
    problems = []

    def found(text):
        return sorted((w for w in words if w[0] == text), key=lambda w: w[2])

    columns = {"F002": ["Vantorin", "Quorvex", "Marlow"], "F003": ["Oslo", "Bergen", "Lyon"],
               "F005": ["Amber", "Birch", "Cedar"]}
    for field, values in columns.items():
        last_top = 0
        for value in values:
            at = found(value)
            if len(at) != 1:
                problems.append("%s printed %d times" % (value, len(at)))
                continue
            if abs(at[0][1] - lefts[field]) > 1.5:
                problems.append("%s at x %.1f pt, its component at %.1f" %
                                (value, at[0][1], lefts[field]))
            if at[0][2] <= last_top:
                problems.append("%s not below the record before" % value)
            last_top = at[0][2]
    # Each group's value prints once per group.
    for value, times in (("North", 1), ("South", 1), ("Coast", 2), ("Inland", 1)):
        if len(found(value)) != times:
            problems.append("%s printed %d times, not %d" % (value, len(found(value)), times))
    if problems:
        raise Failure("the printed report: " + "; ".join(problems))
    print("printed: %d words, values at their components' lefts" % len(words))


def run(program, shots):
    with ProgramRun(program, "reportwizard-under-x-",
                    args=lambda scratch: [os.path.join(scratch, SAVED)], folder=".") as wizard:
        dialog = wait_for("the wizard's dialog", lambda: visible_windows(TITLE))[0]
        xdotool("windowactivate", "--sync", dialog, check=False)
        xdotool("sleep", "0.5")
        click(dialog, SELECT_ALL)
        shot(shots, "reportwizard-fields.png")
        click(dialog, NEXT)
        # Two groups: the first entry twice, as the list moves up under the pointer.
        click(dialog, FIRST_GROUP_ENTRY, double=True)
        click(dialog, FIRST_GROUP_ENTRY, double=True)
        shot(shots, "reportwizard-groups.png")
        click(dialog, NEXT)
        click(dialog, OUTLINE1)
        shot(shots, "reportwizard-layouts.png")
        click(dialog, NEXT)
        # The style list has the focus: the second style.
        xdotool("key", "Home", "sleep", "0.2", "key", "Down")
        xdotool("sleep", "0.4")
        shot(shots, "reportwizard-styles.png")
        click(dialog, NEXT)
        xdotool("key", "ctrl+a", "sleep", "0.2", "type", "--delay", "30", TYPED_TITLE)
        xdotool("sleep", "0.4")
        shot(shots, "reportwizard-finish.png")
        click(dialog, FINISH)
        wizard.wait_ended()
        saved = os.path.join(wizard.scratch, SAVED)
        facts = read_facts(saved + ".txt")
        check_choices(facts)
        # Six fields fit the band: adjusting narrows nothing, so no width is forced equal.
        faults = check_wizard_layout.check(saved, OUTLINE1_LAYOUT, False, int(facts["bandwidth"]),
                                           facts["groups"].split(","), field_count=6)
        if faults:
            raise Failure("the saved report: " + "; ".join(faults))
        print("saved: layout %s, groups %s, positions follow the build's rules" %
              (facts["layout"], facts["groups"]))
        job = saved + ".job"
        if os.path.exists(job):
            check_print(saved, job)
        elif os.environ.get("RL_CUPS_TEST_MARGINS") and os.environ.get("CUPS_SERVER"):
            raise Failure("the print server is there but the report did not reach its queue")
        else:
            print("not printed: no private print server (scripts/cups-test-server.sh)")


if __name__ == "__main__":
    run_main(run, __doc__)
