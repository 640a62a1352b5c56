"""The calculator through AT-SPI, as a screen reader drives it: the tree and its names, keys
pressed through their action with the result read through Text, the error boxes (short and
long) read and closed as alerts, About through the menu as a dialog, and the focus given back
after each box. It runs in a locale with no translation, so what is spoken is English.

Usage: /usr/bin/python3 atspi_test.py CALC87_BINARY (under X, with an accessibility bus)."""

import subprocess
import sys
import time
import unicodedata

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

# Every wait is bounded; a D-Bus call that gets no reply fails after CALL_TIMEOUT_MS. Both
# leave room for a loaded machine, where reading a megabyte's box can take seconds.
WAIT_S = 30
CALL_TIMEOUT_MS = 15000
SCREEN = (0, 0, 1280, 1024)
CONVERSION = "'{}' is not a valid floating point value."

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)
    return condition


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_S
    while True:
        try:
            found = probe()
        except GLib.Error:
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        time.sleep(0.05)


def eventually(probe):
    """Whether the probe comes true within the wait."""
    try:
        wait_for("", probe)
        return True
    except TimeoutError:
        return False


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def is_english(text):
    letters = [c for c in text if c.isalpha()]
    return bool(letters) and all("LATIN" in unicodedata.name(c) for c in letters)


def press(node):
    """Runs the node's press action and returns how long the call took."""
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    index = names.index("press")
    start = time.monotonic()
    action.doAction(index)
    return time.monotonic() - start


def text_of(node):
    return node.queryText().getText(0, -1)


def focused(root):
    for node in walk(root):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node
    return None


def showing_box(app, role):
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and window.getRole() == role:
            if window.getState().contains(pyatspi.STATE_SHOWING):
                return window
    return None


def box_up(app, role=pyatspi.ROLE_ALERT):
    return wait_for("a message box", lambda: showing_box(app, role))


def no_box(app, role):
    wait_for("the message box to close", lambda: showing_box(app, role) is None)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def on_screen(rect):
    x, y, w, h = rect
    return x >= SCREEN[0] and y >= SCREEN[1] and x + w <= SCREEN[2] and y + h <= SCREEN[3]


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def box_text(box):
    """The message of a box: its label, or the text area that holds a long one."""
    area = find(box, pyatspi.ROLE_TEXT)
    if area is not None:
        # The area lays the text out in blocks of its own; the message has no line breaks.
        return text_of(area).replace("\n", "")
    labels = [n.name for n in walk(box) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
    return labels[0] if labels else ""


def answer(app, frame, title, message, what, role=pyatspi.ROLE_ALERT):
    """Reads the box that is up, closes it with its OK and checks that focus came back."""
    box = box_up(app, role)
    check(box.name == title, f"{what}: box named {box.name!r}, want {title!r}")
    check(box_text(box) == message, f"{what}: the box does not show the whole message")
    ok = find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")
    if check(ok is not None, f"{what}: no OK button"):
        check(eventually(lambda: ok.getState().contains(pyatspi.STATE_FOCUSED)),
              f"{what}: OK has no focus")
        check(on_screen(extents(box)), f"{what}: box at {extents(box)} is off the screen")
        check(inside(extents(ok), extents(box)) and on_screen(extents(ok)),
              f"{what}: OK at {extents(ok)} is not visible in the box at {extents(box)}")
        press(ok)
    no_box(app, role)


def main():
    Atspi.set_timeout(CALL_TIMEOUT_MS, WAIT_S * 1000)
    program = subprocess.Popen([sys.argv[1]])
    try:
        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.get_process_id() == program.pid and app.childCount:
                    return app
            return None

        app = wait_for("the program on the accessibility bus", application)
        frame = wait_for("the main window", lambda: find(app, pyatspi.ROLE_FRAME, "Calculator"))

        # The tree: the field, 38 keys, the status bar and its grip, each with an English name.
        field = wait_for("the field", lambda: find(frame, pyatspi.ROLE_TEXT, "display"))
        keys = [n for n in walk(frame) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check(len(keys) == 38, f"{len(keys)} keys, want 38")
        names = [k.name for k in keys]
        check(len(set(names)) == 38, "key names are not unique")
        for key in keys:
            check(is_english(key.name) and is_english(key.description),
                  f"key {key.name!r} ({key.description!r}) is not named in English")
        bar = find(frame, pyatspi.ROLE_STATUS_BAR)
        if check(bar is not None, "no status bar"):
            check(bar.name == "credits", f"status bar named {bar.name!r}")
            unnamed = [n.getRoleName() for n in walk(bar) if not n.name]
            check(not unnamed, f"unnamed parts of the status bar: {unnamed}")
            check(any(n.name == "window size" for n in walk(bar)), "the size grip is not named")
        for node in walk(frame):
            if node.getRole() in (pyatspi.ROLE_UNKNOWN, pyatspi.ROLE_INVALID):
                check(bool(node.name), "an unnamed control of unknown role")
        check(eventually(lambda: field.getState().contains(pyatspi.STATE_FOCUSED)),
              "the field has no focus at start")

        def key(name):
            found = [k for k in keys if k.name == name]
            return found[0]

        # 7 × 6 = 42, pressed through the keys' actions and read back through Text.
        for name in ("seven", "times", "six", "equals"):
            press(key(name))
        wait_for("42 in the field", lambda: text_of(field) == "42")

        # A failing key: the box's text, then the focus back on the field.
        press(key("clear"))
        wait_for("an empty field", lambda: text_of(field) == "")
        press(key("equals"))
        answer(app, frame, "Calc", CONVERSION.format(""), "empty field")
        wait_for("focus back on the field after the error box", lambda: focused(frame) == field)

        # Long messages: the box still fits the screen with its OK visible and the whole text.
        for what, text in (("60 KB with spaces", ("ab " * 20_000)[:60_000]),
                           ("20 KB without a space", "7" * 20_000 + "x"),
                           ("1 MB with spaces", ("ab " * 333_334)[:1_000_000])):
            start = time.monotonic()
            field.queryEditableText().setTextContents(text)
            wait_for(f"{what} in the field", lambda: field.queryText().characterCount == len(text))
            typed = time.monotonic()
            press(key("equals"))
            answer(app, frame, "Calc", CONVERSION.format(text), what)
            print(f"{what}: into the field {typed - start:.1f} s, box read and closed"
                  f" {time.monotonic() - typed:.1f} s")
        press(key("clear"))

        # About through the menu: the press returns while the box it brings up is still to be
        # answered. Run inside the call, the box's modal loop would hold the reply until the box
        # closed (nobody closes it here) or the call timed out, a D-Bus error; whatever the
        # machine's load, the reply must come first. The time is printed for the figures.
        item = find(frame, pyatspi.ROLE_MENU_ITEM, "О программе")
        if check(item is not None, "no menu item О программе"):
            try:
                took = press(item)
                print(f"press on О программе returned in {took * 1000:.0f} ms")
            except GLib.Error as error:
                check(False, f"press on О программе got no reply: {error.message}")
            box = box_up(app, pyatspi.ROLE_DIALOG)
            about = box_text(box)
            check("calc87" in about and "\n" not in about, f"About box says {about!r}")
            answer(app, frame, "About", about, "About", pyatspi.ROLE_DIALOG)
            wait_for("focus back on the field after About", lambda: focused(frame) == field)
    except TimeoutError as timeout:
        check(False, f"timed out waiting for {timeout}")
    except GLib.Error as error:
        check(False, f"an AT-SPI call failed: {error.message}")
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()

    if failures:
        print(f"{len(failures)} failed", file=sys.stderr)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
