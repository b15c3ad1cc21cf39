"""The running program on a Wayland session, checked as a user meets it.

    wayland_check.py native ARTEFACTS    the program natively on Wayland
    wayland_check.py xwayland ARTEFACTS  the program on X11 through Xwayland
    wayland_check.py scale ARTEFACTS     natively, on an output of scale 2

The fields are set over AT-SPI (EditableText) and Trouver pressed by its
action, as assistive technology does; keys and clicks go through weston's own
seat ($ZOLK_SEAT_DISPLAY, see wayland_session.sh), and what the compositor
sees comes from its protocol log ($ZOLK_WESTON_LOG) and its screenshots.
Every wait is on state, with a deadline. Prints one line a check and ends
with 'N passed, N failed'.
"""
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))
import accessibility_check as a11y  # noqa: E402  the shared AT-SPI helpers
import pyatspi  # noqa: E402

check, wait_for = a11y.check, a11y.wait_for
TITLE = "Calcul de ZOLK"
LONG_RUN = ("1", "999999999999999")
BACKGROUND = (0x20, 0x4A, 0x87)  # wayland_session.sh's weston.ini
artefacts = sys.argv[2]


def seat(*arguments):
    """xdotool on the display whose keyboard and pointer are weston's seat."""
    subprocess.run(["xdotool", *arguments], check=True,
                   env=dict(os.environ, DISPLAY=os.environ["ZOLK_SEAT_DISPLAY"]))


def point_at(x, y):
    # weston's X11 seat moves its pointer by the steps the X pointer takes
    # (it starts where the X pointer is not): from the corner, pushed into
    # from inside the screen, both agree.
    seat("mousemove", "5", "5")
    seat("mousemove", "0", "0")
    seat("mousemove", str(x), str(y))


def screenshot(name):
    path = os.path.join(artefacts, name)
    subprocess.run([os.path.join(HERE, "screenshot.sh"), path], check=True)
    return path


