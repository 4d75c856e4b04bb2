"""Help from the keyboard: F1 opens the program's help window wherever the focus is in the main
window, and "&A propos de ..." shows the About box, which Escape closes."""

import sys

import harness
from harness import check
from main_window import FOUR_COLUMNS, quit_by_keyboard, start


def help_and_about(session):
    frame, _ = start(session, FOUR_COLUMNS)
    session.key("F1")
    help_window = session.wait_window("^Aide de plotix$")
    session.focus(frame)
    session.key_opening("alt+a")
    session.key("a")
    about = session.wait_window("^A propos du traceur de courbes$")
    session.focus(about)
    session.key("Escape")
    harness.wait_until(lambda: about not in session.visible_windows(), "the About box to close")
    check(help_window in session.visible_windows(), "the help window stays open")
    session.focus(frame)
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (help_and_about,)}))
