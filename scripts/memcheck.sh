#!/usr/bin/env bash
# Drives the real program under valgrind's memcheck where it opens dialogs from right-click
# menus (a band's too, undone and redone: drive_bandmenuundo.py), renames in the report tree
# and deletes a group that a variable resets on
# (tests/app/underx/drive_popupdialogs.py), and where "More Font Colors..." keeps its colour
# dialog open past the palette's free timer (drive_morecolours.py), and where fields are
# dragged from the Data Tree onto a band through the window system's drag and drop
# (drive_fielddrop.py, on the designer of a report with data: data-designer), and where the
# rich text editor, opened from a right-click menu, pastes RTF that another program offers
# (drive_rtfpaste.py), and where the outline settings dialog comes up on a hostile settings
# file and shows its preview (drive_outlinewidth.py), and where a font name is typed into
# the Format toolbar's font box and refused (drive_fontname.py). The test
# build's AddressSanitizer sees only our own code; memcheck sees Qt's too, whose menus,
# dialogs and trees these paths run through. Any invalid read, write or free fails the run.
# It needs a build without AddressSanitizer: the Release one, scripts/test.sh's by default.
# Exits 77 where valgrind or the X tools are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
program=$build/app/receipt-layout
data_program=$build/tests/app/underx/data-designer
command -v valgrind >/dev/null 2>&1 || { echo "memcheck: skipped: valgrind is missing"; exit 77; }
for built in "$program" "$data_program"; do
    [ -x "$built" ] || { echo "memcheck: $built is not built" >&2; exit 1; }
done
# Uninitialised values are left out: the X and font libraries report many of their own, and
# the faults looked for here are reads and writes of memory already freed.
export RL_PROGRAM_WRAPPER="valgrind --tool=memcheck --undef-value-errors=no --error-exitcode=99 --num-callers=40"
# Everything runs some twenty times slower under valgrind.
export RL_DRIVE_DEADLINE=300
# Each drive has an X server of its own (with-xvfb.sh), so they run side by side, as many at
# once as there are jobs: valgrind runs a program on one core at a time, and one after the
# other they took longer than the rest of CI's run. Each one's output is kept apart and shown
# whole once it ends.
jobs=${JOBS:-$(nproc)}
logs=$build/memcheck-logs
rm -rf "$logs"
mkdir -p "$logs"
drives="drive_popupdialogs.py:$program drive_morecolours.py:$program
drive_bandmenuundo.py:$program drive_fielddrop.py:$data_program drive_rtfpaste.py:$program
drive_outlinewidth.py:$program drive_fontname.py:$program"
pids=()
names=()
failed=0
finish() {
    local status=0
    wait "${pids[0]}" || status=$?
    cat "$logs/${names[0]}.log"
    if [ "$status" -eq 77 ]; then
        [ "$failed" -ne 0 ] || failed=77
    elif [ "$status" -ne 0 ]; then
        echo "memcheck: ${names[0]} failed ($status)" >&2
        failed=$status
    fi
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
}
for entry in $drives; do
    drive=${entry%%:*}
    [ "${#pids[@]}" -lt "$jobs" ] || finish
    sh tests/app/underx/run-under-x.sh "$drive" "${entry#*:}" "$build/screenshots" \
        >"$logs/$drive.log" 2>&1 &
    pids+=("$!")
    names+=("$drive")
done
while [ "${#pids[@]}" -gt 0 ]; do finish; done
exit "$failed"
