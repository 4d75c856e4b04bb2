"""plotix --export: pictures written with no display at all (DISPLAY unset, and a platform asked
for that would need one), each format read back by a program of its own, the file naming rule
with hostile column names, --columns, and the exit statuses of errors."""

import os
import struct
import subprocess
import sys

import harness
from harness import check

DATA = "t Vitesse Position\n0 1 4\n1 3 2\n2 2 5\n3 4 1\n"


def run_export(session, *arguments, cwd=None):
    env = {k: v for k, v in session.env.items() if k != "DISPLAY"}
    env["QT_QPA_PLATFORM"] = "xcb"  # would fail without a display: the mode must not use it
    done = subprocess.run([session.binary, *arguments], env=env, cwd=cwd or session.dir,
                          capture_output=True, timeout=harness.WAIT * 4)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8", "replace")


def entries(path):
    return sorted(os.listdir(path))


def expect_success(session, *arguments, cwd=None):
    status, out, err = run_export(session, *arguments, cwd=cwd)
    check(status == 0, "exit status %d; stderr: %s" % (status, err))
    check(out == "", "standard output: %r" % out)


def png_pixels(path):
    """Width, height and the RGB bytes of a picture, on white, through ImageMagick."""
    done = subprocess.run(["convert", path, "-background", "white", "-flatten", "-depth", "8",
                           "ppm:-"], capture_output=True, timeout=harness.WAIT)
    check(done.returncode == 0, "convert: %s" % done.stderr.decode())
    data = done.stdout
    fields = data.split(maxsplit=4)
    check(fields[0] == b"P6" and fields[3] == b"255", "not a binary PPM")
    return int(fields[1]), int(fields[2]), fields[4]


def colours(pixels):
    return {pixels[i:i + 3] for i in range(0, len(pixels), 3)}


BLUE, RED, BLACK = b"\x00\x00\xff", b"\xff\x00\x00", b"\x00\x00\x00"


def has_red(pixels):
    """Whether a pixel is clearly red: the second palette pen, smoothed edges included."""
    return any(pixels[i] > 200 and pixels[i + 1] < 96 and pixels[i + 2] < 96
               for i in range(0, len(pixels), 3))


def each_format(session):
    data = session.write("data.txt", DATA)
    os.mkdir(os.path.join(session.dir, "pictures"))
    for extension in ("png", "svg", "pdf", "wmf"):
        out = os.path.join(session.dir, "pictures", "g." + extension)
        expect_success(session, "--export", out, "--size", "300x200", "--columns",
                       "Vitesse,Position", data)
    pictures = os.path.join(session.dir, "pictures")
    check(entries(pictures) == ["g.pdf", "g.png", "g.svg", "g.wmf"], entries(pictures))

    # PNG: the window's pixels, its curves in the palette's first two pens.
    width, height, pixels = png_pixels(os.path.join(pictures, "g.png"))
    check((width, height) == (300, 200), "PNG of %dx%d" % (width, height))
    check(BLACK in colours(pixels) and RED in colours(pixels), "curves missing from the PNG")

    # SVG: drawn by Inkscape at the picture's size, the second curve in its red.
    env = dict(os.environ, HOME=os.path.join(session.dir, "home"))  # its settings stay here
    done = subprocess.run(["inkscape", "--export-type=png",
                           "--export-filename=" + os.path.join(session.dir, "svg.png"),
                           os.path.join(pictures, "g.svg")], env=env, capture_output=True,
                          timeout=harness.WAIT * 4)
    check(done.returncode == 0, "inkscape: %s" % done.stderr.decode())
    width, height, pixels = png_pixels(os.path.join(session.dir, "svg.png"))
    check((width, height) == (300, 200), "SVG drawn at %dx%d" % (width, height))
    check(has_red(pixels), "no red curve in the SVG")

    # PDF: one page of the picture's size, drawn by poppler.
    prefix = os.path.join(session.dir, "page")
    done = subprocess.run(["pdftoppm", "-r", "96", "-png", "-singlefile",
                           os.path.join(pictures, "g.pdf"), prefix], capture_output=True,
                          timeout=harness.WAIT)
    check(done.returncode == 0, "pdftoppm: %s" % done.stderr.decode())
    width, height, pixels = png_pixels(prefix + ".png")
    check((width, height) == (300, 200), "PDF page of %dx%d pixels" % (width, height))
    check(has_red(pixels), "no red curve on the PDF page")

    # WMF: the placeable header frames the client area; libwmf reads the file.
    with open(os.path.join(pictures, "g.wmf"), "rb") as f:
        wmf = f.read()
    key, _, left, top, right, bottom, inch = struct.unpack("<IHhhhhH", wmf[:16])
    check(key == 0x9AC6CDD7 and inch == 96, "placeable header: %x %d" % (key, inch))
    check((right - left, bottom - top) == (300, 200), "bounds %d %d %d %d" % (left, top, right,
                                                                          bottom))
    done = subprocess.run(["wmf2svg", "-o", prefix + ".svg", os.path.join(pictures, "g.wmf")],
                          capture_output=True, timeout=harness.WAIT)
    check(done.returncode == 0, "wmf2svg: %s" % done.stderr.decode())


