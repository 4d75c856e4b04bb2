"""Multi-curve graphs opened through the keyboard: the new child's caption joins the curve names.

The frame's title shows a maximised child's caption, and a new child opened while the active one
is maximised is maximised too.
"""

import sys

import harness
from main_window import FOUR_COLUMNS, active_caption, maximise_active_child, quit_by_keyboard, start


def multi_graph_by_keyboard(session):
    frame, title = start(session, FOUR_COLUMNS)
    maximise_active_child(session, frame)
    active_caption(session, frame, title, "e / t")
    # "&Multi Graphes en fonction du temps" is the first of the menu's "&M" items.
    session.key_opening("alt+g")
    session.key("m", "Return")
    dialog = session.wait_window(r"^Nouveau Multi Graphes \( en fonction du temps \)$")
    session.focus(dialog)
    # From the list to "&Ajouter", which appends the column after x (the space bar clicks at
    # once, where the mnemonic's animated click would come after the next key), back to the
    # list, and Enter presses OK.
    session.key("Tab", "space", "shift+Tab", "Return")
    active_caption(session, frame, title, "x, v / t")
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({"multi_graph_by_keyboard": multi_graph_by_keyboard}))
