"""The main window: its title, the start-up graphs, a graph opened through the keyboard, and
quitting through the keyboard.

A maximised MDI child shows its caption in the frame's title as "<frame title> - [<caption>]",
and a child activated while the active one is maximised is maximised too: the title tells which
child is active.
"""

import re
import sys

import harness
from harness import check

FOUR_COLUMNS = "t x v e\n0 1 2 3\n1 2 3 4\n2 0 1 2\n"


def start(session, text):
    data = session.write("data.txt", text)
    session.start(data)
    frame = session.wait_window("^Trac")
    title = session.title(frame)
    check(title == "Tracé des courbes de " + data, "frame title %r" % title)
    session.focus(frame)
    return frame, title


def maximise_active_child(session, frame):
    x, y = session.active_title_bar(frame)
    session.double_click(frame, x, y)


def active_caption(session, frame, title, caption):
    """Waits until the frame's title shows the maximised child `caption`."""
    session.wait_title(frame, "^" + re.escape("%s - [%s" % (title, caption)))


def quit_by_keyboard(session):
    session.key_opening("alt+f")
    session.key("q")
    session.wait_exit(0)


def four_columns_quit(session):
    frame, title = start(session, FOUR_COLUMNS)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "e / t")  # the last one opened is the active one
    # The window menu lists the start-up graphs in column order.
    for number, caption in (("1", "x / t"), ("2", "v / t"), ("3", "e / t")):
        session.key_opening("alt+t")
        session.key(number)
        active_caption(session, frame, title, caption)
    quit_by_keyboard(session)


def time_graph_by_keyboard(session):
    frame, title = start(session, FOUR_COLUMNS)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "e / t")
    session.key_opening("alt+g")
    session.key("t")
    dialog = session.wait_window(r"^Nouveau Graphe \( en fonction du temps \)$")
    session.focus(dialog)
    # From OK through Annuler to the list; its first entry, time itself; OK.
    session.key("Tab", "Tab", "Down", "Return")
    active_caption(session, frame, title, "t / t")
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (four_columns_quit, time_graph_by_keyboard)}))
