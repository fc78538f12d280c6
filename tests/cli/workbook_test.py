#!/usr/bin/env python3
"""Workbooks written by `kelta --headless RECORDING --export FILE.xlsx`, read back with openpyxl
(a reader that shares no code with the writer): the header and data rows cell by cell with
their types, channels 1 and 3 only, a recording of 0 points, the texts of a template workbook
kept, a damaged template, and the exports that cannot be written (status 1, the message on
standard error, nothing left behind)."""
import datetime
import math
import os
import subprocess
import sys
import tempfile

import openpyxl

KELTA = sys.argv[1]
FIXTURES = sys.argv[2]
failures = []

# The date and time words of the five languages, as the sheet's header holds them.
WORDS = {("Date ", "Heure "), ("Date ", "Time  "), ("Datum", "Stunde"), ("Fecha", "Hora  "), ("Data ", "Ora   ")}


def run(*args, home):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    p = subprocess.run([KELTA, "--headless", "--home", home, *args], capture_output=True, env=env, timeout=120)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


def recording_with_channels_1_and_3(zero_points=False):
    """The known recording with channel 3 turned into a thermometer in degrees Celsius (no entry
    factor): channel 1 in volts dc, channel 3 in °C, three points."""
    lines = open(os.path.join(FIXTURES, "recording", "known.dat"), "rb").read().split(b"\r\n")
    channel3 = [i for i, l in enumerate(lines) if l.startswith(b"2 0 1 2 0 ")]
    assert len(channel3) == 1, "fixture changed"
    lines[channel3[0]] = b"2 8 0 0 0 0.000000 0.000000 0 0.000000 0.000000 0 1.000000 0.000000 0.000000 \xb0C  "
    if zero_points:
        count = lines.index(b"36000") - 1
        lines[count] = b"0"
        lines = [l for l in lines if b"\t" not in l]
    return b"\r\n".join(lines)


def same(expected, got):
    """Cell values as expected: numbers to the 16 digits a workbook keeps."""
    if len(expected) != len(got):
        return False
    for e, g in zip(expected, got):
        if isinstance(e, float):
            if not isinstance(g, (int, float)) or not math.isclose(e, g, rel_tol=1e-15):
                return False
        elif e != g:
            return False
    return True


def formats(ws, row):
    return [c.number_format for c in ws[row]]


def fnv1a(data):
    h = 0xCBF29CE484222325
    for b in data:
        h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def cells(ws):
    return [[(c.value, c.data_type) for c in row] for row in ws.iter_rows(min_row=1, max_row=ws.max_row)]


def leftovers(folder, before):
    return sorted(set(os.listdir(folder)) - set(before))