def windows_box(path):
    """The box around every window on a screenshot: the rows and columns with
    more than a pointer's width of pixels off the plain background."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True,
                          check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    pixels = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout
    background = bytes(BACKGROUND)
    rows, columns = [], [0] * width
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        off = [x for x in range(width) if row[x * 3:x * 3 + 3] != background]
        if len(off) > 40:
            rows.append(y)
            for x in off:
                columns[x] += 1
    cols = [x for x in range(width) if columns[x] > 40]
    if not rows or not cols:
        return None
    return (cols[0], rows[0], cols[-1] + 1, rows[-1] + 1)  # left, top, right, bottom


class Protocol:
    """The program's Wayland requests and events, from weston's log."""

    def __init__(self):
        self.path = os.environ["ZOLK_WESTON_LOG"]
        self.client = None

    def lines(self):
        with open(self.path, errors="replace") as log:
            text = log.read()
        if not self.client:
            # weston 13 and later add the client's process: "client 0x... (PID 123) rq".
            found = re.search(r'client (0x[0-9a-f]+)(?: \(PID \d+\))? rq xdg_toplevel@\d+\.set_title\("' + TITLE,
                              text)
            if not found:
                return []
            self.client = found.group(1)
        return [line for line in text.splitlines() if f"client {self.client} " in line]

    def requests(self, pattern):
        return [line for line in self.lines() if " rq " in line and re.search(pattern, line)]

    def events(self, pattern):
        return [line for line in self.lines() if " ev " in line and re.search(pattern, line)]


def program_alive():
    return os.path.exists(f"/proc/{os.environ['ZOLK_PROGRAM_PID']}")


def fields(app):
    found = [wait_for(f"field {name}", lambda name=name: a11y.field(app, name))
             for name in ("Premier nombre", "Second nombre", "Résultat")]
    check(all(found), "the three fields are found by their names", found)
    return found if all(found) else None


def progress_bar(app):
    return a11y.find(app, lambda n: n and n.getRole() == pyatspi.ROLE_PROGRESS_BAR and n.getState().contains(
        pyatspi.STATE_SHOWING))


def start_long_run(app, a, b):
    a11y.set_text(a, LONG_RUN[0])
    a11y.set_text(b, LONG_RUN[1])
    a11y.press_trouver(app)
    return wait_for("the progress window", lambda: progress_bar(app))


def run_ends(app):
    return wait_for("the progress window to go", lambda: progress_bar(app) is None or None) is not None


def answers(app, a, b, r):
    a11y.set_text(a, "12")
    a11y.set_text(b, "18")
    a11y.press_trouver(app)
    seen = wait_for("r to show 6", lambda: a11y.text_of(r) == "6" or None)
    check(seen, "12 and 18 give 6", a11y.text_of(r))


def failure_shows_its_message(app, a, b, r, protocol):
    before = a11y.text_of(r)
    a11y.set_text(a, "12abc")
    a11y.set_text(b, "18")
    a11y.press_trouver(app)
    dialog = wait_for("the failure message", lambda: a11y.message_dialog(app))
    labels = []
    if dialog:
        labels = [n.name for n in pyatspi.findAllDescendants(dialog, lambda n: n and n.getRole() == pyatspi.ROLE_LABEL)]
    check(dialog is not None and any("12abc" in label for label in labels),
          "a failure shows the message naming the text at fault", labels)
    if dialog:
        screenshot("wayland-failure.png")
        # The message has the keyboard: weston's Super+Shift+M maximises it.
        taken_back = len(protocol.requests(r"\.unset_maximized\("))
        seat("key", "super+shift+m")
        check(wait_for("the program to hand weston's maximise of the message back",
                       lambda: len(protocol.requests(r"\.unset_maximized\(")) > taken_back)
              and program_alive() and a11y.message_dialog(app) is not None,
              "weston's own maximise leaves the message open as it was", protocol.requests(r"maximized"))
        screenshot("wayland-failure-after-super-shift-m.png")
        a11y.find(dialog, a11y.named(pyatspi.ROLE_PUSH_BUTTON, "OK")).queryAction().doAction(0)
        wait_for("the message to close", lambda: a11y.message_dialog(app) is None or None)
    check(a11y.text_of(r) == before, "r keeps its text after a failure", a11y.text_of(r))


def runs_stop(app, a, b, r, protocol):
    before = a11y.text_of(r)
    bar = start_long_run(app, a, b)
    check(bar is not None, "a long run shows its progress window")
    if not bar:
        return
    screenshot("wayland-progress.png")
    # The progress window is Form1's transient child: the toplevel made
    # last names the program's first, Form1's, as its parent.
    made = [(index, re.search(r"new id (xdg_toplevel@\d+)", line).group(1))
            for index, line in enumerate(protocol.lines()) if re.search(r" rq .*get_toplevel\(new id", line)]
    parented = []
    if len(made) >= 2:
        newest_at, newest = made[-1]
        parented = [line for line in protocol.lines()[newest_at:] if f"{newest}.set_parent({made[0][1]})" in line]
    check(parented, "the progress window is a transient child of Form1", made)

    cancel = a11y.find(app, a11y.named(pyatspi.ROLE_PUSH_BUTTON, "Annuler"))
    cancel.queryAction().doAction(0)
    check(run_ends(app) and a11y.text_of(r) == before, "Annuler stops the run, r unchanged", a11y.text_of(r))

    check(start_long_run(app, a, b) is not None, "a second long run shows its progress window")
    seat("key", "Escape")
    check(run_ends(app) and a11y.text_of(r) == before, "Esc stops the run, r unchanged", a11y.text_of(r))


def form_box():
    """Where Form1 shows, alone on the screen: left, top, right, bottom."""
    seat("mousemove", "0", "0")  # the pointer out of the way, in the corner
    box = wait_for("the window on a screenshot", lambda: windows_box(screenshot("wayland-window.png")))
    check(box is not None, "the window shows on the screenshot", box)
    return box


def stays_as_it_was(protocol, box):
    """The maximise button, a double-click on the title and weston's own
    maximise (Super+Shift+M) all leave the window where and as it was."""
    left, top, right, bottom = box
    title_y = top + 15  # the middle of Qt's 30-pixel title bar

    def unchanged(name):
        def probe():
            seen = windows_box(screenshot(name))
            if seen != box:
                raise ValueError(f"the windows at {seen}")
            return True
        return wait_for(f"the window back at {box}", probe)

    # A press on the title starts a move, which takes the release to weston:
    # the presses are what the program is sure to get.
    press = r"wl_pointer@\d+\.button\(\d+, \d+, 272, 1\)"
    presses = len(protocol.events(press))
    point_at((left + right) // 2, title_y)
    seat("click", "--repeat", "2", "--delay", "80", "1")
    wait_for("the program to get both presses", lambda: len(protocol.events(press)) >= presses + 2)
    check(unchanged("wayland-after-title-double-click.png") and not protocol.requests(r"\.set_maximized\("),
          "a double-click on the title leaves the window as it was", protocol.requests(r"maximized"))

    point_at(right - 40, title_y)  # Qt's maximise button: 18 pixels, 5 left of the close button's
    seat("click", "1")
    asked = wait_for("the program to ask to be maximised", lambda: protocol.requests(r"\.set_maximized\("))
    check(asked and wait_for("it to take that back", lambda: protocol.requests(r"\.unset_maximized\(")),
          "the maximise button's request is taken back", protocol.requests(r"maximized"))
    check(unchanged("wayland-after-maximise-button.png") and program_alive(),
          "the maximise button leaves the window as it was")

    taken_back = len(protocol.requests(r"\.unset_maximized\("))
    point_at(left + 8, bottom - 8)  # a click on the window, free of controls, gives it the keyboard
    seat("click", "1")
    seat("key", "super+shift+m")
    check(wait_for("the program to hand weston's maximise back",
                   lambda: len(protocol.requests(r"\.unset_maximized\(")) > taken_back),
          "weston's own maximise is handed back", protocol.requests(r"maximized"))
    seat("mousemove", "0", "0")
    check(unchanged("wayland-after-super-shift-m.png") and program_alive(),
          "weston's own maximise leaves the window as it was")


def closing_mid_run_ends_the_program(app, a, b, box):
    bar = start_long_run(app, a, b)
    check(bar is not None, "a third long run shows its progress window")
    if not bar:
        return
    screenshot("wayland-before-close.png")
    point_at(box[2] - 17, box[1] + 15)  # Qt's close button, in Form1's title bar where it stays
    seat("click", "1")
    ended = wait_for("the program to end", lambda: not program_alive() or None)
    check(ended, "closing Form1 mid-run ends the program")


def x11(*arguments):
    return subprocess.run(arguments, capture_output=True, text=True).stdout


def x_window(name):
    """A shown X window of that exact name, on the session's Xwayland."""
    found = x11("xdotool", "search", "--onlyvisible", "--name", f"^{name}$").split()
    return found


