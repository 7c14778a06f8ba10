#!/usr/bin/env python3
"""The Linux window without a mouse, on a real X display, read as a screen
reader reads it (AT-SPI on a private session bus):

  * keys: Tab to Start and Space run the queue; the status line's new name,
    "변환을 마쳤습니다: …", reaches AT-SPI as a name change; Ctrl+V pastes a
    file manager's copy (an X clipboard owner, xclip); Shift+F10 and the Menu
    key each open one menu; Enter in the list leaves the window open; Delete
    removes the focused row;
  * a failing row with the focus: the status line names its reason and its
    description changes are sent as the attempts go up;
  * large text (QT_FONT_DPI=192) on the display given (1280x800): 시작 and
    닫기 lie on the screen and a click on each works.

Usage (needs a display and a session bus):
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \\
      python3 keyboard_atspi.py PROGRAM [AT_SPI_BUS_LAUNCHER]
"""
import os
import subprocess
import sys
import tempfile
import time
import urllib.parse

import pyatspi
from gi.repository import GLib

FINISHED = "변환을 마쳤습니다: "
NOT_FOUND = "파일을 찾을 수 없습니다"


class Failed(Exception):
    pass


def pump(seconds=0.05):
    until = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < until:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def wait_for(what, predicate, limit=20.0):
    until = time.monotonic() + limit
    while time.monotonic() < until:
        pump()
        value = predicate()
        if value:
            return value
    raise Failed(f"timed out waiting for {what}")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(node, role, name=None):
    for child in descendants(node):
        try:
            if child.getRoleName() == role and (name is None or child.name == name):
                return child
        except Exception:  # an object gone meanwhile
            continue
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, capture_output=True)


