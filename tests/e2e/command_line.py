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


def info_option(session):
    # No display needed; the options that force the dialect are taken with it.
    data = session.write("mesures.csv", "Relev\u00e9\nt;x\n0;1,5\n1;NA\n")
    status, out, err = run_without_display(session, "--info", "--separator", ";", data)
    check(status == 0, "exit status %d; stderr: %s" % (status, err))
    check(out == "# format : s\u00e9parateur \u00ab ; \u00bb, d\u00e9cimale \u00ab , \u00bb, "
          "en-t\u00eate ligne 2, 1 ligne ignor\u00e9e avant l'en-t\u00eate\n"
          "colonne\ttype\tvaleurs\tmanquantes\tmin\tmax\n"
          "t\tnombre\t2\t0\t0\t1\nx\tnombre\t1\t1\t1.5\t1.5\n", "output: %r" % out)
    bad = session.write("bad.csv", "t;x\n0;1\n1;1.2.3\n2;3\n")
    status, out, err = run_without_display(session, "--info", bad)
    check(status == 1 and out == "", "exit status %d; output %r" % (status, out))
    check("Mauvais format du fichier" in err and
          "ligne 3, colonne \u00ab x \u00bb : \u00ab 1.2.3 \u00bb" in err, err)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (help_option, version_option,
                                                  file_named_like_an_option, qt_style_option,
                                                  info_option)}))
