"""plotix --export: pictures written with no display at all (DISPLAY unset, and a platform asked
for that would need one), each format read back by a program of its own, at two scales, the file
naming rule with hostile column names, --columns, and the exit statuses of errors."""

import os
import re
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
    """Runs an export that must succeed; returns the files it printed, one a line."""
    status, out, err = run_export(session, *arguments, cwd=cwd)
    check(status == 0, "exit status %d; stderr: %s" % (status, err))
    check(out.endswith("\n"), "standard output: %r" % out)
    return out.splitlines()


def png_pixels(path, grey=False):
    """Width, height and the RGB bytes of a picture, or its grey bytes, on white, through
    ImageMagick."""
    form = ["-colorspace", "gray", "pgm:-"] if grey else ["ppm:-"]
    done = subprocess.run(["convert", path, "-background", "white", "-flatten", "-depth", "8",
                           *form], capture_output=True, timeout=harness.WAIT)
    check(done.returncode == 0, "convert: %s" % done.stderr.decode())
    data = done.stdout
    fields = data.split(maxsplit=4)
    check(fields[0] == (b"P5" if grey else b"P6") and fields[3] == b"255", "not a binary PNM")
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
        printed = expect_success(session, "--export", out, "--size", "300x200", "--columns",
                                 "Vitesse,Position", data)
        check(printed == [out], "printed %s" % printed)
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


def runs_across(grey, width, height, x):
    """The ink of each dark run in column x, from the bottom up: its smoothed edges counted in
    part, in pixels."""
    runs = []
    y = height - 1
    while y >= 0:
        if grey[y * width + x] < 128:
            while y < height - 1 and grey[(y + 1) * width + x] < 250:
                y += 1  # back to the run's lower edge
            ink = 0.0
            while y >= 0 and grey[y * width + x] < 250:
                ink += (255 - grey[y * width + x]) / 255
                y -= 1
            runs.append(ink)
        y -= 1
    return runs


