"""The mouse in a graph window: the read-out in the caption, a dragged zoom, and the right button
stepping back to the full view.

The graph is maximised, so its caption, with the read-out, shows in the frame's title.
"""

import re
import sys

import harness
from harness import check
from main_window import active_caption, maximise_active_child, quit_by_keyboard, start

LINE = "t x\n0 0\n1 1\n2 2\n3 3\n4 4\n"
READ_OUT = re.compile(r"x / t   x=(-?[0-9]+\.[0-9]{6}) / y=(-?[0-9]+\.[0-9]{6})\]$")


def shown_read_out(session, frame):
    match = READ_OUT.search(session.title(frame))
    return tuple(float(v) for v in match.groups()) if match else None


def read_out(session, frame, x, y, previous=None):
    """Moves the mouse to (x, y) of the frame and returns the coordinates the caption shows for
    it. Only a move changes the read-out and plotix takes its events in order, so the first
    read-out other than `previous`, the one shown for the move before, is this move's."""
    session.xdotool("mousemove", "--window", frame, str(x), str(y))
    seen = []
    harness.wait_until(lambda: seen.append(shown_read_out(session, frame)) or
                       seen[-1] not in (None, previous),
                       "a read-out at (%d, %d) other than %s" % (x, y, previous))
    return seen[-1]


def zoom_and_unzoom(session):
    frame, title = start(session, LINE)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "x / t")
    width, height, _ = session.screenshot(frame)
    inside = (width // 2, height // 2)
    full = read_out(session, frame, *inside, shown_read_out(session, frame))
    elsewhere = read_out(session, frame, inside[0] + 40, inside[1] - 30, full)
    check(elsewhere[0] > full[0] and elsewhere[1] > full[1],
          "moving right and up reads larger coordinates: %s then %s" % (full, elsewhere))

    # A drag from the point to 80 pixels right and 60 down zooms onto that rectangle: the same
    # 40 pixels then span a smaller stretch of data. Each move of the drag is read, so that
    # the read-out shown is always the last move's.
    shown = read_out(session, frame, *inside, elsewhere)
    session.xdotool("mousedown", "1")
    for step in range(1, 5):
        shown = read_out(session, frame, inside[0] + 20 * step, inside[1] + 15 * step, shown)
    session.xdotool("mouseup", "1")
    start_point = read_out(session, frame, *inside, shown)
    zoomed = read_out(session, frame, inside[0] + 40, inside[1] - 30, start_point)
    check(0 < zoomed[0] - start_point[0] < (elsewhere[0] - full[0]) / 2,
          "40 pixels span less after the zoom: %s to %s, against %s to %s" % (
              start_point, zoomed, full, elsewhere))

    # The right button goes back to the full view: the pixel reads what it read before.
    session.xdotool("click", "3")
    back = read_out(session, frame, *inside, zoomed)
    check(all(abs(a - b) < 1e-5 for a, b in zip(back, full)),
          "after the right click the view is the full one again: %s, not %s" % (back, full))
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (zoom_and_unzoom,)}))
