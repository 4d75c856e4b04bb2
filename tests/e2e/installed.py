"""The installed program: `cmake --install` into a scratch prefix puts in place what a desktop
needs (the program, its menu entry, its icon in the hicolor theme, its manual page, its AppStream
metainfo, its copyright file), each judged by the tool or the format that reads it, and the
installed program runs on a data file and quits with status 0.

Usage: installed.py BUILD_DIR CMAKE
"""

import configparser
import os
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

import harness
from harness import Failure, check
from main_window import FOUR_COLUMNS, quit_by_keyboard, start

APP_ID = "org.plotix.plotix"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
DESKTOP = "share/applications/%s.desktop" % APP_ID
METAINFO = "share/metainfo/%s.metainfo.xml" % APP_ID
MAN_PAGE = "share/man/man1/plotix.1.gz"
COPYRIGHT = "share/doc/plotix/copyright"
LICENSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "LICENSE")

# What the manual page must tell: the usage (drawing to files included), the data format, the
# exit statuses, the picture file and the environment.
MAN_TEXTS = ("plotix fichier", "--help", "--version", "FORMAT DU FICHIER DE DONNÉES",
             "CODE DE RETOUR", "z$$$$$.WMF", "DISPLAY", "QT_QPA_PLATFORM",
             "plotix --export image [--size LxH] [--columns A,B,...]", "plotix --open [fichier...]")


def run_tool(*command, env=None):
    """Runs a judge; fails unless it ends with 0. Returns (stdout, stderr). It is bounded as a
    whole program's run, an export's, not as one condition: on a loaded machine cpack takes more
    than that to pack the sanitizer build."""
    try:
        done = subprocess.run(command, capture_output=True, env=env, timeout=harness.WAIT * 4)
    except subprocess.TimeoutExpired:
        raise Failure("%s did not end" % command[0])
    out, err = done.stdout.decode("utf-8", "replace"), done.stderr.decode("utf-8", "replace")
    check(done.returncode == 0, "%s ended with %d:\n%s%s" % (
        " ".join(command), done.returncode, out, err))
    return out, err


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    check(header[:8] == b"\x89PNG\r\n\x1a\n" and header[12:16] == b"IHDR", "%s: not a PNG" % path)
    return struct.unpack(">II", header[16:24])


def check_desktop_entry(prefix):
    path = os.path.join(prefix, DESKTOP)
    out, err = run_tool("desktop-file-validate", path)
    check(not (out + err).strip(), "desktop-file-validate:\n" + out + err)
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(path, encoding="utf-8")
    entry = entry["Desktop Entry"]
    check(entry.get("Exec") == "plotix --open %F", "Exec=%s" % entry.get("Exec"))
    check("text/plain" in entry.get("MimeType", "").split(";"), "no text/plain MIME type")
    # The entry's icon is the one installed in the theme, at every size.
    icons = os.path.join(prefix, "share/icons/hicolor")
    icon = entry.get("Icon")
    check(os.path.isfile(os.path.join(icons, "scalable/apps", icon + ".svg")),
          "no scalable icon %r" % icon)
    for size in ICON_SIZES:
        png = os.path.join(icons, "%dx%d/apps" % (size, size), icon + ".png")
        check(os.path.isfile(png), "no %dx%d icon" % (size, size))
        check(png_size(png) == (size, size), "%s is %dx%d" % ((png,) + png_size(png)))


def check_metainfo(prefix):
    path = os.path.join(prefix, METAINFO)
    run_tool("appstreamcli", "validate", "--no-net", path)
    component = ElementTree.parse(path).getroot()
    check(component.findtext("id") == APP_ID, "metainfo id %r" % component.findtext("id"))
    check(component.findtext("project_license") == "MIT",
          "project licence %r" % component.findtext("project_license"))
    launchable = component.findtext("launchable")
    check(launchable and os.path.isfile(os.path.join(prefix, "share/applications", launchable)),
          "the metainfo launches %r, which is not installed" % launchable)


def check_manual_page(prefix):
    env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
    # Every troff warning on: a misspelt request would otherwise vanish from the page unseen.
    out, err = run_tool("man", "--warnings=w", "-l", os.path.join(prefix, MAN_PAGE), env=env)
    check(not err.strip(), "man -l warns:\n" + err)
    missing = [text for text in MAN_TEXTS if text not in out]
    check(not missing, "the manual page lacks %s" % missing)


def check_copyright(path):
    """A copyright file in Debian's machine-readable format: the MIT (Expat) licence of LICENSE,
    word for word, for every file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    paragraphs = []
    for block in text.strip("\n").split("\n\n"):
        fields, name = {}, None
        for line in block.split("\n"):
            if line.startswith(" "):
                check(name, "%s: a continuation line starts a paragraph" % path)
                fields[name] += "\n" + ("" if line == " ." else line[1:])
            else:
                name, _, value = line.partition(":")
                check(_ == ":", "%s: %r is no field" % (path, line))
                fields[name] = value.strip()
        paragraphs.append(fields)
    header = paragraphs[0]
    check(header.get("Format") ==
          "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
          "%s: format %r" % (path, header.get("Format")))
    check(header.get("Upstream-Name") == "plotix", "upstream name %r" % header.get("Upstream-Name"))
    files = [p for p in paragraphs if p.get("Files") == "*"]
    check(len(files) == 1 and files[0].get("License") == "Expat",
          "%s: no Expat licence for every file" % path)
    with open(LICENSE, encoding="utf-8") as f:
        license_text = f.read()
    check("Copyright (c) " + files[0].get("Copyright", "?") in license_text,
          "the copyright %r is not LICENSE's" % files[0].get("Copyright"))
    terms = license_text[license_text.index("Permission"):].strip()
    standalone = [p for p in paragraphs if "Files" not in p and "License" in p]
    check(len(standalone) == 1 and standalone[0]["License"] == "Expat\n" + terms,
          "%s: the licence text is not LICENSE's" % path)


def check_installed_program_runs(binary):
    with harness.Session(binary) as session:
        start(session, FOUR_COLUMNS)
        quit_by_keyboard(session)


def check_installation(prefix, build_dir, cmake):
    run_tool(cmake, "--install", build_dir, "--prefix", prefix)
    binary = os.path.join(prefix, "bin/plotix")
    check(os.access(binary, os.X_OK), "no program in %s/bin" % prefix)
    check_desktop_entry(prefix)
    check_metainfo(prefix)
    check_manual_page(prefix)
    check_copyright(os.path.join(prefix, COPYRIGHT))
    check_installed_program_runs(binary)


if __name__ == "__main__":
    sys.exit(harness.run_in_scratch("BUILD_DIR CMAKE", "plotix-install-", check_installation))
