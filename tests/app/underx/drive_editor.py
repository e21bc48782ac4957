"""Drives the real receipt-layout program on an X server as a user would, with xdotool:
start, Open (the designer shows the built-in receipt), drag a label twice, Ctrl+Z (the
second drag is undone), close the designer, Save, close the window. The saved
"Vantorin.rtm" is then read back with componentstream.py, which shares no code with the
program, and a screenshot of the designer is kept for a person to look at.

usage: drive_editor.py PROGRAM SCREENSHOT_FOLDER

Every wait polls a condition with a deadline; nothing sleeps a fixed time in the hope that
the program has caught up.
"""

import configparser
import ctypes
import ctypes.util
import fcntl
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import componentstream  # noqa: E402

# Seconds for any one condition; a sanitized build starts slowly, one under valgrind more
# slowly still (RL_DRIVE_DEADLINE).
DEADLINE = float(os.environ.get("RL_DRIVE_DEADLINE", "60"))
MAIN_TITLE = "Trust Account Receipt Layout"
DESIGNER_TITLE = "Tessaly"

# The label dragged: "Received From" of the original copy, 30427 x 5292 thousandths of a
# millimetre at (1588, 34396); nothing lies on its row to the right, nor just above it.
LABEL = "ppLabel206"
LABEL_LEFT, LABEL_TOP, LABEL_WIDTH, LABEL_HEIGHT = 1588, 34396, 30427, 5292
STEP = (40, -8)  # pixels, each drag
MM_PER_PIXEL = 25400 / 96  # thousandths of a millimetre at 96 pixels per inch


class Failure(Exception):
    pass


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure("gave up waiting for " + what)
        time.sleep(0.05)


def xdotool(*args, check=True):
    done = subprocess.run(["xdotool", *[str(a) for a in args]], capture_output=True, text=True,
                          timeout=DEADLINE)
    if check and done.returncode != 0:
        raise Failure("xdotool %s: %s" % (" ".join(map(str, args)), done.stderr.strip()))
    return done.stdout


def visible_windows(title):
    """Ids of mapped windows whose name is title, or starts with it followed by ':'."""
    for _ in range(100):
        done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                               "^%s(:.*)?$" % title], capture_output=True, text=True,
                              timeout=DEADLINE)
        # A window that went while the search looked at it (a menu closing) ends the search
        # with an X error and half a list: look again.
        if "Error" not in done.stderr:
            break
        time.sleep(0.05)
    return [int(w) for w in done.stdout.split()]


def all_windows():
    """The program's mapped windows, menus among them (they have no name, only a class)."""
    out = xdotool("search", "--onlyvisible", "--class", ".", check=False)
    return {int(w) for w in out.split()}


def new_window(before, what, deadline=20):
    return wait_for(what, lambda: sorted(all_windows() - before), deadline)[0]


def choose_file_close(designer):
    """File > Close by its keys, each sent once the one before has taken: under load a key
    sent before the designer has the keyboard, or before its menu is open, goes nowhere."""
    focused(designer)
    before = all_windows()
    xdotool("key", "alt+f")
    new_window(before, "the File menu")
    xdotool("key", "c")
    wait_for("the designer to close", lambda: not visible_windows(DESIGNER_TITLE))


def focused(window, deadline=3):
    """Waits until the window has the keyboard again, as a user waits after a dialog closes;
    with no window manager here to hand it on, the window is given it when it does not take
    it back by itself within a few seconds (the drives do not check that it does; a longer
    wait only made them slower). Keys sent before then go nowhere."""
    def has_keyboard():
        return xdotool("getwindowfocus", check=False).strip() == str(window)

    try:
        wait_for("the keyboard on window %d" % window, has_keyboard, deadline)
    except Failure:
        print("window %d did not take the keyboard back by itself: given it" % window)
        xdotool("windowfocus", "--sync", window, check=False)
        wait_for("the keyboard on window %d" % window, has_keyboard)


