"""Start-up errors: a message box, then exit status 1 once it is closed, the main window never
shown."""

import sys

import harness
from harness import check


def expect_error(session, caption, *arguments):
    session.start(*arguments)
    box = session.wait_window("^%s$" % caption)
    check(not any(name.startswith("Trac") for name in session.window_names()),
          "the main window is shown")
    session.focus(box)
    session.key("Return")
    session.wait_exit(1)


def no_argument(session):
    expect_error(session, "Erreur d'appel")


def two_arguments(session):
    data = session.write("data.txt", "t x\n0 1\n")
    expect_error(session, "Erreur d'appel", data, data)


def missing_file(session):
    expect_error(session, "Erreur de lecture", "absent.txt")


def blank_header(session):
    # Rows after the blank line would be read as delimited text, without names.
    expect_error(session, "Erreur de lecture", session.write("blank.txt", "  \t\n"))


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (no_argument, two_arguments, missing_file,
                                                  blank_header)}))
