"""Printing from the real program's designer: File > Print with "Print in Background" ticked
prints the receipt on a worker, and the job read back from the private print server's queue
holds the receipt's texts; then Print to File in the foreground as a report emulation text
file with the pages "1-2" of the one-page receipt writes page 1 and says that page 2 was not
printed, in an error box (kept as a screenshot for a person to look at). The jobs go to the
print server's queue that writes them as PDF, so that their texts can be read back.

The receipt's background printing is switched on in the layout that Open loads: the stored
window's receipt in text form with "BackgroundPrintSettings.Enabled = True".

usage: drive_printing.py PROGRAM SCREENSHOT_FOLDER
Run beside a print server (scripts/cups-test-server.sh); exits 77 (skipped) without one.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from drive_editor import (DEADLINE, DESIGNER_TITLE, Failure, ProgramRun,  # noqa: E402
                          choose_file_close, geometry, held_print_queue, open_designer, run_main,
                          send_close, settled_screenshot, settled_workspace, visible_windows,
                          wait_for, xdotool)
from drive_previewprint import wait_for_job  # noqa: E402

STORED_FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                           "resources", "forms", "TFORM1.txt")
# Below the print dialog's printer panel: the print-to-file panel (95 pixels) and the buttons
# (40); "Print in Background" sits 27 pixels above the printer panel's end.
BUTTONS, FILE_PANEL = 40, 95


def receipt_template(work):
    """The stored window's receipt as a text template in work (where Open finds it), with
    background printing allowed."""
    with open(STORED_FORM, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index("  object rptReceipt: TppReport")
    end = lines.index("  end", start)
    body = [line[2:] for line in lines[start:end + 1]]
    body.insert(1, "  BackgroundPrintSettings.Enabled = True")
    with open(os.path.join(work, "Vantorin.rtm"), "w", encoding="utf-8") as f:
        f.write("\n".join(body) + "\n")


def print_dialog():
    return wait_for("the print dialog", lambda: visible_windows("Print") or None)[0]


def click_in(window, x, y):
    wx, wy, _, _ = geometry(window)
    xdotool("mousemove", wx + x, wy + y, "click", 1)


def job_text(output):
    """The text of the job the queue wrote as PDF."""
    wait_for_job(output)
    return subprocess.run(["pdftotext", "-layout", output, "-"], check=True,
                          capture_output=True, text=True, timeout=DEADLINE).stdout


def all_windows():
    out = xdotool("search", "--onlyvisible", "--name", ".", check=False)
    return {int(w) for w in out.split()}


def run(program, shots):
    # The queue that writes its jobs as PDF, with their texts.
    output, _hold = held_print_queue("RL_CUPS_TEST_MARGINS", "RL_CUPS_TEST_MARGINS_OUTPUT",
                                     "pdftotext")
    folder = tempfile.mkdtemp(prefix="receipt-printing-")
    try:
        def prepare(scratch):
            receipt_template(os.path.join(scratch, "work"))
            return []

        with ProgramRun(program, "receipt-printing-", args=prepare) as editor:
            main, designer = open_designer()
            settled_workspace(designer)

            # File > Print, "Print in Background", OK.
            xdotool("key", "ctrl+p")
            dialog = print_dialog()
            _, _, dw, dh = geometry(dialog)
            click_in(dialog, 17, dh - BUTTONS - FILE_PANEL - 27 + 8)
            settled_screenshot(shots, "print-in-background.png")
            click_in(dialog, dw - 127, dh - 21)
            wait_for("the print dialog to close", lambda: dialog not in all_windows())
            text = job_text(output)
            titles = text.count("Sales Trust Account Receipt Number")
            if titles != 2 or "Original" not in text or "Duplicate" not in text:
                raise Failure("the background job does not hold the receipt:\n" + text)
            print("background job read back: %d receipt titles" % titles)

            # File > Print again: in the foreground to a report emulation text file, pages 1-2.
            target = os.path.join(folder, "receipt.txt")
            xdotool("windowactivate", "--sync", designer, check=False)
            xdotool("key", "ctrl+p")
            dialog = print_dialog()
            _, _, dw, dh = geometry(dialog)
            file_top = dh - BUTTONS - FILE_PANEL
            # The report kept "Print in Background": this job runs in the foreground.
            click_in(dialog, 17, file_top - 27 + 8)
            click_in(dialog, 17, file_top + 6 + 8)  # Print to File
            click_in(dialog, 234, file_top + 30 + 11)  # the file types
            xdotool("key", "Escape")  # the list that opened
            xdotool("key", "Down")  # Report Emulation Text File, after Text File
            click_in(dialog, 234, file_top + 58 + 10)  # the file name
            xdotool("key", "ctrl+a")
            xdotool("type", target)
            click_in(dialog, 165, 152)  # the page range
            xdotool("type", "1-2")
            settled_screenshot(shots, "print-to-file-pages.png")
            before = all_windows()
            click_in(dialog, dw - 127, dh - 21)
            box = wait_for("the box telling of the missing page",
                           lambda: sorted(all_windows() - before - {dialog}) or None)[0]
            settled_screenshot(shots, "print-to-file-missing-page.png")
            xdotool("windowactivate", "--sync", box, check=False)
            xdotool("key", "Return")
            wait_for("the box to close", lambda: box not in all_windows())
            if not os.path.exists(target):
                raise Failure("print to file with a missing page wrote nothing")
            with open(target, encoding="utf-8", errors="replace") as f:
                written = f.read()
            if written.count("Sales Trust Account Receipt Number") != 2:
                raise Failure("the file does not hold the receipt's page:\n" + written)
            print("page 1 written to the file, and the missing page told in a box")

            xdotool("windowactivate", "--sync", designer, check=False)
            choose_file_close(visible_windows(DESIGNER_TITLE)[0])
            send_close(main)
            editor.wait_ended()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    run_main(run, __doc__)