class XDisplay:
    """A connection of our own to the X server, through Xlib, for what xdotool cannot tell:
    with XDisplay() as x: ... x.lib is the library, x.display the connection. An X error
    (a window gone meanwhile) makes the call that caused it fail instead of ending the
    script."""

    lib = None
    _on_error = None

    def __enter__(self):
        if XDisplay.lib is None:
            x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
            vp, ul, ip, uip = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
            x11.XOpenDisplay.restype = vp
            x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
            x11.XCloseDisplay.argtypes = [vp]
            x11.XDefaultRootWindow.restype = ul
            x11.XDefaultRootWindow.argtypes = [vp]
            x11.XInternAtom.restype = ul
            x11.XInternAtom.argtypes = [vp, ctypes.c_char_p, ip]
            x11.XGetAtomName.restype = ctypes.c_void_p
            x11.XGetAtomName.argtypes = [vp, ul]
            x11.XGetGeometry.argtypes = [vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ip),
                                         ctypes.POINTER(ip), ctypes.POINTER(uip),
                                         ctypes.POINTER(uip), ctypes.POINTER(uip),
                                         ctypes.POINTER(uip)]
            x11.XTranslateCoordinates.argtypes = [vp, ul, ul, ip, ip, ctypes.POINTER(ip),
                                                  ctypes.POINTER(ip), ctypes.POINTER(ul)]
            x11.XGetWindowProperty.argtypes = [
                vp, ul, ul, ctypes.c_long, ctypes.c_long, ip, ul, ctypes.POINTER(ul),
                ctypes.POINTER(ip), ctypes.POINTER(ul), ctypes.POINTER(ul),
                ctypes.POINTER(ctypes.c_void_p)]
            x11.XFree.argtypes = [vp]
            x11.XSendEvent.argtypes = [vp, ul, ip, ctypes.c_long, vp]
            x11.XGetImage.restype = ctypes.POINTER(XImage)
            x11.XGetImage.argtypes = [vp, ul, ip, ip, uip, uip, ul, ip]
            x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
            x11.XFlush.argtypes = [vp]
            handler = ctypes.CFUNCTYPE(ip, vp, vp)
            XDisplay._on_error = handler(lambda display, event: 0)
            x11.XSetErrorHandler.argtypes = [handler]
            x11.XSetErrorHandler(XDisplay._on_error)
            XDisplay.lib = x11
        self.display = XDisplay.lib.XOpenDisplay(None)
        if not self.display:
            raise Failure("cannot open the display")
        return self

    def __exit__(self, *exc):
        XDisplay.lib.XCloseDisplay(self.display)
        return False

    def root(self):
        return self.lib.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def cardinals(self, window, name):
        """A property of the window as a list of 32-bit values (CARDINAL, ATOM, WINDOW), or []."""
        kind, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, left, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if self.lib.XGetWindowProperty(self.display, window, self.atom(name), 0, 1024, 0, 0,
                                       ctypes.byref(kind), ctypes.byref(fmt),
                                       ctypes.byref(count), ctypes.byref(left),
                                       ctypes.byref(data)) != 0 or not data.value:
            return []
        try:
            if fmt.value != 32:
                return []
            return list((ctypes.c_ulong * count.value).from_address(data.value))
        finally:
            self.lib.XFree(data)

    def atom_names(self, atoms):
        names = []
        for a in atoms:
            p = self.lib.XGetAtomName(self.display, a)
            if p:
                names.append(ctypes.string_at(p).decode())
                self.lib.XFree(p)
        return names


