"""Measuring and presenting in a graph window: the cursors placed with the middle button and
taken away with Échap, the "Mesures" window, and the visible data written as a CSV file.

The graph is maximised, so its caption shows in the frame's title.
"""

import csv
import os
import sys
import time

import harness
from harness import check
from main_window import active_caption, maximise_active_child, quit_by_keyboard, start

LINE = "t x\n0 0\n1 1.5\n2 -2\n3 1e-3\n4 4\n"


def settled(session, frame):
    """The frame's picture once it has settled: the same twice running."""
    shots = [None, session.screenshot(frame)[2]]
    harness.wait_until(lambda: shots.append(session.screenshot(frame)[2]) or shots[-1] == shots[-2],
                       "a settled picture")
    return shots[-1]


def cursors_and_escape(session):
    frame, title = start(session, LINE)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "x / t")
    width, height, _ = session.screenshot(frame)
    before = settled(session, frame)
    # Two middle clicks inside the plot: cursors A and B.
    for x in (width // 2 - 60, width // 2 + 60):
        session.xdotool("mousemove", "--window", frame, str(x), str(height // 2))
        session.xdotool("click", "2")
    harness.wait_until(lambda: session.screenshot(frame)[2] != before, "the cursors drawn")
    with_cursors = settled(session, frame)
    # Échap in the graph takes the cursors away: the picture is the one before them.
    session.key("Escape")
    harness.wait_until(lambda: session.screenshot(frame)[2] == before,
                       "the picture without the cursors")
    check(with_cursors != before, "the cursors changed the picture")
    # "Mesures" opens its own window.
    session.key_opening("alt+o")
    session.key("m")
    session.wait_window("^Mesures$")
    session.focus(frame)
    quit_by_keyboard(session)


def visible_data_file(session):
    frame, title = start(session, LINE)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "x / t")
    out = os.path.join(session.dir, "visible.csv")
    session.key_opening("alt+f")
    session.key("d")
    dialog = session.wait_window("^Exporter les donn")
    session.focus(dialog)
    session.xdotool("type", "--delay", "20", out)
    # The completer's list, when it opens over the field, takes the first Return.
    deadline = time.monotonic() + harness.WAIT
    while not os.path.exists(out):
        check(time.monotonic() < deadline, "no file written")
        if dialog in session.visible_windows():
            session.key("Return")
        time.sleep(0.3)
    with open(out, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    check(rows[0] == ["t", "x"], "header %r" % rows[0])
    values = [[float(field) for field in row] for row in rows[1:]]
    check(values == [[0, 0], [1, 1.5], [2, -2], [3, 1e-3], [4, 4]], "rows %r" % values)
    # With no window manager, the closed dialog leaves the keyboard to nobody.
    session.focus(frame)
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (cursors_and_escape, visible_data_file)}))
