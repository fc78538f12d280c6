#!/usr/bin/env python3
"""kelta as an unattended recorder, against simulated instruments on pseudo-terminals named in
kelta.ports: the exit status of each ending (recorded 0, set-up failed 2, instrument lost 3),
SIGINT and SIGTERM that end and save, kill -9 and the journal recovered at the next start (a
journal cut inside a line too), the live stream followed while the recording runs, and
standard error that holds KELTA's own words only. Every wait polls with a generous time-out.

usage: recorder_test.py KELTA KELTA_SIM"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KELTA, KELTA_SIM = sys.argv[1], sys.argv[2]
failures = []
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")
    return condition


class Lines:
    """Lines of a child's pipe, read as they come, with a time-out."""

    def __init__(self, pipe):
        self.pipe, self.buffer, self.lines, self.closed = pipe, b"", [], False

    def poll(self, timeout):
        if self.closed:
            return
        ready, _, _ = select.select([self.pipe], [], [], timeout)
        if not ready:
            return
        data = os.read(self.pipe.fileno(), 65536)
        if not data:
            self.closed = True
            return
        self.buffer += data
        *whole, self.buffer = self.buffer.split(b"\n")
        self.lines += [w.decode("utf-8", "replace") for w in whole]

    def wait_for(self, count, timeout=60):
        deadline = time.monotonic() + timeout
        while len(self.lines) < count and not self.closed and time.monotonic() < deadline:
            self.poll(0.2)
        return len(self.lines) >= count

    def rest(self, timeout=60):
        deadline = time.monotonic() + timeout
        while not self.closed and time.monotonic() < deadline:
            self.poll(0.2)
        return self.lines