def x_geometry(window):
    """left, top, width, height of an X window, and of the frame around it."""
    def geometry(ident):
        info = x11("xwininfo", "-id", ident)
        values = [int(re.search(rf"{key}:\s+(-?\d+)", info).group(1))
                  for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", x11("xwininfo", "-children", "-id", ident))
        return values, parent.group(1) if parent else None
    client, parent = geometry(window)
    frame, _ = geometry(parent) if parent else (client, None)
    return client, frame


def on_xwayland(app, a, b):
    windows = wait_for("an X window named Calcul de ZOLK", lambda: x_window(TITLE))
    check(windows, "the window is an X11 window, on Xwayland", windows)
    if not windows:
        return
    window = windows[0]
    screenshot("xwayland-window.png")
    root_info = x11("xwininfo", "-root")
    root = [int(re.search(rf"{key}: (\d+)", root_info).group(1)) for key in ("Width", "Height")]
    hints = x11("xprop", "-id", window, "WM_NORMAL_HINTS", "_MOTIF_WM_HINTS")
    (left, top, width, height), frame = x_geometry(window)
    minimum = re.search(r"minimum size: (\d+) by (\d+)", hints)
    maximum = re.search(r"maximum size: (\d+) by (\d+)", hints)
    check(minimum and maximum and minimum.groups() == maximum.groups() == (str(width), str(height)),
          "the window is of fixed size", hints)
    motif = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (.*)", hints)
    flags, functions, decorations = (int(v, 16) for v in motif.group(1).split(", ")[:3]) if motif else (0, 0, 0)
    # Motif hints: functions (flag 1) without maximise (16), decorations (flag 2) without it (64).
    check(flags & 3 == 3 and not functions & 16 and not decorations & 64,
          "the window offers no maximise", motif.group(0) if motif else hints)
    # Qt asks for the window's own area centred; weston's window manager puts
    # the corner of its frame there, so the window's own area lies lower and
    # to the right by the frame's border and title bar.
    asked = re.search(r"user specified location: (-?\d+), (-?\d+)", hints)
    asked_x, asked_y = (int(asked.group(1)), int(asked.group(2))) if asked else (-1000, -1000)
    check(abs(asked_x + width / 2 - root[0] / 2) <= 1 and abs(asked_y + height / 2 - root[1] / 2) <= 1
          and 0 <= left - asked_x <= 10 and 0 <= top - asked_y <= 40,
          "the window is centred on the output", (hints, root, (left, top, width, height)))

    bar = start_long_run(app, a, b)
    check(bar is not None, "a long run shows its progress window")
    dialogs = wait_for("the progress window on X11", lambda: [w for w in x_window(TITLE) if w != window])
    if bar and dialogs:
        screenshot("xwayland-progress.png")
        dialog = x_geometry(dialogs[0])[0]
        dialog_hints = x11("xprop", "-id", dialogs[0], "WM_NORMAL_HINTS", "WM_TRANSIENT_FOR")
        # The program asks for the place below Form1 and marks the window as
        # Form1's own. Weston's window manager then places a child window
        # itself, over the middle of its parent, whatever was asked: what it
        # must still leave free is Form1's title bar, to drag Form1 by.
        dialog_asked = re.search(r"user specified location: (-?\d+), (-?\d+)", dialog_hints)
        check(dialog_asked and int(dialog_asked.group(2)) >= asked_y + height,
              "the program asks for the progress window below Form1", (dialog_hints, asked_y + height))
        owner = re.search(r"WM_TRANSIENT_FOR\(WINDOW\): window id # (0x[0-9a-fA-F]+)", dialog_hints)
        check(owner and int(owner.group(1), 16) == int(window), "the progress window is Form1's own",
              (dialog_hints, window))
        check(dialog[1] >= top, "the progress window leaves Form1's title bar free",
              ((left, top, width, height), dialog))
        a11y.find(app, a11y.named(pyatspi.ROLE_PUSH_BUTTON, "Annuler")).queryAction().doAction(0)
        check(run_ends(app), "Annuler stops the run")


def texts_whole(app, protocol):
    """On an output of scale 2 every text shows whole, and the window is drawn
    at twice its size, not blown up."""
    seat("mousemove", "0", "0")
    box = wait_for("the window on a screenshot", lambda: windows_box(screenshot("wayland-scale2.png")))
    geometry = wait_for("the window's size", lambda: protocol.requests(r"set_window_geometry\(0, 0, \d+, \d+\)"))
    width = int(re.search(r"set_window_geometry\(0, 0, (\d+),", geometry[-1]).group(1)) if geometry else 0
    check(box and abs((box[2] - box[0]) - 2 * width) <= 2, "the window is drawn at twice its size",
          (box, width))
    for node in pyatspi.findAllDescendants(app, lambda n: n and n.getRole() in (
            pyatspi.ROLE_TEXT, pyatspi.ROLE_LABEL, pyatspi.ROLE_PUSH_BUTTON)):
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        if text.characterCount == 0:
            continue
        extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        inside = (extents.x, extents.y, extents.width, extents.height)
        drawn = tuple(text.getRangeExtents(0, text.characterCount, pyatspi.WINDOW_COORDS))[:4]
        fits = (drawn[0] >= inside[0] and drawn[0] + drawn[2] <= inside[0] + inside[2]
                and drawn[1] >= inside[1] and drawn[1] + drawn[3] <= inside[1] + inside[3])
        check(fits, f"the text of {node.name or node.getRoleName()} shows whole", (drawn, inside))


def main():
    mode = sys.argv[1]
    protocol = Protocol()
    app = wait_for("the program on the accessibility bus", a11y.application)
    check(app is not None, "the program starts and shows on the accessibility bus")
    if not app:
        return
    found = fields(app)
    if not found:
        return
    a, b, r = found
    if mode == "native":
        box = form_box()
        answers(app, a, b, r)
        failure_shows_its_message(app, a, b, r, protocol)
        runs_stop(app, a, b, r, protocol)
        if box:
            stays_as_it_was(protocol, box)
            closing_mid_run_ends_the_program(app, a, b, box)
    elif mode == "xwayland":
        on_xwayland(app, a, b)
    elif mode == "scale":
        texts_whole(app, protocol)
        failure_shows_its_message(app, a, b, r, protocol)
    else:
        check(False, f"a known mode, not {mode}")


if __name__ == "__main__":
    main()
    print(f"{a11y.passed} passed, {a11y.failed} failed")
    sys.exit(1 if a11y.failed or not a11y.passed else 0)