def geometry(window):
    """Where the window's inside stands on the screen, and its size: (x, y, width, height).
    Read from the X server itself, since under a window manager, which puts each window into
    a frame of its own, xdotool counts the frame's offset twice."""
    with XDisplay() as x:
        root = ctypes.c_ulong()
        at_x, at_y = ctypes.c_int(), ctypes.c_int()
        width, height, border, depth = (ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(),
                                        ctypes.c_uint())
        if not x.lib.XGetGeometry(x.display, window, ctypes.byref(root), ctypes.byref(at_x),
                                  ctypes.byref(at_y), ctypes.byref(width), ctypes.byref(height),
                                  ctypes.byref(border), ctypes.byref(depth)):
            raise Failure("no window %d" % window)
        screen_x, screen_y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not x.lib.XTranslateCoordinates(x.display, window, root.value, 0, 0,
                                           ctypes.byref(screen_x), ctypes.byref(screen_y),
                                           ctypes.byref(child)):
            raise Failure("no window %d" % window)
        return screen_x.value, screen_y.value, width.value, height.value


class XImage(ctypes.Structure):
    # The leading fields of Xlib's XImage: all that is read here.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class Screen:
    """The root window's pixels, read from the X server: a fifth of the time an ImageMagick
    process per look takes, which the waits for a settled screen pay many times a run."""

    _display = None
    _size = None

    def __init__(self):
        if Screen._display is None:
            # One connection serves every look: opening one costs about what a look does.
            # The private X server's screen keeps its size for the whole run.
            Screen._display = XDisplay().__enter__()
            Screen._size = geometry(Screen._display.root())[2:]
        x = Screen._display
        root = x.root()
        width, height = Screen._size
        z_pixmap, all_planes = 2, 0xFFFFFFFF
        image = x.lib.XGetImage(x.display, root, 0, 0, width, height, all_planes, z_pixmap)
        if not image:
            raise Failure("cannot read the screen")
        try:
            info = image.contents
            if (info.bits_per_pixel != 32 or info.byte_order != 0
                    or info.red_mask != 0xFF0000 or info.bytes_per_line != 4 * width):
                raise Failure("unexpected screen format")
            raw = ctypes.string_at(info.data, 4 * width * height)
        finally:
            x.lib.XDestroyImage(image)
        self.width, self.height = width, height
        # The red, green and blue planes without the unused fourth byte, which the server may
        # leave at any value: two screens compare equal exactly when they show the same.
        self.pixels = (raw[2::4], raw[1::4], raw[0::4])

    def rgb(self, x, y):
        i = y * self.width + x
        return tuple(plane[i] for plane in self.pixels)

    def packed_rgb(self):
        """The pixels as a PPM holds them: red, green and blue of each in turn."""
        packed = bytearray(3 * self.width * self.height)
        for offset, plane in enumerate(self.pixels):
            packed[offset::3] = plane
        return bytes(packed)


