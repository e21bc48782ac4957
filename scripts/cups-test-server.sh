#!/usr/bin/env bash
# Runs a command next to a private CUPS server with one PDF queue, then stops the server.
#   scripts/cups-test-server.sh COMMAND [ARGS...]
# The server listens only on a Unix socket in a temporary folder. While the command runs:
#   CUPS_SERVER            the socket
#   RL_CUPS_TEST_PRINTER   the queue's name (also the server's default printer); what it
#                          prints is not kept, as any test may print to it at any time
#   RL_CUPS_TEST_READBACK  a queue like the first for the tests that read a job back:
#                          one at a time prints to it, holding "<its output>.lock" with
#                          flock (tests/support/queue_hold.h)
#   RL_CUPS_TEST_READBACK_OUTPUT  the file that queue writes each job to
#   RL_CUPS_TEST_TRAYS     another queue like the first, with two-sided printing and
#                          three paper sources (automatic, manual, tray 3)
#   RL_CUPS_TEST_MARGINS   a PDF queue whose printable area leaves margins (0.25 in
#                          left and right, 0.5 in top and bottom on A4 and Letter), so
#                          that drawing offsets show
#   RL_CUPS_TEST_MARGINS_OUTPUT  the file that queue writes each job to, as PDF; held
#                          as the read-back queue is
# The queue uses cups-pdf's description of a PDF printer; the device is the cups-pdf
# backend when RL_CUPS_DEVICE=cups-pdf, else a file: device, which needs no home folder.
# Needs root (cupsd drops to the lp user for filters).
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARGS...]" >&2
    exit 2
fi

cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
if [ ! -x "$cupsd" ] || [ ! -f "$ppd" ]; then
    echo "cups-test-server: cupsd or the cups-pdf printer description is missing" \
         "(scripts/setup.sh installs cups and printer-driver-cups-pdf)" >&2
    exit 1
fi

dir=$(mktemp -d /tmp/rl-cups.XXXXXX)
# Filters run as lp and must reach the spool and temporary folders inside.
chmod 755 "$dir"
mkdir -p "$dir"/{etc/ppd,spool/tmp,cache,state/certs,log,out}
chmod 1777 "$dir/out"
socket="$dir/cups.sock"
printer=RL_PDF

cat >"$dir/etc/cups-files.conf" <<CONF
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF

cat >"$dir/etc/cupsd.conf" <<CONF
Listen $socket
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
LogLevel warn
MaxJobs 100
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF

pid=""
stop() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

"$cupsd" -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" &
pid=$!

for _ in $(seq 1 100); do
    [ -S "$socket" ] && break
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "cups-test-server: cupsd stopped at start:" >&2
        cat "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
    sleep 0.1
done
if [ ! -S "$socket" ]; then
    echo "cups-test-server: cupsd did not open $socket" >&2
    exit 1
fi

export CUPS_SERVER="$socket"
if [ "${RL_CUPS_DEVICE:-file}" = cups-pdf ]; then
    uri=cups-pdf:/
else
    uri="file:///dev/null"
fi
lpadmin -p "$printer" -E -v "$uri" -P "$ppd" 2>&1 | grep -v "deprecated" >&2 || true
lpadmin -d "$printer"

trays=RL_PDF_TRAYS
trays_ppd="$dir/trays.ppd"
cp "$ppd" "$trays_ppd"
cat >>"$trays_ppd" <<'PPD'

*OpenUI *Duplex/Two-Sided: PickOne
*OrderDependency: 20 AnySetup *Duplex
*DefaultDuplex: None
*Duplex None/Off: "<</Duplex false>>setpagedevice"
*Duplex DuplexNoTumble/Long Edge: "<</Duplex true/Tumble false>>setpagedevice"
*Duplex DuplexTumble/Short Edge: "<</Duplex true/Tumble true>>setpagedevice"
*CloseUI: *Duplex

*OpenUI *InputSlot/Paper Source: PickOne
*OrderDependency: 20 AnySetup *InputSlot
*DefaultInputSlot: Auto
*InputSlot Auto/Automatic: ""
*InputSlot Manual/Manual Feed: ""
*InputSlot Tray3/Tray 3: ""
*CloseUI: *InputSlot
PPD
lpadmin -p "$trays" -E -v "file:///dev/null" -P "$trays_ppd" 2>&1 | grep -v "deprecated" >&2 || true

readback=RL_PDF_READBACK
readback_output="$dir/out/readback.out"
lpadmin -p "$readback" -E -v "file://$readback_output" -P "$ppd" 2>&1 \
    | grep -v "deprecated" >&2 || true

margins=RL_PDF_MARGINS
margins_output="$dir/out/margins.out"
margins_ppd="$dir/margins.ppd"
sed -e 's|^\*ImageableArea A4/A4: .*|*ImageableArea A4/A4: "18 36 577 806"|' \
    -e 's|^\*ImageableArea Letter/\(.*\): .*|*ImageableArea Letter/\1: "18 36 594 756"|' \
    "$ppd" >"$margins_ppd"
# The job reaches the file as the PDF it was sent as, so that its text can be read back.
printf '*cupsFilter2: "application/pdf application/pdf 0 gziptoany"\n' >>"$margins_ppd"
lpadmin -p "$margins" -E -v "file://$margins_output" -P "$margins_ppd" 2>&1 \
    | grep -v "deprecated" >&2 || true

for queue in "$printer" "$trays" "$readback" "$margins"; do
    if ! lpstat -p "$queue" >/dev/null 2>&1; then
        echo "cups-test-server: the queue $queue could not be made:" >&2
        cat "$dir/log/error_log" >&2 2>/dev/null || true
        exit 1
    fi
done

export RL_CUPS_TEST_PRINTER="$printer"
export RL_CUPS_TEST_READBACK="$readback"
export RL_CUPS_TEST_READBACK_OUTPUT="$readback_output"
export RL_CUPS_TEST_TRAYS="$trays"
export RL_CUPS_TEST_MARGINS="$margins"
export RL_CUPS_TEST_MARGINS_OUTPUT="$margins_output"
status=0
"$@" || status=$?
exit $status
