"""Drives the rich text editor of the real receipt-layout program on an X server with
xdotool, as a user would, with RTF that another program offers alone on the clipboard:

1. Open; a RichText from the palette placed on an empty spot of the header band.
2. xclip, another program, takes the clipboard with one type only, "text/rtf": a line with a
   bold word and an italic phrase in another font. Asked from outside, the clipboard offers
   that type and no text.
3. A right-click on the rich text > Edit: the editor shows. Its Paste button is clicked
   (a disabled one would paste nothing); the pasted text shows (a screenshot is kept).
4. File > Close in the editor (Alt+X); "Save changes?" is answered Yes; File > Close in the
   designer; Save on the main window; the window closed: the program ends normally.
5. The saved "Vantorin.rtm", read back with componentstream.py, holds the rich text, whose
   RTF, read by unrtf, is the pasted line with "thanks" bold and "in full" italic, and names
   the pasted fonts.

usage: drive_rtfpaste.py PROGRAM SCREENSHOT_FOLDER
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402
from drive_editor import (DEADLINE, Failure, ProgramRun, all_windows,  # noqa: E402
                          choose_file_close, focused, geometry, new_window, open_designer,
                          run_main, send_close, settle, settled_screenshot, settled_workspace,
                          visible_windows, wait_for, xdotool)
from drive_popupdialogs import BAND_SPOT, at, right_click  # noqa: E402

# The palette's RichText button in the designer (window pixels, its middle): the third
# after the arrow.
RICHTEXT_BUTTON = (97, 58)
# The rich text's menu: Bring to Front, Send to Back, Edit, ...
EDIT_ENTRY = ["Down"] * 3
EDITOR_TITLE = "Rich Text Editor"
# The editor's Paste button (window pixels, its middle): the eighth on the toolbar below
# the menu bar.
PASTE_BUTTON = (157, 31)
PASTED = "Received with thanks, in full."
RTF = (b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Liberation Sans;}"
       b"{\\f1\\froman Liberation Serif;}}\n"
       b"\\f0\\fs24 Received with \\b thanks\\b0 , \\f1\\i in full\\i0 .\\par}")


def clipboard_targets():
    done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"],
                          capture_output=True, text=True, timeout=DEADLINE)
    return set(done.stdout.split()) if done.returncode == 0 else set()


def offer_rtf_alone(scratch):
    """xclip holding the clipboard with the RTF as "text/rtf" only, until it is ended."""
    path = os.path.join(scratch, "offered.rtf")
    with open(path, "wb") as f:
        f.write(RTF)
    clip = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-t", "text/rtf",
                             "-i", path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    targets = wait_for("the RTF on the clipboard", lambda: clipboard_targets())
    # The selection's own bookkeeping targets aside, RTF and nothing else.
    offered = targets - {"TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS"}
    if offered != {"text/rtf"}:
        raise Failure("the clipboard offers %s, not text/rtf alone" % sorted(targets))
    print("clipboard: %s" % sorted(offered))
    return clip


def check_saved_rich_text(path, scratch):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    rich = [o for o in componentstream.walk(objects[0]) if o["class"] == "TppRichText"]
    if len(rich) != 1:
        raise Failure("the saved layout holds %d rich texts, not 1" % len(rich))
    rtf = rich[0]["props"].get("RichText", "")
    if isinstance(rtf, bytes):
        rtf = rtf.decode("cp1252")
    saved = os.path.join(scratch, "saved.rtf")
    with open(saved, "w", encoding="cp1252") as f:
        f.write(rtf)
    html = subprocess.run(["unrtf", "--html", saved], capture_output=True, text=True,
                          timeout=DEADLINE).stdout
    body = html[html.find("<body>"):] if "<body>" in html else html
    # unrtf writes every change of font as a tag of its own: the words and their styles.
    plain = re.sub(r"<[^>]*>", "", body)
    plain = re.sub(r"\s+", " ", plain).strip()
    if PASTED not in plain:
        raise Failure("the saved rich text reads %r, without %r\n%s" % (plain, PASTED, rtf))
    bold = " ".join(re.findall(r"<b>(.*?)</b>", body, re.S)).strip()
    italic = " ".join(re.findall(r"<i>(.*?)</i>", body, re.S)).strip()
    if re.sub(r"<[^>]*>", "", bold).strip() != "thanks":
        raise Failure("bold in the saved rich text: %r, not \"thanks\"\n%s" % (bold, rtf))
    if re.sub(r"<[^>]*>", "", italic).strip() != "in full":
        raise Failure("italic in the saved rich text: %r, not \"in full\"\n%s" % (italic, rtf))
    for font in ("Liberation Sans", "Liberation Serif"):
        if font not in rtf:
            raise Failure("the saved rich text names no %s\n%s" % (font, rtf))
    print("saved rich text read back: %r, \"thanks\" bold, \"in full\" italic" % plain)


def run(program, shots):
    for tool in ("xclip", "unrtf"):
        if not shutil.which(tool):
            print("skipped: %s is missing" % tool)
            sys.exit(77)
    with ProgramRun(program, "rtfpaste-under-x-") as editor:
        clip = None
        try:
            main, designer = open_designer()
            origin = settled_workspace(designer)
            dx, dy, _, _ = geometry(designer)
            focused(designer)
            xdotool("mousemove", dx + RICHTEXT_BUTTON[0], dy + RICHTEXT_BUTTON[1], "click", 1)
            settle()
            place = at(origin, BAND_SPOT)
            xdotool("mousemove", place[0], place[1], "click", 1)
            settle()

            clip = offer_rtf_alone(editor.scratch)

            focused(designer)
            right_click((place[0] + 20, place[1] + 20))
            xdotool("key", *EDIT_ENTRY, "Return")
            window = wait_for("the rich text editor", lambda: visible_windows(EDITOR_TITLE))[0]
            focused(window)
            settled_screenshot(shots, "rtfpaste-offered-under-x.png")
            wx, wy, _, _ = geometry(window)
            xdotool("mousemove", wx + PASTE_BUTTON[0], wy + PASTE_BUTTON[1], "click", 1)
            settled_screenshot(shots, "rtfpaste-pasted-under-x.png")

            # File > Close by its short cut; the text is modified: "Save changes?", Yes.
            focused(window)
            before = all_windows()
            xdotool("key", "alt+x")
            question = new_window(before, "the question \"Save changes?\"")
            focused(question)
            xdotool("key", "Return")
            wait_for("the editor to close", lambda: not visible_windows(EDITOR_TITLE))
            settled_screenshot(shots, "rtfpaste-designer-under-x.png")
        finally:
            if clip:
                clip.kill()
                clip.wait()

        choose_file_close(designer)
        mx, my, _, _ = geometry(main)
        # Save: the "Save" button at (104, 16), 75 x 25.
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved) and os.path.getsize(saved) > 0)
        send_close(main)
        editor.wait_ended()
        check_saved_rich_text(saved, editor.scratch)


if __name__ == "__main__":
    run_main(run, __doc__)
