"""The installed menu entry's command: `cmake --install` into a scratch prefix, then the Exec line
of the desktop entry installed there, its field codes expanded as a desktop expands them, run
under Xvfb: with no file it starts the main window empty, with one it opens the file, and either
way the program quits with status 0.

Usage: desktop_entry.py BUILD_DIR CMAKE
"""

import configparser
import os
import shlex
import shutil
import sys

import harness
from harness import Failure, check
from installed import DESKTOP, run_tool
from main_window import FOUR_COLUMNS, quit_by_keyboard


def exec_line(prefix):
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(os.path.join(prefix, DESKTOP), encoding="utf-8")
    return entry["Desktop Entry"]["Exec"]


def expand(line, files):
    """The command of an Exec line for `files`, as freedesktop.org desktop entries expand it:
    %f and %u take the first file, %F and %U all of them, each a field of its own, and vanish
    with none; %% is a percent sign."""
    command = []
    for field in shlex.split(line):
        if field in ("%F", "%U"):
            command += files
        elif field in ("%f", "%u"):
            command += files[:1]
        elif "%" in field.replace("%%", ""):
            raise Failure("field code in %r not known here" % field)
        else:
            command.append(field.replace("%%", "%"))
    return command


def run_entry(prefix, files, see):
    """Runs the entry's command on `files`, the program found in the prefix's bin as a desktop
    finds it in PATH; `see(session, frame)` checks the window, then the program is quit."""
    command = expand(exec_line(prefix), files)
    program = shutil.which(command[0], path=os.path.join(prefix, "bin"))
    check(program, "%r is not in %s/bin" % (command[0], prefix))
    with harness.Session(program) as session:
        session.start(*command[1:])
        frame = session.wait_window("^Trac")
        session.focus(frame)
        see(session, frame)
        quit_by_keyboard(session)


def check_entry(scratch, build_dir, cmake):
    prefix = os.path.join(scratch, "prefix")
    run_tool(cmake, "--install", build_dir, "--prefix", prefix)

    def empty(session, frame):
        title = session.title(frame)
        check(title == "Tracé des courbes", "frame title %r" % title)
        check(session.app.poll() is None, "plotix ended")

    run_entry(prefix, [], empty)

    data = os.path.join(scratch, "data.txt")
    with open(data, "w", encoding="utf-8") as f:
        f.write(FOUR_COLUMNS)

    def opened(session, frame):
        session.wait_title(frame, "^Tracé des courbes de " + data)

    run_entry(prefix, [data], opened)


if __name__ == "__main__":
    sys.exit(harness.run_in_scratch("BUILD_DIR CMAKE", "plotix-desktop-", check_entry))
