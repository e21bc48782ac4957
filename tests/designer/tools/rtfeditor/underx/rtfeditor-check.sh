#!/usr/bin/env bash
# Drives the rich text editor on a private X server (Xvfb) with xdotool as a user would:
# types a line, selects it and makes it bold, types more, picks the Amount field in the
# mail-merge list, types a display format, presses Add Field, saves through the Save button's
# file dialog and closes the editor. Then reads the saved RTF with unrtf --text and checks it
# holds the same text as the editor, the exact mail-merge tag and bold, and that the right
# indent marker stood at the ruler's end from the first show. Screenshots go to the output
# folder. Exits 77 (skipped) without Xvfb, xdotool, ImageMagick or unrtf.
#     rtfeditor-check.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
for tool in Xvfb xdotool import unrtf; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
mkdir -p "$out"

if [ -z "${RTFEDITOR_INSIDE_X:-}" ]; then
    export RTFEDITOR_INSIDE_X=1
    exec "$(dirname "$0")/../../../../../scripts/with-xvfb.sh" 1280x900x24 "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
saved="$work/receipt.rtf"
log="$out/editor.txt"
"$program" "$work/editor-text.txt" >"$log" 2>"$out/editor.err" &
pid=$!
for _ in $(seq 1 300); do
    grep -q READY "$log" 2>/dev/null && break
    sleep 0.1
done
if ! grep -q READY "$log"; then
    echo "the editor did not come up"; cat "$out/editor.err"; kill "$pid" 2>/dev/null || true
    exit 1
fi
centre() { # NAME -> "x y" of the control's middle
    read -r _ x y w h < <(grep "^$1 " "$log")
    echo "$((x + w / 2)) $((y + h / 2))"
}
click() { # NAME
    read -r cx cy < <(centre "$1")
    xdotool mousemove "$cx" "$cy" click 1
    sleep 0.3
}
# A loaded machine may take long to show a dialog: keys typed before it has the keyboard go
# astray. A dialog takes the keyboard from the window it was opened over (a menu does not).
focused() { xdotool getwindowfocus 2>/dev/null || echo none; }
wait_for_dialog() { # WINDOW WHAT: until a window other than WINDOW has the keyboard
    local before=$1 what=$2
    for _ in $(seq 1 600); do
        [ "$(focused)" != "$before" ] && { sleep 0.5; return 0; }
        sleep 0.1
    done
    echo "gave up waiting for $what"; kill "$pid" 2>/dev/null || true
    exit 1
}
# Keys typed before a menu's list shows go to the text instead. The list is a window of its own.
windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
open_menu() { # NAME: clicks the menu's title, then waits until its list shows
    local before
    before=$(windows)
    click "$1"
    for _ in $(seq 1 600); do
        [ "$(windows)" -gt "$before" ] && { sleep 0.3; return 0; }
        sleep 0.1
    done
    echo "gave up waiting for the menu $1"; kill "$pid" 2>/dev/null || true
    exit 1
}

click RICHEDIT
xdotool type --delay 20 "Trust account receipt"
xdotool key ctrl+a
sleep 0.2
click BOLD
click RICHEDIT
xdotool key ctrl+End Return
xdotool type --delay 20 "Amount held: "
click AMOUNT
click FORMAT
xdotool type --delay 20 "#,0.00"
click ADDFIELD
import -window root "$out/rtfeditor-typed.png"

editor=$(focused)
click SAVE
wait_for_dialog "$editor" "the save dialog"
import -window root "$out/rtfeditor-save-dialog.png"
xdotool type --delay 10 "$saved"
xdotool key Return
for _ in $(seq 1 600); do
    [ -s "$saved" ] && break
    sleep 0.1
done
sleep 0.5
# File > Close (the menu's last item); the text is modified, so the editor asks
# "Save changes?": Yes.
editor=$(focused)
open_menu FILEMENU
xdotool key Up Return
wait_for_dialog "$editor" "the question \"Save changes?\""
import -window root "$out/rtfeditor-save-changes.png"
xdotool key Return
for _ in $(seq 1 600); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the editor did not close"; kill "$pid"
fi
wait "$pid" || true
cat "$log"

failures=0
check() { # CONDITION MESSAGE
    if eval "$1"; then echo "ok: $2"; else echo "FAILED: $2"; failures=$((failures + 1)); fi
}
read -r _ marker _ ruler < <(grep "^RIGHTINDENT " "$log")
# No right indent: the marker stands 6 points (8 pixels) and 6 pixels in from the ruler's end.
check '[ "$marker" -eq $((ruler - 14)) ]' "the right indent marker is at the ruler's end on first show"
check '[ -s "$saved" ]' "the editor saved $saved"
check 'grep -q "^RESULT 1 FILE $saved" "$log"' "Yes to Save changes closes with OK and the file name"
unrtf --text "$saved" 2>/dev/null | grep -v '^###' | sed -e '/^-----------------$/d' >"$out/unrtf.txt"
# unrtf ends paragraphs with a blank line's worth of newlines: compare the lines with text.
grep -v '^[[:space:]]*$' "$out/unrtf.txt" >"$work/unrtf-lines.txt" || true
grep -v '^[[:space:]]*$' "$work/editor-text.txt" >"$work/editor-lines.txt" || true
check 'diff -u "$work/editor-lines.txt" "$work/unrtf-lines.txt"' "unrtf reads the editor's text"
check 'grep -qF "Amount held: <dbtext displayformat='"'"'#,0.00'"'"'>Amount</dbtext>" "$out/unrtf.txt"' \
    "the saved text holds the exact tag"
check 'grep -q "\\\\b" "$saved"' "the first line is bold in the RTF"
cp "$saved" "$out/receipt.rtf"
[ "$failures" -eq 0 ]
