#!/usr/bin/env python3
"""The command line of kelta: a recording saved at the end of a timed run, a recording opened
and converted at once (to a recording kind or a workbook), and the exit status with the message
on standard error when the recording cannot be read or written (nothing written then)."""
import os
import subprocess
import sys
import tempfile

KELTA = sys.argv[1]
failures = []


def run(*args, home):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    p = subprocess.run([KELTA, "--headless", "--home", home, *args], capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


with tempfile.TemporaryDirectory() as tmp:
    home = os.path.join(tmp, "home")
    os.mkdir(home)
    recorded = os.path.join(tmp, "recorded.dat")

    # A timed demo run saves its recording when the duration is over.
    code, out, err = run("--demo", "--duration", "3", "--save", recorded, home=home)
    rows = [line for line in out.splitlines() if line.strip()]
    check("timed run exit", code == 0, f"{code} {err}")
    check("timed run file", os.path.isfile(recorded), err)
    if os.path.isfile(recorded):
        data = open(recorded, "rb").read()
        lines = data.split(b"\r\n")
        data_lines = [l for l in lines if b"\t" in l]
        check("rows saved as printed", len(data_lines) == len(rows) and len(rows) >= 2, f"{len(data_lines)} vs {len(rows)}")

    # Opened and converted at once: one text line per point after the header.
    text = os.path.join(tmp, "converted.txt")
    code, out, err = run(recorded, "--save", text, home=home)
    check("conversion exit", code == 0, f"{code} {err}")
    if os.path.isfile(text):
        lines = [l for l in open(text, "rb").read().split(b"\r\n") if l]
        check("text export lines", len(lines) == len(rows) + 1, f"{len(lines)} lines for {len(rows)} rows")
        check("text export columns", all(l.count(b"\t") == lines[0].count(b"\t") for l in lines), repr(lines[:2]))
    else:
        check("conversion file", False, err)

    # Written as a workbook at once, as Options > Export to EXCEL does; and together with --save.
    workbook = os.path.join(tmp, "converted.xlsx")
    code, out, err = run(recorded, "--export", workbook, home=home)
    check("export exit", code == 0, f"{code} {err}")
    check("export file", os.path.isfile(workbook) and open(workbook, "rb").read(2) == b"PK", err)
    both_text, both_book = os.path.join(tmp, "both.txt"), os.path.join(tmp, "both.xlsx")
    code, out, err = run(recorded, "--save", both_text, "--export", both_book, home=home)
    check("save and export exit", code == 0, f"{code} {err}")
    check("save and export files", os.path.isfile(both_text) and os.path.isfile(both_book), err)
    code, out, err = run("--export", os.path.join(tmp, "no-such-dir", "out.xlsx"), recorded, home=home)
    check("unwritable workbook", code == 1 and "could not be written" in err, f"{code} {err}")
    code, out, err = run("--export", workbook, home=home)
    check("export without a recording", code == 2 and "--export needs a recording" in err, f"{code} {err}")

    # Recordings that cannot be read or written: status 1, the message, nothing written.
    damaged = os.path.join(tmp, "damaged.dat")
    with open(damaged, "wb") as f:
        f.write(os.urandom(4096))
    cases = [
        ("damaged", damaged, os.path.join(tmp, "from-damaged.txt"), "Invalid format file"),
        ("missing", os.path.join(tmp, "absent.dat"), os.path.join(tmp, "from-absent.txt"), "No file found"),
        ("foreign kind", text, os.path.join(tmp, "from-text.dat"), "Invalid file type"),
        ("unwritable", recorded, os.path.join(tmp, "no-such-dir", "out.txt"), "Error writing file"),
    ]
    for what, source, target, message in cases:
        code, out, err = run(source, "--save", target, home=home)
        check(what + " exit", code == 1, f"{code} {err}")
        check(what + " message", message in err, err)
        check(what + " nothing written", not os.path.exists(target), target)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("command line: all cases passed")