class Window:
    """The program, started with `args`, its AT-SPI application and X window."""

    def __init__(self, program, args, extra_env=None):
        self.runtime = tempfile.mkdtemp(prefix="z8x-atspi-")  # its own one-window channel
        env = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")}
        env.update({"LANGUAGE": "C", "XDG_RUNTIME_DIR": self.runtime, "QT_QPA_PLATFORM": "xcb",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        env.update(extra_env or {})
        self.process = subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.app = wait_for("the window in the AT-SPI tree", self._app)
        self.dialog = wait_for("the dialog", lambda: self.app[0] if self.app.childCount > 0 else None)
        wait_for("the list", lambda: find(self.dialog, "list"))
        out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid)],
                             check=True, capture_output=True, text=True).stdout.split()
        self.xid = out[-1]
        xdotool("windowfocus", "--sync", self.xid)

    def _app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def windows(self):
        """The program's visible X windows: the dialog, and a menu while one is open
        (Qt shows no popup among an application's AT-SPI children)."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                               capture_output=True, text=True).stdout.split()
        return len(found)

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)
        pump(0.2)

    def label(self, index):
        labels = [c for c in self.dialog if c is not None and c.getRoleName() == "label"]
        return labels[index]

    def status(self):
        # The status line: the first label of the template's order that is a path line.
        for child in self.dialog:
            if child is not None and child.getRoleName() == "label" and child.get_index_in_parent() >= 0:
                extents = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if extents.y < self.list_extents().y and extents.x < self.list_extents().x + 50:
                    return child
        raise Failed("no status line")

    def list(self):
        return find(self.dialog, "list")

    def list_extents(self):
        return self.list().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def rows(self):
        return [row.name for row in self.list() if row is not None]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
                raise Failed("the window did not end on SIGTERM")


class Events:
    def __init__(self, kinds):
        self.seen = []
        self.kinds = kinds
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.on_event, kind)

    def on_event(self, event):
        try:
            self.seen.append((event.type, event.source.getRoleName(), event.source.name,
                              event.source.description, event.any_data))
        except Exception:
            pass

    def stop(self):
        for kind in self.kinds:
            pyatspi.Registry.deregisterEventListener(self.on_event, kind)


def keys_and_the_runs_end(program, folder):
    done = os.path.join(folder, "a.txt")
    with open(done, "w") as f:
        f.write("quarterly numbers\n")
    events = Events(["object:property-change:accessible-name"])
    window = Window(program, [done])
    try:
        window.key("Tab", "Tab", "space")  # Close -> the list -> Start, pressed
        heard = wait_for("the run's end heard", lambda: [e for e in events.seen
                                                         if e[1] == "label" and str(e[2]).startswith(FINISHED)])
        if not os.path.exists(done + ".z8x"):
            raise Failed("the run did not scramble a.txt")
        if window.status().name != heard[-1][2] or not heard[-1][2].startswith(FINISHED + "1개 파일, "):
            raise Failed(f"status line {window.status().name!r}, heard {heard[-1][2]!r}")
        print(f"ok the run's end is heard: {heard[-1][2]}")

        # A file manager's copy: GNOME's clipboard form, owned by another X client.
        pasted = [os.path.join(folder, n) for n in ("b.txt", "사진 c.txt")]
        for p in pasted:
            open(p, "w").close()
        copied = "copy\n" + "\n".join("file://" + urllib.parse.quote(p) for p in pasted)
        owner = subprocess.Popen(["xclip", "-selection", "clipboard", "-t", "x-special/gnome-copied-files", "-i"],
                                 stdin=subprocess.PIPE)
        owner.communicate(copied.encode(), timeout=10)
        window.key("shift+Tab")  # Start -> the list
        window.key("ctrl+v")
        wait_for("the pasted files", lambda: window.rows() == sorted(pasted))
        print("ok Ctrl+V pastes a file manager's copy")

        alone = window.windows()
        for keys, name in ((["shift+F10"], "Shift+F10"), (["Menu"], "the Menu key")):
            window.key(*keys)
            wait_for(f"the menu from {name}", lambda: window.windows() > alone)
            pump(0.5)
            if window.windows() != alone + 1:
                raise Failed(f"{name} opened {window.windows() - alone} menus")
            window.key("Escape")
            wait_for("the menu to close", lambda: window.windows() == alone)
            if window.process.poll() is not None:
                raise Failed(f"Esc in the menu from {name} ended the window")
            print(f"ok {name} opens one menu")

        window.key("Return")
        pump(0.5)
        if window.process.poll() is not None or len(window.rows()) != 2:
            raise Failed("Enter in the list ended the window or changed the queue")
        print("ok Enter in the list keeps the window and its queue")
        window.key("Home", "Delete")
        wait_for("the focused row to go", lambda: window.rows() == [pasted[1]])
        print("ok Delete removes the focused row")
    finally:
        events.stop()
        window.close()


def a_failing_rows_reason(program, folder):
    missing = os.path.join(folder, "없는 파일.txt")
    events = Events(["object:property-change:accessible-name", "object:property-change:accessible-description"])
    window = Window(program, [missing])
    try:
        window.key("Tab", "Tab", "space")  # Start: the file never turns up, so the run goes on
        window.key("shift+Tab")  # to the list: its first row has the focus
        reason = wait_for("the reason on the status line",
                          lambda: window.status().name if window.status().name.startswith(NOT_FOUND) else None)
        wait_for("a change of the row's description heard",
                 lambda: [e for e in events.seen if e[0].endswith("accessible-description") and e[2] == missing
                          and str(e[3]).startswith(NOT_FOUND)])
        print(f"ok a failing row's reason: {reason}")
    finally:
        events.stop()
        window.close()


def large_text_fits(program, folder):
    queued = os.path.join(folder, "large.txt")
    with open(queued, "w") as f:
        f.write("x\n")
    window = Window(program, [queued], {"QT_FONT_DPI": "192"})
    try:
        root = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                              check=True).stdout.split()
        width, height = int(root[0]), int(root[1])
        # AT-SPI gives Qt's device-independent pixels; X its own: the scale
        # between them is the window's.
        frame = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window.xid], capture_output=True,
                               text=True, check=True).stdout
        x_width = int(dict(line.split("=") for line in frame.split())["WIDTH"])
        scale = x_width / window.dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width
        centres = {}
        for name in ("시작", "닫기"):
            box = find(window.dialog, "push button", name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            left, top = round(box.x * scale), round(box.y * scale)
            right, bottom = round((box.x + box.width) * scale), round((box.y + box.height) * scale)
            if left < 0 or top < 0 or right > width or bottom > height:
                raise Failed(f"{name} at {left},{top}-{right},{bottom} is off the {width}x{height} screen")
            centres[name] = (str((left + right) // 2), str((top + bottom) // 2))
        xdotool("mousemove", "--sync", *centres["시작"], "click", "1")
        wait_for("the click on 시작 to run the queue", lambda: os.path.exists(queued + ".z8x"))
        xdotool("mousemove", "--sync", *centres["닫기"], "click", "1")
        wait_for("the click on 닫기 to end the program", lambda: window.process.poll() is not None)
        print(f"ok at 192 DPI (scale {scale:g}) on {width}x{height} both buttons are on the screen and work")
    finally:
        window.close()


def main():
    program = sys.argv[1]
    bus_launcher = sys.argv[2] if len(sys.argv) > 2 else "/usr/libexec/at-spi-bus-launcher"
    launcher = subprocess.Popen([bus_launcher, "--launch-immediately"])
    failed = False
    try:
        time.sleep(1)
        for case in (keys_and_the_runs_end, a_failing_rows_reason, large_text_fits):
            with tempfile.TemporaryDirectory(prefix="z8x-keys-") as folder:
                try:
                    case(program, folder)
                except Failed as failure:
                    failed = True
                    print(f"FAIL {case.__name__}: {failure}")
    finally:
        launcher.terminate()
        launcher.wait(10)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
