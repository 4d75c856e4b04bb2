"""The command line's conventions: --help and --version answer on standard output with status 0,
with no display needed, and Qt's own options are not counted as arguments."""

import os
import subprocess
import sys

import harness
from harness import check


def run_without_display(session, *arguments):
    env = {k: v for k, v in session.env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
    done = subprocess.run([session.binary, *arguments], env=env, cwd=session.dir,
                          capture_output=True, timeout=harness.WAIT)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def help_option(session):
    status, out, err = run_without_display(session, "--help")
    check(status == 0, "exit status %d; stderr: %s" % (status, err))
    check(out.startswith("Usage : plotix FICHIER\n"), "usage: %r" % out)
    check("Code de sortie : 0" in out and " 1 " in out, "exit statuses missing: %r" % out)
    check(err == "", "standard error: %r" % err)


def version_option(session):
    status, out, err = run_without_display(session, "--version")
    check(status == 0, "exit status %d; stderr: %s" % (status, err))
    check(out == "plotix 1.0\n", "version: %r" % out)


def file_named_like_an_option(session):
    # Reached through its path, a file called --help is data like any other.
    session.write("--help", "t x\n0 1\n1 2\n")
    session.start("./--help")
    frame = session.wait_window("^Trac")
    check(session.title(frame) == "Tracé des courbes de ./--help", session.title(frame))
    session.focus(frame)
    session.key_opening("alt+f")
    session.key("q")
    session.wait_exit(0)


def qt_style_option(session):
    data = session.write("data.txt", "t x\n0 1\n1 2\n")
    session.start("-style", "fusion", data)
    frame = session.wait_window("^Trac")
    check(session.title(frame) == "Tracé des courbes de " + data, session.title(frame))
    session.focus(frame)
    session.key_opening("alt+f")
    session.key("q")
    session.wait_exit(0)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (help_option, version_option,
                                                  file_named_like_an_option, qt_style_option)}))