def lines_and_text(path, scale):
    """The widths of the x axis and of the curve's flat stretch above it, across the middle
    column, and the height of the lowest label left of the y axis (the "0", which ends a tick's
    length before the axis at 18 % of the width), in pixels."""
    width, height, grey = png_pixels(path, grey=True)
    runs = runs_across(grey, width, height, width // 2)
    check(len(runs) == 2, "%s: %d lines across the middle" % (path, len(runs)))
    left = int(0.18 * width - 7 * scale)
    rows = {y for y in range(height) if any(grey[y * width + x] < 128 for x in range(left))}
    check(rows, "no label left of the y axis in %s" % path)
    bottom = top = max(rows)
    while top - 1 in rows:
        top -= 1
    return runs[0], runs[1], bottom - top + 1


def libwmf_drawing(path, size):
    """What libwmf draws of a metafile in a frame of `size`: its SVG's size, the width of the
    curve's stroke and the size of the texts' font, read off the SVG (Inkscape would fill its
    polylines, which libwmf writes without fill:none)."""
    svg = os.path.splitext(path)[0] + "-wmf.svg"
    width, height = size.split("x")
    done = subprocess.run(["wmf2svg", "--maxwidth=" + width, "--maxheight=" + height, "--maxpect",
                           "-o", svg, path], capture_output=True, timeout=harness.WAIT)
    check(done.returncode == 0, "wmf2svg: %s" % done.stderr.decode())
    with open(svg) as f:
        text = f.read()
    frame = re.search(r'<svg width="(\d+)" height="(\d+)"', text)
    stroke = re.search(r'<polyline[^>]*stroke-width:([0-9.]+)', text)
    font = re.search(r"font-size:([0-9.]+)", text)
    check(frame and stroke and font, "%s: no frame, curve or text" % svg)
    return (int(frame.group(1)), int(frame.group(2))), float(stroke.group(1)), float(font.group(1))


def scaled_pictures(session):
    """Text height and line width measured on the pictures as their programs draw them: at
    640 x 480 as the windows draw them, twice as large at 1280 x 960, three times with
    --scale 3, in every format. A metafile's axes and texts are drawn in its reader's own pen
    and font, as the copy's are; libwmf scales the font with the frame but not the pen, so its
    curve and texts are measured."""
    data = session.write("flat.txt", "t a\n0 0\n1 2\n2 2\n3 4\n")
    env = dict(os.environ, HOME=os.path.join(session.dir, "home"))
    runs = [(1, "640x480", []), (2, "1280x960", []), (3, "1280x960", ["--scale", "3"])]

    def drawn(path):
        """The picture as its format's program draws it, as a PNG file."""
        base, extension = os.path.splitext(path)
        png = base + "-drawn.png"
        if extension == ".png":
            return path
        if extension == ".pdf":
            done = subprocess.run(["pdftoppm", "-r", "96", "-png", "-singlefile", path, png[:-4]],
                                  capture_output=True, timeout=harness.WAIT)
            check(done.returncode == 0, "pdftoppm: %s" % done.stderr.decode())
            return png
        done = subprocess.run(["inkscape", "--export-type=png", "--export-filename=" + png, path],
                              env=env, capture_output=True, timeout=harness.WAIT * 4)
        check(done.returncode == 0, "inkscape: %s" % done.stderr.decode())
        return png

    for extension in ("png", "svg", "pdf", "wmf"):
        measured = {}
        for scale, size, options in runs:
            out = os.path.join(session.dir, "s%d.%s" % (scale, extension))
            expect_success(session, "--export", out, "--size", size, *options, data)
            asked = tuple(int(side) for side in size.split("x"))
            if extension == "wmf":
                frame, stroke, font = libwmf_drawing(out, size)
                # The frame of the picture's own size, which the scale rounds to whole pixels.
                check(abs(frame[0] - asked[0]) <= 2 and abs(frame[1] - asked[1]) <= 2,
                      "%s framed at %s" % (out, frame))
                measured[scale] = (stroke, font)
                continue
            picture = drawn(out)
            width, height, _ = png_pixels(picture, grey=True)
            check((width, height) == asked, "%s drawn at %dx%d" % (picture, width, height))
            measured[scale] = lines_and_text(picture, scale)
        for scale in (2, 3):
            # Lines within a fifth of the scale, texts within a pixel a unit of scale.
            *lines, text = measured[scale]
            *plain_lines, plain_text = measured[1]
            check(min(plain_lines) > 0.5 and plain_text > 5 and
                  all(abs(got / plain - scale) <= 0.2 * scale
                      for plain, got in zip(plain_lines, lines)) and
                  abs(text - scale * plain_text) <= scale + 1,
                  "%s at scale %d: lines and text %s, against %s at scale 1" % (
                      extension, scale, measured[scale], measured[1]))

    # The metafile's own header sizes it: Inkscape reads it at the size asked, to a unit per inch.
    frame = os.path.join(session.dir, "frame.png")
    done = subprocess.run(["inkscape", "--export-type=png", "--export-filename=" + frame,
                           os.path.join(session.dir, "s2.wmf")], env=env, capture_output=True,
                          timeout=harness.WAIT * 4)
    check(done.returncode == 0, "inkscape: %s" % done.stderr.decode())
    width, height, _ = png_pixels(frame)
    check(abs(width - 1280) <= 3 and abs(height - 960) <= 3, "WMF framed at %dx%d" % (width,
                                                                                    height))


def one_picture_per_column(session):
    data = session.write("data.txt", DATA)
    printed = expect_success(session, "--export", "out.png", data)
    check(printed == ["out-1-Vitesse.png", "out-2-Position.png"], "printed %s" % printed)
    check(entries(session.dir) == ["data.txt", "out-1-Vitesse.png", "out-2-Position.png"],
          entries(session.dir))
    width, height, pixels = png_pixels(os.path.join(session.dir, "out-1-Vitesse.png"))
    check((width, height) == (640, 480), "default size %dx%d" % (width, height))
    check(BLUE in colours(pixels), "a one-curve picture draws in blue")

    # A single curve column: the name as given.
    single = session.write("single.txt", "t x\n0 1\n1 2\n")
    check(expect_success(session, "--export", "single.svg", single) == ["single.svg"],
          entries(session.dir))
    check(os.path.exists(os.path.join(session.dir, "single.svg")), entries(session.dir))


def hostile_column_names(session):
    # Column names that would climb out of the directory, make one, hide a line end, or pass
    # for another column's name.
    names = ["../../escaped", "a/b", "a_b", "/etc/passwd", "..", "x" * 400, "Vitesse", "v",
             "v", "v-2", "9-v"]
    header = " ".join(["t"] + names)
    rows = "\n".join(" ".join(str(i + j) for j in range(len(names) + 1)) for i in range(3))
    data = session.write("data.txt", header + "\n" + rows + "\n")
    target = os.path.join(session.dir, "target")
    os.mkdir(target)
    printed = expect_success(session, "--export", "target/g.png", data)
    check(entries(session.dir) == ["data.txt", "target"], "written outside: %s"
          % entries(session.dir))
    got = entries(target)
    check(len(got) == len(names), "one file per column: %s" % got)
    check(sorted(os.path.basename(p) for p in printed) == got, "printed %s" % printed)
    for name in ["g-1-.._.._escaped.png", "g-2-a_b.png", "g-3-a_b.png", "g-4-_etc_passwd.png",
                 "g-5-...png", "g-7-Vitesse.png", "g-8-v.png", "g-9-v.png", "g-10-v-2.png",
                 "g-11-9-v.png"]:
        check(name in got, "%s missing from %s" % (name, got))
    check(all(len(name.encode()) <= 255 for name in got), "a name too long: %s" % got)


def several_columns(session):
    data = session.write("data.txt", DATA)
    check(expect_success(session, "--export", "multi.png", "--columns", "Vitesse,Position",
                         data) == ["multi.png"], entries(session.dir))
    check(entries(session.dir) == ["data.txt", "multi.png"], entries(session.dir))
    _, _, pixels = png_pixels(os.path.join(session.dir, "multi.png"))
    found = colours(pixels)
    check(BLACK in found and RED in found, "the palette's first two pens")
    check(BLUE not in found, "no one-curve pen")


def own_input_and_replaced_files(session):
    """No picture replaces the data file, in either form; a replaced picture keeps its mode; a
    column whose name holds a comma is named with --column."""
    one = session.write("run.svg", "t x\n0 1\n1 2\n")
    two = session.write("o-1-x.png", "t x y\n0 1 2\n1 2 3\n")
    before = entries(session.dir)
    for arguments, data in ((["--export", "run.svg", one], one), (["--export", "o.png", two], two)):
        with open(data, "rb") as f:
            content = f.read()
        status, out, err = run_export(session, *arguments)
        check(status == 1, "%s: exit status %d" % (arguments, status))
        check(out == "", "%s printed %r" % (arguments, out))
        check(" remplacerait le fichier de données " in err and "aucune image n'est écrite" in err,
              "%s: stderr %r" % (arguments, err))
        with open(data, "rb") as f:
            check(f.read() == content, "%s: the data file changed" % arguments)
        check(entries(session.dir) == before, "%s wrote %s" % (arguments, entries(session.dir)))

    priv = os.path.join(session.dir, "priv.png")
    with open(priv, "w") as f:
        f.write("old")
    os.chmod(priv, 0o600)
    check(expect_success(session, "--export", "priv.png", one) == ["priv.png"], "priv.png")
    check(os.stat(priv).st_mode & 0o7777 == 0o600, "mode %o" % os.stat(priv).st_mode)

    comma = session.write("comma.txt", "t a,b c\n0 1 2\n1 2 3\n")
    check(expect_success(session, "--export", "c.png", "--column", "a,b", "--column", "c",
                         comma) == ["c.png"], entries(session.dir))


def error_statuses(session):
    data = session.write("data.txt", DATA)
    os.mkdir(os.path.join(session.dir, "out"))
    cases = [
        (["--export", "out/a.png", "--columns", "Vitesse,Absente", data],
         "Colonne inconnue : Absente"),
        (["--export", "out/a.png", "--size", "0x480", data], "Taille incorrecte : 0x480"),
        (["--export", "out/a.png", "--size", "20000x10", data], "Taille incorrecte : 20000x10"),
        (["--export", "out/a.png", "--scale", "0.5", data], "Échelle incorrecte : 0.5"),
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
    sys.exit(harness.run({f.__name__: f for f in (each_format, scaled_pictures,
                                                  one_picture_per_column,
                                                  hostile_column_names, several_columns,
                                                  own_input_and_replaced_files,
                                                  error_statuses)}))
