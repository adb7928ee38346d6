# SPDX-FileCopyrightText: 2026 The Orvalis authors
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the sheet of a running window through the AT-SPI tree, as a screen reader does.

Usage: atspi_sheet_test.py CHILD. Runs inside a session bus with the accessibility bus
enabled and an X display (with_a11y_bus.sh sets them up); exits 77 when it cannot.
"""
import os
import re
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:
    print("SKIP: python3-pyatspi is not installed")
    sys.exit(77)  # skipped


def find_application(pid, deadline):
    while time.monotonic() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == pid:
                return app
        time.sleep(0.1)
    return None


def fresh(node):
    # The client keeps what it read; the test wants what the window says now.
    node.clear_cache()
    return node


def cells(sheet):
    fresh(sheet)
    return [fresh(sheet.getChildAtIndex(i)) for i in range(sheet.childCount)]


def selected(sheet):
    return [i for i, c in enumerate(cells(sheet)) if c.getState().contains(pyatspi.STATE_SELECTED)]


def focused(sheet):
    return [i for i, c in enumerate(cells(sheet)) if c.getState().contains(pyatspi.STATE_FOCUSED)]


def settled(read, ok, seconds=5):
    """Reads until `ok` holds of what is read: the bus delivers state changes a moment after
    the key has been handled."""
    deadline = time.monotonic() + seconds
    value = read()
    while not ok(value) and time.monotonic() < deadline:
        time.sleep(0.05)
        value = read()
    return value


def main():
    child_path = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        child = subprocess.Popen([child_path, folder], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 text=True, env=env)
        try:
            return run(child, folder)
        finally:
            child.kill()
            child.wait()


def run(child, folder):
    def say(command):
        child.stdin.write(command + "\n")
        child.stdin.flush()
        assert child.stdout.readline().strip() == "ok", command

    assert child.stdout.readline().strip() == "ready", "the window did not start"
    app = find_application(child.pid, time.monotonic() + 30)
    assert app is not None, "the window never appeared on the accessibility bus"

    sheet = pyatspi.findDescendant(app, lambda n: n is not None and n.getRole() == pyatspi.ROLE_LIST
                                   and n.name == "Vignettes")
    assert sheet is not None, "no list named Vignettes"
    names = [c.name for c in cells(sheet)]
    assert names == ["a.jpg", "b.jpg", "c.jpg", "d.jpg"], names
    for c in cells(sheet):
        assert c.getRole() == pyatspi.ROLE_LIST_ITEM, c.getRoleName()
        assert re.fullmatch(r"\d+[.,]\d\d Ko, \(64 x 48\)", c.description), c.description
    assert selected(sheet) == [], selected(sheet)

    # The status bar's panels read as what they show; the description says which is which.
    def panel(description):
        return pyatspi.findDescendant(app, lambda n: n is not None and n.description == description)
    folder_panel, file_panel = panel("Dossier"), panel("Fichier")
    assert folder_panel is not None and file_panel is not None, "no status panels"
    assert fresh(folder_panel).name == os.path.abspath(folder), folder_panel.name

    # Whether the first key only shows the focus frame or also moves it depends on how the
    # window got the focus from the X server; what is read must follow the focused cell.
    say("focus")
    say("key Right")
    say("key Space")
    current = settled(lambda: focused(sheet), lambda v: len(v) == 1 and v == selected(sheet))
    assert len(current) == 1 and current[0] in (0, 1), current
    here = current[0]
    marks = settled(lambda: selected(sheet), lambda v: v == [here])
    assert marks == [here], marks
    say("key Right shift")
    marks = settled(lambda: selected(sheet), lambda v: v == [here, here + 1])
    assert marks == [here, here + 1], marks

    # The focused picture (never the first one here) to the front: the cells read the new
    # order, only it stays marked.
    moved = cells(sheet)[settled(lambda: focused(sheet), lambda v: v == [here + 1])[0]].name
    say("key Home ctrl")
    names = settled(lambda: [c.name for c in cells(sheet)], lambda v: v[0] == moved)
    assert names[0] == moved and sorted(names) == ["a.jpg", "b.jpg", "c.jpg", "d.jpg"], names
    marks = settled(lambda: selected(sheet), lambda v: v == [0])
    assert marks == [0], marks
    current = settled(lambda: focused(sheet), lambda v: v == [0])
    assert current == [0], current

    # Enter shows the current picture: the file panel reads its name.
    say("key Return")
    shown = settled(lambda: fresh(file_panel).name, lambda v: v == moved)
    assert shown == moved, shown
    print("PASS: names, descriptions, selected and focused states, status panels read through AT-SPI")
    return 0


if __name__ == "__main__":
    sys.exit(main())