def workspace_origin(designer):
    """The screen point of the workspace's top-left corner: where the dark margin of the
    scroll box around it gives way to the white page, left of it and above it."""
    wx, wy, ww, wh = geometry(designer)
    screen = Screen()

    def white(p):
        return min(p) >= 245

    def dark(p):
        return max(p) <= 200 and max(p) - min(p) <= 16

    def edge(points):
        # The first white point after at least 8 dark ones.
        darks = 0
        for i, p in enumerate(points):
            if dark(screen.rgb(*p)):
                darks += 1
            elif white(screen.rgb(*p)) and darks >= 8:
                return i
            else:
                darks = 0
        return None

    for y in range(wy + wh // 3, wy + wh - 40, 8):
        left = edge([(x, y) for x in range(wx, wx + ww // 2)])
        if left is None:
            continue
        # The scroll box's top: up the dark margin left of the page. The page's top is looked
        # for below it only, as toolbar buttons above can look like margin and page too.
        margin = wx + left - 2
        box_top = y
        while box_top > wy and dark(screen.rgb(margin, box_top - 1)):
            box_top -= 1
        x = wx + left + 4  # between two columns of grid dots
        top = edge([(x, yy) for yy in range(box_top, wy + wh // 2)])
        if top is not None:
            return wx + left, box_top + top
    return None


class ProgramRun:
    """The program started in a scratch folder with settings of its own. On the way out it
    is killed if it still runs, its output is shown when something failed, and the folder
    goes. args may be a function of the scratch folder."""

    def __init__(self, program, prefix, args=(), folder="work"):
        self.scratch = tempfile.mkdtemp(prefix=prefix)
        self.work = os.path.join(self.scratch, folder)
        os.makedirs(self.work, exist_ok=True)
        self.config = os.path.join(self.scratch, "config")
        self.env = dict(os.environ, QT_QPA_PLATFORM="xcb", RL_CONFIG_DIR=self.config)
        self.log = open(os.path.join(self.scratch, "program.log"), "w+")
        if callable(args):
            args = args(self.scratch)
        # RL_PROGRAM_WRAPPER runs the program under another one, such as valgrind.
        wrapper = shlex.split(os.environ.get("RL_PROGRAM_WRAPPER", ""))
        self.process = subprocess.Popen([*wrapper, program, *args], cwd=self.work,
                                        env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        running_programs.append(self)

    def __enter__(self):
        return self

    def __exit__(self, kind, value, trace):
        try:
            if kind is not None:
                keep_failure_screen()
                if self.process.poll() is None:
                    self.process.kill()
                    self.process.wait()
                self.log.seek(0)
                sys.stderr.write("--- program output ---\n" + self.log.read())
        finally:
            if self in running_programs:
                running_programs.remove(self)
            self.log.close()
            shutil.rmtree(self.scratch, ignore_errors=True)
        return False

    def wait_ended(self):
        code = self.process.wait(timeout=DEADLINE)
        if code != 0:
            raise Failure("the program ended with %d" % code)


# Where run_main keeps the screen as it stood when a run failed, for a person to look at.
failure_shots = None


def keep_failure_screen():
    if not failure_shots:
        return
    name = "failed-%s.png" % os.path.splitext(os.path.basename(sys.argv[0]))[0]
    path = os.path.join(failure_shots, name)
    try:
        os.makedirs(failure_shots, exist_ok=True)
        subprocess.run(["import", "-silent", "-window", "root", path], timeout=30, check=True)
        print("screenshot: " + path)
    except (OSError, subprocess.SubprocessError):
        pass


def held_print_queue(name_variable, output_variable, tool):
    """The file that the print server's queue named by name_variable writes each job to,
    and the hold on it: the queue is held as the tests that read a job back hold it
    (tests/support/queue_hold.h), made the program's default printer and its last output
    removed. Exits 77 (skipped) without a print server (scripts/cups-test-server.sh) or
    without tool."""
    queue = os.environ.get(name_variable)
    output = os.environ.get(output_variable)
    if not (os.environ.get("CUPS_SERVER") and queue and output and shutil.which(tool)):
        print("skipped: no print server (scripts/cups-test-server.sh) or no %s" % tool)
        sys.exit(77)
    hold = open(output + ".lock", "a")
    fcntl.flock(hold, fcntl.LOCK_EX)
    os.environ["LPDEST"] = queue
    if os.path.exists(output):
        os.remove(output)
    return output, hold


def open_designer():
    """Open on the main window: the main window and the designer once it shows."""
    main = wait_for("the main window", lambda: visible_windows(MAIN_TITLE))[0]
    mx, my, _, _ = geometry(main)
    # The "Open" button at (16, 16), 75 x 25.
    xdotool("mousemove", mx + 53, my + 28, "click", 1)
    return main, wait_for("the designer", lambda: visible_windows(DESIGNER_TITLE))[0]


def settled_workspace(designer):
    """The workspace's origin once laid out for good: the same place twice in a row."""
    seen = [None]

    def settled_origin():
        now = workspace_origin(designer)
        same = now is not None and now == seen[0]
        seen[0] = now
        return now if same else None

    return wait_for("the workspace", settled_origin)


def settle():
    """Waits until the program has taken every key and click sent before (caught_up()) and
    the screen has then stayed the same for a while: painted for good (a menu has opened or
    closed for good)."""
    caught_up()
    previous = [None, 0]
    quiet = 0.2

    def settled():
        now = Screen().pixels
        if now != previous[0]:
            previous[0], previous[1] = now, time.monotonic()
            return False
        return time.monotonic() - previous[1] >= quiet

    wait_for("a settled screen", settled)


# The programs this script started that may still run, the newest last.
running_programs = []
ping_serial = [0]


def caught_up():
    """Waits until the newest program still running has handled every X event sent before
    now. A _NET_WM_PING sent to one of its windows is answered by the program's main thread
    in the order its events came, so its answer means the events before it were read. Input
    is handed to the widgets one turn of the event loop after it was read, so the ping goes
    twice: the second answer comes once the handlers of the first turn have run (or a
    dialog they opened runs its own loop)."""
    program = next((p for p in reversed(running_programs) if p.process.poll() is None), None)
    if program is None:
        return
    for _ in range(2):
        windows = [int(w) for w in xdotool("search", "--pid", program.process.pid,
                                           check=False).split()]
        if not windows or not _pinged(windows, program):
            return


class ClientMessageEvent(ctypes.Structure):
    # XClientMessageEvent's fields, padded to the size of XEvent.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                ("pad", ctypes.c_long * 12)]


def _pinged(windows, program):
    """Pings the program through the first of its windows that still exists; False when
    none answered because the program ended or no window took the ping."""
    with XDisplay() as x:
        lib = x.lib
        lib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        lib.XPending.argtypes = [ctypes.c_void_p]
        lib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        root = x.root()
        # Qt sends its answer to the root window for structure events.
        structure_notify, substructure_notify = 1 << 17, 1 << 19
        lib.XSelectInput(x.display, root, structure_notify | substructure_notify)
        protocols, ping = x.atom("WM_PROTOCOLS"), x.atom("_NET_WM_PING")
        for window in windows:
            if "_NET_WM_PING" not in x.atom_names(x.cardinals(window, "WM_PROTOCOLS")):
                continue
            ping_serial[0] += 1
            # Far from any server time a window manager's own pings carry.
            stamp = 0x7F000000 + ping_serial[0]
            event = ClientMessageEvent()
            event.type = 33  # ClientMessage
            event.window = window
            event.message_type = protocols
            event.format = 32
            event.data[0], event.data[1], event.data[2] = ping, stamp, window
            lib.XSendEvent(x.display, window, 0, 0, ctypes.byref(event))
            lib.XSync(x.display, 0)
            end = time.monotonic() + DEADLINE
            while time.monotonic() < end:
                while lib.XPending(x.display):
                    got = ClientMessageEvent()
                    lib.XNextEvent(x.display, ctypes.byref(got))
                    if (got.type == 33 and got.message_type == protocols
                            and got.data[0] == ping and got.data[1] == stamp):
                        return True
                if program.process.poll() is not None:
                    return False
                time.sleep(0.01)
            raise Failure("the program did not answer a ping within %d s: it hangs" % DEADLINE)
        return False


def read_ini_section(config, section):
    """The keys of a section of the program's settings file below config, or None."""
    for folder, _, files in os.walk(config):
        for name in files:
            if name.lower() == "quorvex.ini":
                ini = configparser.ConfigParser()
                ini.optionxform = str
                ini.read(os.path.join(folder, name))
                if ini.has_section(section):
                    return dict(ini[section])
    return None


def settled_screenshot(shots, name):
    """The screen once painted for good, kept for a person to look at."""
    settle()
    os.makedirs(shots, exist_ok=True)
    path = os.path.join(shots, name)
    subprocess.run(["import", "-silent", "-window", "root", path], check=True, timeout=DEADLINE)
    print("screenshot: " + path)


def send_close(window):
    """Asks the window to close as a window manager would (WM_DELETE_WINDOW), so that the
    program runs its close query and ends normally."""
    with XDisplay() as x:
        event = ClientMessageEvent()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = x.atom("WM_PROTOCOLS")
        event.format = 32
        event.data[0] = x.atom("WM_DELETE_WINDOW")
        event.data[1] = 0  # CurrentTime
        if not x.lib.XSendEvent(x.display, window, 0, 0, ctypes.byref(event)):
            raise Failure("the close request could not be sent")
        x.lib.XFlush(x.display)


def drag(start, step):
    x, y = start
    xdotool("mousemove", x, y)
    xdotool("mousedown", 1)
    for i in range(1, 5):
        xdotool("mousemove", x + step[0] * i // 4, y + step[1] * i // 4)
    xdotool("mouseup", 1)
    return x + step[0], y + step[1]


def check_saved_layout(path):
    with open(path, "rb") as f:
        objects = componentstream.read_template(f.read())
    if len(objects) != 1 or objects[0]["class"] != "TppReport":
        raise Failure("the file holds %s, not one report" % [o["class"] for o in objects])
    everything = {o["name"]: o for o in componentstream.walk(objects[0])}
    header = everything.get("ppHeaderBand14")
    if not header or len(header["children"]) != 41:
        raise Failure("the header band does not hold the receipt's 41 components")
    label = everything.get(LABEL)
    if not label or label["props"].get("Caption") != "Received From":
        raise Failure("%s is not the label \"Received From\"" % LABEL)
    left, top = label["props"]["mmLeft"], label["props"]["mmTop"]
    # One drag kept, the second undone; the grid may have pulled the label a few pixels.
    want_left = LABEL_LEFT + STEP[0] * MM_PER_PIXEL
    want_top = LABEL_TOP + STEP[1] * MM_PER_PIXEL
    slack = 5 * MM_PER_PIXEL
    if abs(left - want_left) > slack or abs(top - want_top) > slack:
        raise Failure("%s stands at (%d, %d); one drag puts it near (%d, %d)"
                      % (LABEL, left, top, want_left, want_top))
    # Nothing else moved.
    other = everything["ppLabel192"]["props"]
    if (other["mmLeft"], other["mmTop"]) != (0, 143404):
        raise Failure("\"Duplicate\" moved to (%d, %d)" % (other["mmLeft"], other["mmTop"]))
    print("saved layout read back: %s at (%d, %d), 41 components" % (LABEL, left, top))


def run(program, shots):
    with ProgramRun(program, "receipt-under-x-") as editor:
        main, designer = open_designer()
        mx, my, _, _ = geometry(main)
        origin = settled_workspace(designer)

        center = (origin[0] + round((LABEL_LEFT + LABEL_WIDTH / 2) / MM_PER_PIXEL),
                  origin[1] + round((LABEL_TOP + LABEL_HEIGHT / 2) / MM_PER_PIXEL))
        moved = drag(center, STEP)
        drag(moved, STEP)
        xdotool("key", "ctrl+z")

        # The picture once the undo has been painted.
        settled_screenshot(shots, "editor-under-x.png")

        # File, Close: the designer goes, and Save is on the main window again.
        choose_file_close(visible_windows(DESIGNER_TITLE)[0])
        # Save: the "Save" button at (104, 16), 75 x 25.
        xdotool("mousemove", mx + 141, my + 28, "click", 1)
        saved = os.path.join(editor.work, "Vantorin.rtm")
        wait_for("Vantorin.rtm", lambda: os.path.isfile(saved))

        send_close(main)
        editor.wait_ended()
        check_saved_layout(saved)

def run_main(run, usage):
    """PROGRAM SCREENSHOT_FOLDER from the command line to run; a failure ends the script with
    its reason."""
    if len(sys.argv) != 3:
        sys.exit(usage)
    global failure_shots
    failure_shots = os.path.abspath(sys.argv[2])
    try:
        run(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    except Failure as failure:
        sys.exit("FAILED: %s" % failure)


if __name__ == "__main__":
    run_main(run, __doc__)
