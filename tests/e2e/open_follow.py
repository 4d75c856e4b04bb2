"""Opening a second file through the keyboard, and a shown file followed as it grows.

The graphs are maximised, so the active one's caption shows in the frame's title, which names
the active graph's file.
"""

import re
import sys
import time

import harness
from harness import check
from main_window import active_caption, maximise_active_child, quit_by_keyboard, start

FIRST = "t x\n0 0\n1 1\n2 2\n"
SECOND = "s y\n0 5\n1 -5\n"


def open_by_keyboard(session):
    frame, title = start(session, FIRST)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "x / t")
    second = session.write("second.txt", SECOND)
    session.key_opening("alt+f")
    session.key("o")
    dialog = session.wait_window("^Ouvrir un fichier de donn")
    session.focus(dialog)
    # The name field has the focus. The completer's list, when it opens over the field, takes
    # the first Return.
    session.xdotool("type", "--delay", "20", second)
    opened = "Tracé des courbes de " + second + " - [y / s"
    deadline = time.monotonic() + harness.WAIT
    while not session.title(frame).startswith(opened):
        check(time.monotonic() < deadline, "the second file's window never came: %r"
              % session.title(frame))
        if dialog in session.visible_windows():
            session.key("Return")
        time.sleep(0.3)
    # The first file's window is still there, in the window menu, naming its file; active, the
    # frame names its file again.
    session.key_opening("alt+t")
    session.key("1")
    active_caption(session, frame, title, "x / t — data.txt")
    quit_by_keyboard(session)


def follow_append(session):
    frame, title = start(session, FIRST)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "x / t")
    # The picture once it has settled: the same twice running.
    shots = [None, session.screenshot(frame)[2]]
    harness.wait_until(lambda: shots.append(session.screenshot(frame)[2]) or shots[-1] == shots[-2],
                       "a settled picture")
    before = shots[-1]
    with open(session.dir + "/data.txt", "a", encoding="utf-8") as f:
        f.write("3 40\n4 -40\n")
    # The curve now goes far up and down: the rescaled picture differs.
    harness.wait_until(lambda: session.screenshot(frame)[2] != before, "a new picture")
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (open_by_keyboard, follow_append)}))
