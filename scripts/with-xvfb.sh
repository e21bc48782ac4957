#!/usr/bin/env bash
# Runs a command on a private X server of its own: the server picks a free display itself
# (-displayfd), so tests started side by side never race for the same number, as two
# "xvfb-run -a" can. Exits 77 (skipped by ctest) without Xvfb.
# -noreset: by default the server resets each time its last client leaves, and a client
# that connects during the reset is turned away ("could not connect to display"); a test
# that runs xdotool beside the program it drives hits that under load.
#     with-xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
set -euo pipefail
screen=$1
shift
command -v Xvfb >/dev/null 2>&1 || { echo "skipped: Xvfb is missing"; exit 77; }
scratch=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$scratch/display" \
    2>"$scratch/server.log" &
server=$!
# The server writes its display number once it accepts clients.
for _ in $(seq 1 600); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$scratch/server.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "the X server did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
status=0
"$@" || status=$?
if [ "$status" != 0 ] && [ "$status" != 77 ]; then
    kill -0 "$server" 2>/dev/null || echo "the X server on $DISPLAY had ended" >&2
    [ -s "$scratch/server.log" ] && { echo "--- X server log ---" >&2; cat "$scratch/server.log" >&2; }
fi
exit "$status"
