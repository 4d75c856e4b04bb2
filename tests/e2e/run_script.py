"""tools/run.sh with no display, as `make run` starts plotix on a machine without one: it runs
plotix under an X server of its own, saves a screenshot of the main window (or of a start-up
error's box, then ends with status 1) and leaves nothing behind in the temporary directory.

Usage: run_script.py PLOTIX RUN_SH
"""

import os
import subprocess
import sys

from harness import Failure, check, run_in_scratch
from main_window import FOUR_COLUMNS


def run_script(script, binary, data, shot, scratch):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
    env.update(TMPDIR=scratch, QT_QPA_PLATFORM="xcb")
    try:
        done = subprocess.run(["bash", script, binary, data, shot], env=env, cwd=scratch,
                              capture_output=True, timeout=120)
    except subprocess.TimeoutExpired:
        raise Failure("run.sh did not end")
    return done.returncode, (done.stdout + done.stderr).decode("utf-8", "replace")


def colours(png):
    done = subprocess.run(["identify", "-format", "%k", png], capture_output=True, check=True)
    return int(done.stdout)


def check_run_script(work, binary, script):
    binary, script = os.path.abspath(binary), os.path.abspath(script)
    scratch = os.path.join(work, "tmp")
    os.mkdir(scratch)
    data = os.path.join(work, "data.txt")
    with open(data, "w") as f:
        f.write(FOUR_COLUMNS)

    shot = os.path.join(work, "shots", "main.png")
    status, output = run_script(script, binary, data, shot, scratch)
    check(status == 0, "run.sh ended with %d:\n%s" % (status, output))
    check("screenshot saved to " + shot in output, "no screenshot named:\n" + output)
    # The main window and its graphs, not a blank screen.
    check(colours(shot) > 8, "the screenshot is blank")
    check(not os.listdir(scratch), "left behind: %s" % os.listdir(scratch))

    shot = os.path.join(work, "shots", "error.png")
    status, output = run_script(script, binary, os.path.join(work, "absent.txt"), shot, scratch)
    check(status == 1, "a start-up error gave %d:\n%s" % (status, output))
    check("absent.txt introuvable" in output and "start-up error" in output,
          "the error is not told:\n" + output)
    check(os.path.isfile(shot), "no screenshot of the error")
    check(not os.listdir(scratch), "left behind: %s" % os.listdir(scratch))


if __name__ == "__main__":
    sys.exit(run_in_scratch("PLOTIX RUN_SH", "plotix-run-", check_run_script))
