"""Measuring in a graph window: the cursors placed with the middle button and taken away with
Échap, and the "Mesures" window.

The graph is maximised, so its caption shows in the frame's title.
"""

import sys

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


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (cursors_and_escape,)}))