def one_picture_per_column(session):
    data = session.write("data.txt", DATA)
    expect_success(session, "--export", "out.png", data)
    check(entries(session.dir) == ["data.txt", "out-Position.png", "out-Vitesse.png"],
          entries(session.dir))
    width, height, pixels = png_pixels(os.path.join(session.dir, "out-Vitesse.png"))
    check((width, height) == (640, 480), "default size %dx%d" % (width, height))
    check(BLUE in colours(pixels), "a one-curve picture draws in blue")

    # A single curve column: the name as given.
    single = session.write("single.txt", "t x\n0 1\n1 2\n")
    expect_success(session, "--export", "single.svg", single)
    check(os.path.exists(os.path.join(session.dir, "single.svg")), entries(session.dir))


def hostile_column_names(session):
    # Column names that would climb out of the directory, make one, or hide a line end.
    names = ["../../escaped", "a/b", "a_b", "/etc/passwd", "..", "x" * 400, "Vitesse"]
    header = " ".join(["t"] + names)
    rows = "\n".join(" ".join(str(i + j) for j in range(len(names) + 1)) for i in range(3))
    data = session.write("data.txt", header + "\n" + rows + "\n")
    target = os.path.join(session.dir, "target")
    os.mkdir(target)
    expect_success(session, "--export", "target/g.png", data)
    check(entries(session.dir) == ["data.txt", "target"], "written outside: %s"
          % entries(session.dir))
    got = entries(target)
    check(len(got) == len(names), "one file per column: %s" % got)
    for name in ["g-.._.._escaped.png", "g-a_b.png", "g-a_b-2.png", "g-_etc_passwd.png",
                 "g-...png", "g-Vitesse.png"]:
        check(name in got, "%s missing from %s" % (name, got))
    check(all(len(name.encode()) <= 200 for name in got), "a name too long: %s" % got)


def several_columns(session):
    data = session.write("data.txt", DATA)
    expect_success(session, "--export", "multi.png", "--columns", "Vitesse,Position", data)
    check(entries(session.dir) == ["data.txt", "multi.png"], entries(session.dir))
    _, _, pixels = png_pixels(os.path.join(session.dir, "multi.png"))
    found = colours(pixels)
    check(BLACK in found and RED in found, "the palette's first two pens")
    check(BLUE not in found, "no one-curve pen")


def error_statuses(session):
    data = session.write("data.txt", DATA)
    os.mkdir(os.path.join(session.dir, "out"))
    cases = [
        (["--export", "out/a.png", "--columns", "Vitesse,Absente", data],
         "Colonne inconnue : Absente"),
        (["--export", "out/a.png", "--size", "0x480", data], "Taille incorrecte : 0x480"),
        (["--export", "out/a.png", "--size", "20000x10", data], "Taille incorrecte : 20000x10"),
        (["--export", "out/a.bmp", data], "Type d'image inconnu pour le fichier out/a.bmp"),
        (["--export", "out/a.png"], "Pas assez d'arguments en ligne de commande"),
        (["--export", "out/a.png", "absent.txt"], "Fichier absent.txt introuvable"),
        (["--export", "missing/a.png", data], "Impossible d'écrire le fichier missing/a-"),
    ]
    for arguments, message in cases:
        status, out, err = run_export(session, *arguments)
        check(status == 1, "%s: exit status %d" % (arguments, status))
        check(message in err, "%s: stderr %r" % (arguments, err))
        check(entries(os.path.join(session.dir, "out")) == [], "%s wrote %s" % (
            arguments, entries(os.path.join(session.dir, "out"))))
    check(entries(session.dir) == ["data.txt", "out"], entries(session.dir))
    # The loader's English detail follows the French message, as at start-up.
    bad = session.write("bad.txt", "t x\n0 1.5.1\n")
    status, _, err = run_export(session, "--export", "out/a.png", bad)
    check(status == 1 and "Mauvais format du fichier" in err and "line 2" in err, err)


if __name__ == "__main__":
    sys.exit(harness.run({f.__name__: f for f in (each_format, one_picture_per_column,
                                                  hostile_column_names, several_columns,
                                                  error_statuses)}))