with tempfile.TemporaryDirectory() as tmp:
    home = os.path.join(tmp, "home")
    os.mkdir(home)
    source = os.path.join(tmp, "two.dat")
    with open(source, "wb") as f:
        f.write(recording_with_channels_1_and_3())
    empty = os.path.join(tmp, "empty.dat")
    with open(empty, "wb") as f:
        f.write(recording_with_channels_1_and_3(zero_points=True))

    # Channels 1 and 3, three points: the header and one row per point, five cells each.
    out = os.path.join(tmp, "two.xlsx")
    code, _, err = run(source, "--export", out, home=home)
    check("export exit", code == 0, f"{code} {err}")
    if code == 0:
        ws = openpyxl.load_workbook(out).worksheets[0]
        got = cells(ws)
        check("sheet size", (ws.max_row, ws.max_column) == (4, 5), f"{ws.max_row} x {ws.max_column}")
        header = [v for v, _ in got[0]]
        check("header number and channels", [header[0], header[3], header[4]] == ["N°", "CH1(Vdc)", "CH3(°C)"], header)
        check("header date and time words", (header[1], header[2]) in WORDS, header)
        check("header texts", all(t == "s" for _, t in got[0]), got[0])
        # Readings are numbers shown as the texts they replace (" 1.2345e+4"), the point number an
        # integer, the date and the time a date and a time shown as the data list shows them.
        day = datetime.datetime(2012, 2, 29)
        expected = [
            [1, day, datetime.time(10, 0, 0), 1.2345, 12345.0],
            [2, day, datetime.time(10, 0, 2), -5e-4, 1.2345e-4],
            [3, day, datetime.time(10, 0, 6), 0.0012, -1e6],
        ]
        for i, row in enumerate(expected):
            check(f"row {i + 2} values", same(row, [v for v, _ in got[i + 1]]), got[i + 1])
            check(f"row {i + 2} types", [t for _, t in got[i + 1]] == ["n", "d", "d", "n", "n"], got[i + 1])
            check(f"row {i + 2} integer", isinstance(got[i + 1][0][0], int), got[i + 1])
            check(f"row {i + 2} formats", formats(ws, i + 2) == ["General", "dd-mm-yyyy", "hh:mm:ss", "0.0000e+0", "0.0000e+0"],
                  formats(ws, i + 2))

    # Recorded in English (month first), a reading over range with its value beside the
    # recording, one through the entry factor that is infinite, one in microamperes: the date in
    # the rows' own order, the over-range reading its stored value, the infinity a text.
    data = recording_with_channels_1_and_3()
    data = data.replace(b"\t    1 29-02-2012 10:00:00 +1.2345    +12.345k", b"\t    1 02-29-2012 10:00:00  XXXX.X  > +12.345k")
    data = data.replace(b"\t    2 29-02-2012 10:00:02 -0.5000m    123.45\xb5", b"\t    2 02-29-2012 10:00:02 +12.300\xb5    123.45\xb5")
    data = data.replace(b"\t    3 29-02-2012 10:00:06 +0.0012    -1.0000M", b"\t    3 02-29-2012 10:00:06 +0.0012    +   infT")
    english = os.path.join(tmp, "english.dat")
    with open(english, "wb") as f:
        f.write(data)
    with open(english + ".values", "wb") as f:
        f.write(b"KELTA values 1 %d %016x\r\n1 1 1000\r\n" % (len(data), fnv1a(data)))
    out = os.path.join(tmp, "english.xlsx")
    code, _, err = run(english, "--export", out, home=home)
    check("english exit", code == 0, f"{code} {err}")
    if code == 0:
        ws = openpyxl.load_workbook(out).worksheets[0]
        got = cells(ws)
        check("english dates", [got[r][1][0] for r in (1, 2, 3)] == [datetime.datetime(2012, 2, 29)] * 3, got)
        check("english date format", formats(ws, 2)[1] == "mm-dd-yyyy", formats(ws, 2))
        check("over range: the stored value", got[1][3] == (1000, "n"), got[1])
        check("microamperes", same([12.3e-6], [got[2][3][0]]) and got[2][3][1] == "n", got[2])
        check("infinity: a text", got[3][4] == ("       inf", "s"), got[3])

    # 0 points: the header alone.
    out = os.path.join(tmp, "empty.xlsx")
    code, _, err = run(empty, "--export", out, home=home)
    check("0 points exit", code == 0, f"{code} {err}")
    if code == 0:
        ws = openpyxl.load_workbook(out).worksheets[0]
        check("0 points: header only", (ws.max_row, ws.max_column) == (1, 5), f"{ws.max_row} x {ws.max_column}")
        check("0 points header", ws["D1"].value == "CH1(Vdc)" and ws["E1"].value == "CH3(°C)", cells(ws))

    # A template written by another program: its first sheet's texts and numbers stay where the
    # export writes nothing, and its sheet keeps its name.
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Mesures"
    sheet["A1"] = "replaced by the header"
    sheet["B3"] = "replaced by a date"
    sheet["F1"] = "Comment"
    sheet["G2"] = 3.5
    sheet["H3"] = "測定 ünïcode"
    sheet["B40"] = "Signed:"
    book.create_sheet("Second")["A1"] = "not the first sheet"
    book.save(os.path.join(home, "kelta.xlsx"))
    out = os.path.join(tmp, "templated.xlsx")
    code, _, err = run(source, "--export", out, home=home)
    check("template exit", code == 0, f"{code} {err}")
    if code == 0:
        wb = openpyxl.load_workbook(out)
        ws = wb.worksheets[0]
        check("one sheet, the template's name", wb.sheetnames == ["Mesures"], wb.sheetnames)
        check("header over the template", ws["A1"].value == "N°" and ws["B3"].value == datetime.datetime(2012, 2, 29),
              (ws["A1"].value, ws["B3"].value))
        check("template texts kept", (ws["F1"].value, ws["H3"].value, ws["B40"].value) == ("Comment", "測定 ünïcode", "Signed:"),
              (ws["F1"].value, ws["H3"].value, ws["B40"].value))
        check("template number kept", ws["G2"].value == 3.5 and ws["G2"].data_type == "n", repr(ws["G2"].value))
        check("data kept whole", ws["E4"].value == -1e6, ws["E4"].value)
    os.remove(os.path.join(home, "kelta.xlsx"))

    # A damaged template: said so, and the workbook is written without it.
    with open(os.path.join(home, "kelta.xl"), "wb") as f:
        f.write(b"PK\x03\x04" + os.urandom(2000))
    out = os.path.join(tmp, "untemplated.xlsx")
    code, _, err = run(source, "--export", out, home=home)
    check("damaged template exit", code == 0, f"{code} {err}")
    # The messages are in the language of the run's locale (CI runs under a German one): they
    # are checked by what they name.
    check("damaged template message", err.startswith("kelta: ") and "kelta.xl" in err, err)
    if code == 0:
        ws = openpyxl.load_workbook(out).worksheets[0]
        check("written without the template", (ws.max_row, ws.max_column) == (4, 5), f"{ws.max_row} x {ws.max_column}")
    os.remove(os.path.join(home, "kelta.xl"))

    # Exports that cannot be written: status 1, the message, nothing made.
    readonly = os.path.join(tmp, "readonly")
    os.mkdir(readonly)
    os.chmod(readonly, 0o555)
    if os.geteuid() == 0:
        readonly = "/sys"  # no file can be made there, whoever asks
    kept = os.path.join(tmp, "kept.xlsx")
    with open(kept, "wb") as f:
        f.write(b"an earlier file")
    cases = [
        ("vanished directory", os.path.join(tmp, "no-such-dir", "out.xlsx")),
        ("read-only directory", os.path.join(readonly, "out.xlsx")),
        ("name of 300 characters", os.path.join(tmp, "n" * 300 + ".xlsx")),
        ("a directory in the way", os.path.join(tmp, "home")),
    ]
    for what, target in cases:
        folder = os.path.dirname(target)
        before = os.listdir(folder) if os.path.isdir(folder) else []
        code, _, err = run(source, "--export", target, home=home)
        check(what + " exit", code == 1, f"{code} {err}")
        check(what + " message", err.startswith("kelta: ") and target in err, err)
        if os.path.isdir(folder):
            check(what + " nothing left", leftovers(folder, before) == [], leftovers(folder, before))
    os.chmod(os.path.join(tmp, "readonly"), 0o755)

    # An existing workbook is replaced whole, keeping its permissions.
    os.chmod(kept, 0o640)
    code, _, err = run(source, "--export", kept, home=home)
    check("replace exit", code == 0, f"{code} {err}")
    check("replaced", open(kept, "rb").read(2) == b"PK", "not a workbook")
    check("permissions kept", os.stat(kept).st_mode & 0o777 == 0o640, oct(os.stat(kept).st_mode))

    # --export needs a recording.
    code, _, err = run("--export", os.path.join(tmp, "x.xlsx"), home=home)
    check("no recording exit", code == 2, f"{code} {err}")
    check("no recording message", "--export needs a recording" in err, err)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("workbook: all cases passed")
