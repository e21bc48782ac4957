#!/usr/bin/env bash
# Shows a drop-down panel for each dock side on a private X server (Xvfb) (once opened by a
# real click with xdotool), takes a
# screenshot of the whole screen, finds the panel's picture in it with ImageMagick and
# checks that it lies where the button's dock side puts it. Exits 77 (skipped) without
# Xvfb or ImageMagick.
#     placement-check.sh PROGRAM OUTPUT_FOLDER
set -euo pipefail
program=$1
out=$2
for tool in Xvfb xdotool import compare; do
    command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
mkdir -p "$out"

if [ -z "${PLACEMENT_INSIDE_X:-}" ]; then
    export PLACEMENT_INSIDE_X=1
    exec "$(dirname "$0")/../../../../scripts/with-xvfb.sh" 1024x768x24 "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
failures=0
kinds="top bottom left right flip click"
for kind in $kinds; do
    log="$out/$kind.txt"
    rm -f "$out/$kind-panel.png.done"
    "$program" "$kind" "$out/$kind-panel.png" >"$log" 2>"$out/$kind.err" &
    pid=$!
    clicked=0
    for _ in $(seq 1 600); do
        grep -q READY "$log" 2>/dev/null && break
        if [ "$kind" = click ] && [ "$clicked" = 0 ] && grep -q CLICK "$log" 2>/dev/null; then
            read -r _ bx by bw bh < <(grep '^BUTTON' "$log")
            xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) click 1
            clicked=1
        fi
        sleep 0.1
    done
    if ! grep -q READY "$log"; then
        echo "$kind: the program did not come up"; cat "$out/$kind.err"; kill "$pid" 2>/dev/null || true
        failures=$((failures + 1)); continue
    fi
    import -window root "$out/$kind-screen.png"
    read -r _ bx by bw bh < <(grep '^BUTTON' "$log")
    read -r _ pw ph < <(grep '^PANEL' "$log")
    # Where the panel belongs, by the rule for each side (not by the program's code).
    case $kind in
        top | click) ex=$bx; ey=$((by + bh + 1)) ;;
        bottom | flip) ex=$bx; ey=$((by - ph - 1)) ;;
        left) ex=$((bx + bw + 1)); ey=$by ;;
        right) ex=$((bx - pw - 1)); ey=$by ;;
    esac
    # Search a window of 20 pixels around that place: a whole-screen search takes minutes.
    cx=$((ex - 20 < 0 ? 0 : ex - 20))
    cy=$((ey - 20 < 0 ? 0 : ey - 20))
    import -window root -crop "$((pw + 40))x$((ph + 40))+$cx+$cy" +repage "$out/$kind-around.png"
    # The program ends once it sees the screenshots taken.
    touch "$out/$kind-panel.png.done"
    wait "$pid" || true
    result=$(compare -metric AE -subimage-search "$out/$kind-around.png" "$out/$kind-panel.png" \
        null: 2>&1 || true)
    found=${result##*@ }
    fx=$((cx + ${found%,*}))
    fy=$((cy + ${found#*,}))
    difference=${result%% *}
    if [ "$fx" = "$ex" ] && [ "$fy" = "$ey" ] && [ "$difference" = "0" ]; then
        echo "$kind: panel at $fx,$fy as expected (button at $bx,$by)"
    else
        echo "$kind: panel found at $fx,$fy (difference $difference), expected $ex,$ey"
        failures=$((failures + 1))
    fi
done
echo "$(($(echo $kinds | wc -w) - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