class Simulator:
    """kelta-sim serving quiro instruments; device() gives the pseudo-terminal of each."""

    def __init__(self, count=1):
        self.p = subprocess.Popen([KELTA_SIM, "--family", "quiro", "--count", str(count), "--period", "7"],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out = Lines(self.p.stdout)
        out.wait_for(count + 4, 30)
        self.devices = [l.split(": ", 1)[1] for l in out.lines if l.startswith("quiro ")]
        if len(self.devices) != count:
            raise RuntimeError(f"kelta-sim did not start: {out.lines}")

    def kill(self):
        if self.p.poll() is None:
            self.p.kill()
        self.p.wait()


def settings(home, ports, interval=0, trig_state=0):
    """kelta.ini: quiro channels on the given port numbers (0 none), dc volts; English; the
    trigger state given (3: a date and time, which the file does not hold)."""
    lines = ["1 1", str(interval), "-1", "0", "0.000000"]
    for ch in range(4):
        port = ports[ch] if ch < len(ports) else 0
        lines.append(f"{port} 200 0 0 0 600 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000     ")
    lines += ["0 0 0.000000 0.000000 1 0.000000 0.000000"] * 4
    lines += ["0.000000", str(trig_state), "0", home, home]
    lines += ["16711680", "65280", "16776960", "255", "16777215", "12632256", "128", "16776960", "16711680", "0"]
    lines += ["1", "40", "50", "700", "900", "0", "***"] + [""] * 6
    with open(os.path.join(home, "kelta.ini"), "w") as f:
        f.write("\n".join(lines) + "\n")


def make_home(root, name, port_map, ports):
    home = os.path.join(root, name)
    os.mkdir(home)
    with open(os.path.join(home, "kelta.ports"), "w") as f:
        for n, path in port_map.items():
            f.write(f"{n} {path}\n")
    settings(home, ports)
    return home


def start(home, *args):
    return subprocess.Popen([KELTA, "--headless", "--home", home, *args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, env=ENV)


def run(home, *args, timeout=120):
    p = subprocess.run([KELTA, "--headless", "--home", home, *args], capture_output=True, env=ENV, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def finish(p, out, timeout=60):
    """Waits for a started kelta whose output out reads: its status, every line it wrote to
    standard output, its standard error."""
    rows = out.rest(timeout)
    try:
        code = p.wait(timeout)
    except subprocess.TimeoutExpired:
        p.kill()
        code = p.wait()
    return code, [r for r in rows if r.strip()], p.stderr.read().decode("utf-8", "replace")


def data_rows(path):
    """The rows of a recording file: each data line after its tick and TAB."""
    text = open(path, "rb").read().decode("cp1252")
    return [l.split("\t", 1)[1] for l in text.split("\r\n") if "\t" in l]


def own_words_only(what, err):
    """Standard error holds KELTA's messages alone, no Qt chatter."""
    strange = [l for l in err.splitlines() if l and not l.startswith("kelta: ")]
    check(what + ": standard error", not strange, repr(strange))


PREFIX = {"T": 1e12, "G": 1e9, "M": 1e6, "k": 1e3, "m": 1e-3, "\u00b5": 1e-6, "n": 1e-9, "p": 1e-12, "f": 1e-15}


def row_value(row, j):
    """The reading of the j-th channel column of a row: its number times its prefix letter."""
    column = row[26 + 11 * j: 26 + 11 * j + 8]
    return float(column[:7]) * PREFIX.get(column[7], 1.0)


def files(home, prefix):
    return sorted(f for f in os.listdir(home) if f.startswith(prefix))


root = tempfile.mkdtemp(prefix="kelta-recorder-")
sim = Simulator(2)
try:
    # An empty program directory: no settings, so nothing to record: status 2 and the message,
    # and nothing is written there.
    empty = os.path.join(root, "empty")
    os.mkdir(empty)
    code, out, err = run(empty, "--duration", "2")
    check("empty directory status", code == 2, f"{code} {err}")
    # In the language of the run's locale (CI runs under a German one): the file is named in all.
    check("empty directory message", "KELTA.INI" in err and "kelta.ini" in err, err)
    check("empty directory untouched", os.listdir(empty) == [], os.listdir(empty))

    # Settings without any channel: status 2, message 29.
    none = make_home(root, "none", {}, [])
    code, out, err = run(none, "--duration", "2")
    check("no channel status", code == 2, f"{code} {err}")
    check("no channel message", "No chanel enabled" in err, err)

    # A timed run through kelta.ports: every row printed, saved, status 0, nothing but KELTA's
    # own words on standard error.
    ok = make_home(root, "ok", {1: sim.devices[0], 2: sim.devices[1]}, [1, 2])
    saved = os.path.join(root, "ok.dat")
    code, out, err = run(ok, "--duration", "3", "--save", saved)
    rows = [l for l in out.splitlines() if l.strip()]
    check("timed run status", code == 0, f"{code} {err}")
    check("timed run rows", len(rows) >= 3, repr(rows))
    check("timed run saved as printed", os.path.isfile(saved) and data_rows(saved) == rows, err)
    check("timed run quiet", err == "", repr(err))
    check("timed run journal retired", not [f for f in os.listdir(ok) if f.endswith(".journal")], os.listdir(ok))

    # A channel whose device is missing: status 2, the numbered message naming the channel, and
    # the device it means.
    missing_device = os.path.join(root, "no-such-device")
    missing = make_home(root, "missing", {1: sim.devices[0], 2: missing_device}, [1, 2])
    code, out, err = run(missing, "--duration", "2")
    check("missing device status", code == 2, f"{code} {err}")
    check("missing device message", "Channel 2 : Invalid serial port number" in err, err)
    check("missing device named", missing_device in err, err)
    check("missing device nothing recorded", out.strip() == "" and files(missing, "rec") == [], out)
    own_words_only("missing device", err)

    # A trigger waiting for a date and time that has passed (kelta.ini keeps the wait, not the
    # date): nobody can answer the window's question, so the recording starts at the first
    # tick, and standard error says why.
    past = make_home(root, "past", {1: sim.devices[0]}, [1])
    settings(past, [1], trig_state=3)
    code, out, err = run(past, "--duration", "2")
    check("past trigger date status", code == 0, f"{code} {err}")
    check("past trigger date note", "The trigger date has passed: the recording starts now." in err, err)
    check("past trigger date not asked", "start now?" not in err, err)
    check("past trigger date recorded", out.strip() != "" and len(files(past, "rec")) == 1, out)
    own_words_only("past trigger date", err)

    # SIGINT and SIGTERM end the run cleanly: the points saved, named on standard error, status 0.
    for sig in (signal.SIGINT, signal.SIGTERM):
        home = make_home(root, f"signal{int(sig)}", {1: sim.devices[0]}, [1])
        p = start(home, "--duration", "inf")
        out = Lines(p.stdout)
        check(f"{sig.name} rows before", out.wait_for(2), repr(out.lines))
        p.send_signal(sig)
        code, rows, err = finish(p, out)
        saved = files(home, "recording-")
        check(f"{sig.name} status", code == 0, f"{code} {err}")
        check(f"{sig.name} saved", len(saved) == 1 and saved[0] in err, f"{saved} {err}")
        if saved:
            check(f"{sig.name} every row saved", data_rows(os.path.join(home, saved[0])) == rows,
                  f"{rows} {data_rows(os.path.join(home, saved[0]))}")
        check(f"{sig.name} journal retired", files(home, "kelta.journal") == [], os.listdir(home))
        own_words_only(sig.name, err)

    # The simulator killed mid-run: status 3, the points so far saved.
    lone = Simulator(1)
    lost = make_home(root, "lost", {1: lone.devices[0]}, [1])
    saved = os.path.join(root, "lost.dat")
    p = start(lost, "--duration", "120", "--save", saved)
    out = Lines(p.stdout)
    check("lost rows before", out.wait_for(3), repr(out.lines))
    lone.kill()
    code, rows, err = finish(p, out)
    check("lost status", code == 3, f"{code} {err}")
    check("lost message", "Channel 1 : Invalid message or Time Out" in err, err)
    check("lost points saved", os.path.isfile(saved) and data_rows(saved) == rows and len(rows) >= 3,
          f"{rows} {os.path.isfile(saved) and data_rows(saved)}")

    # kill -9 mid-run: the next start recovers the journal without asking, into
    # recovered-<date>-<time>.dat, and names it; every printed point is in it. A copy of the
    # journal cut inside its last line loses that line alone.
    crash = make_home(root, "crash", {1: sim.devices[0]}, [1])
    p = start(crash, "--duration", "inf")
    out = Lines(p.stdout)
    check("kill -9 rows before", out.wait_for(4), repr(out.lines))
    p.kill()
    p.wait()
    printed = [r for r in out.rest() if r.strip()]
    journal = os.path.join(crash, "kelta.journal")
    check("kill -9 journal left", os.path.isfile(journal), os.listdir(crash))
    cut = make_home(root, "cut", {1: sim.devices[0]}, [1])
    if os.path.isfile(journal):
        data = open(journal, "rb").read()
        last = data.rstrip(b"\n").rfind(b"\n") + 1
        with open(os.path.join(cut, "kelta.journal"), "wb") as f:
            f.write(data[: last + (len(data) - last) // 2])
    code, out, err = run(crash, "--duration", "0", "--save", os.path.join(root, "after-crash.dat"))
    recovered = files(crash, "recovered-")
    check("recovery status", code == 0, f"{code} {err}")
    check("recovery named", len(recovered) == 1 and os.path.join(crash, recovered[0]) in err, f"{recovered} {err}")
    check("recovery journal gone", not os.path.exists(journal), os.listdir(crash))
    if recovered:
        got = data_rows(os.path.join(crash, recovered[0]))
        # The journal takes each point before it is printed: at most one more than printed.
        check("recovery every printed point", got[: len(printed)] == printed and len(got) - len(printed) in (0, 1),
              f"printed {printed} recovered {got}")
        code, out, err = run(cut, "--duration", "0", "--save", os.path.join(root, "after-cut.dat"))
        cut_recovered = files(cut, "recovered-")
        check("cut journal status", code == 0, f"{code} {err}")
        check("cut journal reported", "1 line of the journal could not be read" in err, err)
        if check("cut journal recovered", len(cut_recovered) == 1, f"{cut_recovered} {err}"):
            check("cut journal loses its last line alone",
                  data_rows(os.path.join(cut, cut_recovered[0])) == got[:-1], data_rows(os.path.join(cut, cut_recovered[0])))

    # The live stream, followed by a reader while the recording runs: a title line, then one
    # line per row, each there before the run ends.
    streaming = make_home(root, "stream", {1: sim.devices[0], 2: sim.devices[1]}, [1, 2])
    stream = os.path.join(root, "live.tsv")
    p = start(streaming, "--duration", "inf", "--stream", stream, "--save", os.path.join(root, "streamed.dat"))
    followed = []
    deadline = time.monotonic() + 60
    while len(followed) < 4 and time.monotonic() < deadline and p.poll() is None:
        if os.path.exists(stream):
            followed = [l for l in open(stream, encoding="utf-8").read().split("\n")[:-1]]
        time.sleep(0.1)
    check("stream followed while recording", len(followed) >= 4 and p.poll() is None, repr(followed))
    p.send_signal(signal.SIGTERM)
    code, rows, err = finish(p, Lines(p.stdout))
    lines = open(stream, encoding="utf-8").read().split("\n")
    check("stream status", code == 0, f"{code} {err}")
    title = lines[0].split("\t")
    check("stream title", len(title) == 5 and title[1].strip() == "Date" and title[4].startswith("CH2"), repr(lines[0]))
    data = [l.split("\t") for l in lines[1:] if l]
    check("stream one line per row", len(data) == len(rows) and len(rows) >= 3 and
          all(d[0] == r[:5] and d[1] == r[6:16] and d[2] == r[17:25] and len(d) == 5 for d, r in zip(data, rows)),
          f"{data} {rows}")
    check("stream values are the readings", all(abs(float(d[3 + j]) - row_value(r, j)) <= 1e-3 * max(1.0, abs(row_value(r, j)))
                                                for d, r in zip(data, rows) for j in (0, 1)), f"{data} {rows}")

    # The stream on standard output, read as it comes, replaces the printed rows.
    p = start(streaming, "--duration", "inf", "--stream", "-", "--save", os.path.join(root, "piped.dat"))
    out = Lines(p.stdout)
    check("stdout stream while recording", out.wait_for(3) and p.poll() is None, repr(out.lines))
    p.send_signal(signal.SIGTERM)
    code, tsv, err = finish(p, out)
    check("stdout stream status", code == 0, f"{code} {err}")
    check("stdout stream title then lines", tsv[0].startswith(" N") and all(l.count("\t") == 4 for l in tsv if l),
          repr(tsv))
finally:
    sim.kill()
    shutil.rmtree(root, ignore_errors=True)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("recorder: all cases passed")
