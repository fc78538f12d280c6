#!/usr/bin/env python3
"""Over-range readings of every family, through the command line: simulated instruments of one
family (kelta-sim --over-range 3: every third reading beyond every range, positive and negative
in turn), one channel as read and one through an entry factor, recorded with the live stream
(which writes the exact value of every point stored) and saved; the recording converted to a
text export, every value compared with the one stored; the recording without its values file
(the over-range points read as the largest number their display could show); and kill -9
during a recording, the journal recovered at the next start and converted, every value compared.

usage: overrange_test.py KELTA KELTA_SIM"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KELTA, KELTA_SIM = sys.argv[1], sys.argv[2]
failures = []
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")
PREFIX = {"T": 1e12, "G": 1e9, "M": 1e6, "k": 1e3, "m": 1e-3, "\u00b5": 1e-6, "n": 1e-9, "p": 1e-12, "f": 1e-15}
# Family codes of kelta.ini's channel lines (any code but 100 and 200 is an ostra instrument).
FAMILIES = [("quiro", 200), ("varel", 100), ("ostra", 0)]
FACTOR = (2.5, -1.0)  # channel 2: 2.5 x - 1


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")
    return condition


def wait_lines(path, count, timeout=60):
    deadline = time.monotonic() + timeout
    lines = []
    while time.monotonic() < deadline:
        if os.path.exists(path):
            lines = [l for l in open(path, encoding="utf-8").read().split("\n")[1:] if l]
            if len(lines) >= count:
                break
        time.sleep(0.1)
    return lines


class Simulator:
    def __init__(self, family, count):
        self.p = subprocess.Popen([KELTA_SIM, "--family", family, "--count", str(count), "--over-range", "3",
                                   "--period", "7"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.devices = []
        deadline = time.monotonic() + 30
        while len(self.devices) < count and time.monotonic() < deadline:
            line = self.p.stdout.readline()
            if not line:
                break
            if line.startswith(family + " "):
                self.devices.append(line.split(": ", 1)[1].strip())
        if len(self.devices) != count:
            raise RuntimeError(f"kelta-sim --family {family} did not start")

    def kill(self):
        self.p.kill()
        self.p.wait()


def make_home(root, name, devices, family):
    """Channel 1 dc volts as read, channel 2 dc volts through the entry factor; English."""
    home = os.path.join(root, name)
    os.mkdir(home)
    with open(os.path.join(home, "kelta.ports"), "w") as f:
        for n, path in enumerate(devices, 1):
            f.write(f"{n} {path}\n")
    lines = ["1 1", "0", "-1", "0", "0.000000"]
    for ch in range(4):
        port = ch + 1 if ch < 2 else 0
        kind = 1 if ch == 1 else 0
        lines.append(f"{port} {family} 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 {kind} "
                     f"{FACTOR[0]:.6f} {FACTOR[1]:.6f} 0.000000 V   ")
    lines += ["0 0 0.000000 0.000000 1 0.000000 0.000000"] * 4
    lines += ["0.000000", "0", "0", home, home]
    lines += ["16711680", "65280", "16776960", "255", "16777215", "12632256", "128", "16776960", "16711680", "0"]
    lines += ["1", "40", "50", "700", "900", "0", "***"] + [""] * 6
    with open(os.path.join(home, "kelta.ini"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return home


def run(home, *args, timeout=120):
    p = subprocess.run([KELTA, "--headless", "--home", home, *args], capture_output=True, env=ENV, timeout=timeout)
    return p.returncode, p.stderr.decode("utf-8", "replace")


def data_rows(path):
    text = open(path, "rb").read().decode("cp1252")
    return [l.split("\t", 1)[1] for l in text.split("\r\n") if "\t" in l]


def columns(row, count=2):
    return [row[26 + 11 * j: 26 + 11 * j + 11] for j in range(count)]


def over_range(column):
    return column[9:10] == ">" or "X" in column[:7]


def shown(column):
    """What a column shows: its number (each X a 9) times its prefix letter."""
    field = column[:7].replace("X", "9").replace(" ", "")
    return float(field) * PREFIX.get(column[7], 1.0)


def stream_values(path):
    """The stored values of each point, from the live stream: [channel 1, channel 2] per line."""
    lines = [l for l in open(path, encoding="utf-8").read().split("\n")[1:] if l]
    return [[float(v) for v in l.split("\t")[3:5]] for l in lines]


def text_values(path):
    lines = open(path, "rb").read().decode("cp1252").split("\r\n")[1:]
    return [[float(v) for v in l.split("\t")[3:5]] for l in lines if l]


def close(a, b, rel):
    return a == b or abs(a - b) <= rel * max(abs(a), abs(b))


def compare(what, rows, stored, converted):
    """Every value converted from a file against the one stored: over-range points and plain
    readings exactly (to the text export's 1e-9), readings through the entry factor as their
    text shows them (five digits)."""
    check(what + ": as many points", len(converted) == len(rows) and len(stored) >= len(rows),
          f"{len(rows)} rows, {len(stored)} stored, {len(converted)} converted")
    for i, (row, values, got) in enumerate(zip(rows, stored, converted)):
        for j, column in enumerate(columns(row)):
            if over_range(column) or j == 0:
                check(f"{what}: point {i + 1} channel {j + 1} {column!r}", close(got[j], values[j], 1e-9),
                      f"{got[j]} for {values[j]}")
            else:
                check(f"{what}: point {i + 1} channel {j + 1} {column!r}",
                      close(got[j], shown(column), 1e-9) and close(values[j], got[j], 1e-4), f"{got[j]} for {values[j]}")


root = tempfile.mkdtemp(prefix="kelta-overrange-")
try:
    for family, code in FAMILIES:
        sim = Simulator(family, 2)
        try:
            # Recorded, saved with the stream beside it.
            home = make_home(root, family, sim.devices, code)
            dat = os.path.join(root, family + ".dat")
            tsv = os.path.join(root, family + ".tsv")
            # Until seven points are stored (two or more of them over range), then SIGTERM, which
            # saves.
            p = subprocess.Popen([KELTA, "--headless", "--home", home, "--duration", "inf", "--save", dat,
                                  "--stream", tsv], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=ENV)
            check(f"{family} points recorded", len(wait_lines(tsv, 7)) >= 7)
            p.send_signal(signal.SIGTERM)
            try:
                status = p.wait(60)
            except subprocess.TimeoutExpired:
                p.kill()
                status = p.wait()
            err = p.stderr.read().decode("utf-8", "replace")
            if not check(f"{family} recorded", status == 0 and os.path.isfile(dat), f"{status} {err}"):
                continue
            rows = data_rows(dat)
            stored = stream_values(tsv)
            over = [(i, j) for i, r in enumerate(rows) for j, c in enumerate(columns(r)) if over_range(c)]
            check(f"{family} over range among normal readings", over and len(over) < 2 * len(rows), repr(rows))
            # Every column of an over-range reading: its eight characters, a blank, '>', a blank.
            for i, j in over:
                column = columns(rows[i])[j]
                check(f"{family} over-range column {column!r}",
                      len(column) == 11 and column[8:] == " > " and ">" not in column[:8], repr(rows[i]))
            values_file = dat + ".values"
            check(f"{family} values file", os.path.isfile(values_file), os.listdir(root))

            # Opened and converted: every value as stored.
            txt = os.path.join(root, family + ".txt")
            status, err = run(home, dat, "--save", txt)
            if check(f"{family} converted", status == 0, f"{status} {err}"):
                compare(family, rows, stored, text_values(txt))

            # Without its values file: opened all the same, the X digits read as 9s.
            shutil.move(values_file, values_file + ".aside")
            status, err = run(home, dat, "--save", txt)
            if check(f"{family} converted without values", status == 0, f"{status} {err}"):
                for i, (row, got) in enumerate(zip(rows, text_values(txt))):
                    for j, column in enumerate(columns(row)):
                        if "X" in column[:7]:
                            check(f"{family} without values: point {i + 1} {column!r}", close(got[j], shown(column), 1e-12),
                                  f"{got[j]}")
            shutil.move(values_file + ".aside", values_file)

            # kill -9 during a recording: the next start recovers the journal, values file included.
            crash = make_home(root, family + "-crash", sim.devices, code)
            live = os.path.join(root, family + "-crash.tsv")
            p = subprocess.Popen([KELTA, "--headless", "--home", crash, "--duration", "inf", "--stream", live],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
            check(f"{family} kill -9: points before", len(wait_lines(live, 8)) >= 8)
            p.kill()
            p.wait()
            stored = stream_values(live)
            status, err = run(crash, "--duration", "0", "--save", os.path.join(root, family + "-after.dat"))
            recovered = [f for f in os.listdir(crash) if re.fullmatch(r"recovered-[0-9-]+\.dat", f)]
            check(f"{family} recovered", status == 0 and len(recovered) == 1 and "could not be read" not in err,
                  f"{status} {recovered} {err}")
            if recovered:
                dat = os.path.join(crash, recovered[0])
                check(f"{family} recovered values file", os.path.isfile(dat + ".values"), os.listdir(crash))
                rows = data_rows(dat)
                # The journal takes each point before the stream: at most one more.
                check(f"{family} every streamed point recovered", len(rows) - len(stored) in (0, 1),
                      f"{len(rows)} recovered, {len(stored)} streamed")
                rows = rows[: len(stored)]
                check(f"{family} recovered over range", any(over_range(c) for r in rows for c in columns(r)), repr(rows))
                status, err = run(crash, dat, "--save", txt)
                if check(f"{family} recovered converted", status == 0, f"{status} {err}"):
                    compare(family + " recovered", rows, stored, text_values(txt)[: len(rows)])
        finally:
            sim.kill()
finally:
    shutil.rmtree(root, ignore_errors=True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("overrange: all cases passed")
