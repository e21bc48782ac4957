"""Drives the outline viewer and the outline settings dialog on an X server with xdotool.

Viewer: a real click on each group's entry must show the page on which the group's first
record prints (the program finds those pages from the pages' own texts).
Settings: Preview is pressed and a screenshot taken; then the group's check box and
"Create Page Nodes" are clicked and the dialog is closed with Cancel, and again with OK.
The report saved afterwards is read with the stream reader of tests/app/underx, which
shares no code with the program: Cancel leaves the group's CreateNode and the report's
CreatePageNodes as they were, OK stores the changed values.

usage: drive_outline.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "app", "underx"))
import componentstream  # noqa: E402

DEADLINE = 60.0


class Failure(Exception):
    pass


def xdotool(*args):
    subprocess.run(["xdotool"] + [str(a) for a in args], check=True, timeout=DEADLINE)


def click(x, y):
    xdotool("mousemove", x, y)
    time.sleep(0.2)
    xdotool("click", 1)
    time.sleep(0.3)


def shot(path):
    subprocess.run(["import", "-silent", "-window", "root", path], check=True, timeout=DEADLINE)
    print("screenshot: " + path)


class Program:
    def __init__(self, args, scratch, env):
        self.log_path = os.path.join(scratch, "program-%d.log" % len(os.listdir(scratch)))
        self.log = open(self.log_path, "w+")
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT, env=env)

    def lines(self):
        with open(self.log_path) as f:
            return [line.rstrip("\n") for line in f]

    def wait_for(self, prefix, count=1):
        end = time.time() + DEADLINE
        while time.time() < end:
            found = [line for line in self.lines() if line.startswith(prefix)]
            if len(found) >= count:
                return found
            if self.process.poll() is not None:
                break
            time.sleep(0.1)
        raise Failure("no %r from the program; it said:\n%s" % (prefix, "\n".join(self.lines())))

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait(timeout=DEADLINE)


def check_viewer(program, shots, scratch, env):
    p = Program([program, "viewer"], scratch, env)
    try:
        p.wait_for("READY")
        first_page = {"0": 1}
        for line in p.lines():
            if line.startswith("RECORD "):
                _, record, page = line.split()
                first_page.setdefault(str((int(record) - 1) // 30), int(page))
        groups = [line.split() for line in p.lines() if line.startswith("GROUP ")]
        if len(groups) != 3:
            raise Failure("three group entries expected: %s" % groups)
        for _, caption, x, y in reversed(groups):
            before = len(p.wait_for("PAGE"))
            click(int(x), int(y))
            page = int(p.wait_for("PAGE", before + 1)[-1].split()[1])
            if page != first_page[caption]:
                raise Failure("the entry of group %s went to page %d, its first record prints "
                              "on page %d" % (caption, page, first_page[caption]))
            print("group %s: page %d, where its first record prints" % (caption, page))
            if caption == "1":
                shot(os.path.join(shots, "outline-viewer-group-1.png"))
    finally:
        p.close()


def settings_of(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    everything = {o["name"]: o for o in componentstream.walk(objects[0])}
    report = everything["rptReceipts"]["props"]
    group = everything["grpByGroup"]["props"]
    # Properties at their default (True) are not stored.
    return (report.get("OutlineSettings.CreatePageNodes", True),
            group.get("OutlineSettings.CreateNode", True))


def check_settings(program, shots, scratch, env, button):
    saved = os.path.join(scratch, "report-%s.rtm" % button.lower())
    p = Program([program, "settings", saved], scratch, env)
    try:
        p.wait_for("READY")

        def where(name):
            # The last place the program gave: the controls move as the preview shows.
            place = None
            for line in p.lines():
                words = line.split()
                if words and (words[0] == name or words[:2] == ["CHECK", name]):
                    place = (int(words[-2]), int(words[-1]))
            return place

        click(*where("PREVIEW"))
        time.sleep(1.5)
        if button == "OK":
            shot(os.path.join(shots, "outline-settings-preview.png"))
        click(*where("grpByGroup"))
        click(*where("PAGENODES"))
        time.sleep(1.0)
        if button == "OK":
            shot(os.path.join(shots, "outline-settings-changed.png"))
        click(*where(button))
        result = p.wait_for("RESULT")[0].split()[1]
        p.wait_for("SAVED")
        if result != ("OK" if button == "OK" else "Cancel"):
            raise Failure("the dialog closed with %s after %s" % (result, button))
    finally:
        p.close()
    page_nodes, create_node = settings_of(saved)
    expected = (True, False) if button == "OK" else (False, True)
    if (page_nodes, create_node) != expected:
        raise Failure("after %s the template holds CreatePageNodes %s and the group's "
                      "CreateNode %s; expected %s and %s"
                      % (button, page_nodes, create_node, expected[0], expected[1]))
    print("%s: the saved template holds CreatePageNodes %s, the group's CreateNode %s"
          % (button, page_nodes, create_node))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    program, shots = sys.argv[1], sys.argv[2]
    os.makedirs(shots, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="outline-under-x-")
    env = dict(os.environ, QT_QPA_PLATFORM="xcb",
               RL_CONFIG_DIR=os.path.join(scratch, "config"))
    try:
        check_viewer(program, shots, scratch, env)
        check_settings(program, shots, scratch, env, "CANCEL")
        check_settings(program, shots, scratch, env, "OK")
    except Failure as failure:
        print("FAILED: %s (the program's output is in %s)" % (failure, scratch))
        return 1
    shutil.rmtree(scratch, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
