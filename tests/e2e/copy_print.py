"""Copy through the keyboard: the picture file in plotix's working directory and a picture on
the X clipboard, offered as an image among the metafile and SVG forms.
"""

import os
import subprocess
import sys
import time

import harness
from harness import check
from main_window import FOUR_COLUMNS, quit_by_keyboard, start


def clipboard(session, target):
    """The clipboard's content as `target` (TARGETS: the list of its forms), or None."""
    try:
        done = subprocess.run(["xclip", "-selection", "clipboard", "-t", target, "-o"],
                              env=session.env, capture_output=True, timeout=harness.WAIT)
    except subprocess.TimeoutExpired:
        return None
    return done.stdout if done.returncode == 0 else None


def copy_by_keyboard(session):
    frame, _ = start(session, FOUR_COLUMNS)
    picture = os.path.join(session.dir, "z$$$$$.WMF")
    check(not os.path.exists(picture), "a picture file before the copy")
    session.key_opening("alt+e")
    session.key("c")

    # The file appears whole: it is renamed into place once written.
    deadline = time.monotonic() + harness.WAIT
    while not os.path.exists(picture):
        check(time.monotonic() < deadline, "no %s after the copy" % picture)
        time.sleep(0.05)
    with open(picture, "rb") as f:
        header = f.read(22 + 18)
    check(header[:4] == b"\xd7\xcd\xc6\x9a", "no placeable header: %r" % header)
    check(header[22:28] == b"\x01\x00\x09\x00\x00\x03", "not a Windows Metafile: %r" % header)

    targets = b""
    while b"image/png" not in targets.split():
        check(time.monotonic() < deadline, "clipboard targets %r, no image/png" % targets)
        targets = clipboard(session, "TARGETS") or b""
        time.sleep(0.05)
    forms = targets.split()
    for form in (b"image/x-wmf", b"image/svg+xml"):
        check(form in forms, "clipboard targets %r, no %s" % (targets, form.decode()))
    png = clipboard(session, "image/png") or b""
    check(png.startswith(b"\x89PNG\r\n\x1a\n"), "the clipboard's image/png is no PNG")
    # The clipboard's metafile is the file's without its placeable header.
    with open(picture, "rb") as f:
        check(clipboard(session, "image/x-wmf") == f.read()[22:], "the clipboard's metafile differs")

    session.focus(frame)
    quit_by_keyboard(session)


if __name__ == "__main__":
    sys.exit(harness.run({"copy_by_keyboard": copy_by_keyboard}))
