#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix: the files land in the usual layout, the desktop
entry and the MIME type are valid, and the installed program finds its resources there — it
records the demo without a window, converts a recording named on its command line (as the
desktop starts it on a file), and keeps its settings out of the installed bin/ directory.
Usage: install_test.py BUILD_DIR RECORDING.dat"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BUILD = sys.argv[1]
RECORDING = sys.argv[2]
failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


def run(args, env=None, timeout=120):
    p = subprocess.run(args, capture_output=True, env=env, timeout=timeout)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


with tempfile.TemporaryDirectory() as tmp:
    prefix = os.path.join(tmp, "prefix")
    code, out, err = run(["cmake", "--install", BUILD, "--prefix", prefix])
    check("cmake --install", code == 0, out + err)

    share = os.path.join(prefix, "share")
    expected = [
        "bin/kelta",
        "bin/kelta-sim",
        "share/kelta/kelta.uir",
        "share/kelta/toolbar/open.bmp",
        "share/kelta/toolbar/kelta.ico",
        "share/applications/kelta.desktop",
        "share/mime/packages/kelta.xml",
        "share/icons/hicolor/48x48/apps/kelta.png",
        "share/icons/hicolor/256x256/apps/kelta.png",
    ] + [f"share/kelta/help/KELTA_{cc}.pdf" for cc in ("fr", "gb", "de", "es", "it")]
    for rel in expected:
        check("installed", os.path.isfile(os.path.join(prefix, rel)), rel)
    for prog in ("bin/kelta", "bin/kelta-sim"):
        check("executable", os.access(os.path.join(prefix, prog), os.X_OK), prog)
    for pdf in glob.glob(os.path.join(share, "kelta/help/*.pdf")):
        check("manual", open(pdf, "rb").read(5) == b"%PDF-", pdf)
    check("toolbar complete", len(glob.glob(os.path.join(share, "kelta/toolbar/*.bmp"))) == 23, "")
    # Nothing but programs in bin/.
    check("bin holds programs only", sorted(os.listdir(os.path.join(prefix, "bin"))) == ["kelta", "kelta-sim"],
          str(os.listdir(os.path.join(prefix, "bin"))))

    # The desktop entry starts kelta on the file opened, for the recordings' MIME types.
    desktop = os.path.join(share, "applications/kelta.desktop")
    entry = {}
    if os.path.isfile(desktop):
        for line in open(desktop, encoding="utf-8"):
            if "=" in line and not line.startswith("#"):
                key, value = line.rstrip("\n").split("=", 1)
                entry[key] = value
    check("desktop Exec", entry.get("Exec") == "kelta %f", entry.get("Exec"))
    check("desktop Icon", entry.get("Icon") == "kelta", entry.get("Icon"))
    mime_types = set(filter(None, entry.get("MimeType", "").split(";")))
    if shutil.which("desktop-file-validate"):
        code, out, err = run(["desktop-file-validate", desktop])
        check("desktop-file-validate", code == 0 and not out.strip(), out + err)

    # The MIME package: every type the desktop entry names, with its globs.
    package = os.path.join(share, "mime/packages/kelta.xml")
    globs = {}
    try:
        ns = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
        for t in ET.parse(package).getroot().findall("m:mime-type", ns):
            globs[t.get("type")] = [g.get("pattern") for g in t.findall("m:glob", ns)]
    except (OSError, ET.ParseError) as e:
        check("MIME package", False, str(e))
    check("MIME types of the desktop entry", mime_types == set(globs), f"{mime_types} vs {set(globs)}")
    check("recording glob", "*.dat" in globs.get("application/x-kelta-recording", []), str(globs))
    if shutil.which("update-mime-database"):
        code, out, err = run(["update-mime-database", os.path.join(share, "mime")])
        check("update-mime-database", code == 0 and "Error" not in err, out + err)
        globs2 = os.path.join(share, "mime/globs2")
        text = open(globs2, encoding="utf-8").read() if os.path.isfile(globs2) else ""
        check("*.dat registered", "application/x-kelta-recording:*.dat" in text, text[-300:])

    # The installed program, headless, in a directory of its own: no build tree beside it.
    home = os.path.join(tmp, "home")
    data = os.path.join(tmp, "data")
    os.mkdir(home)
    os.mkdir(data)
    env = {k: v for k, v in os.environ.items() if k not in ("KELTA_HOME",)}
    env.update(QT_QPA_PLATFORM="offscreen", HOME=home, KELTA_HOME=data)
    kelta = os.path.join(prefix, "bin/kelta")
    code, out, err = run([kelta, "--headless", "--demo", "--duration", "2"], env=env)
    rows = [line for line in out.splitlines() if line.strip()]
    check("installed demo exit", code == 0, f"{code} {err}")
    check("installed demo rows", len(rows) >= 1 and rows[0].split()[0] == "1", out[:300] + err)
    check("installed demo found its panels", "KELTA.UIR" not in out + err, err)

    # Opening a recording, as the desktop entry does: read and converted at once.
    converted = os.path.join(tmp, "converted.txt")
    code, out, err = run([kelta, "--headless", RECORDING, "--save", converted], env=env)
    check("installed conversion", code == 0 and os.path.isfile(converted), f"{code} {err}")

    # Without KELTA_HOME the settings go to the user's data directory, never into bin/.
    del env["KELTA_HOME"]
    code, out, err = run([kelta, "--headless", "--duration", "1"], env=env)
    user_dir = os.path.join(home, ".local/share/kelta")
    check("no set-up: status 2", code == 2, f"{code} {err}")
    check("program directory in the user's data", user_dir + "/kelta.ini" in err and os.path.isdir(user_dir), err)
    check("bin untouched", sorted(os.listdir(os.path.join(prefix, "bin"))) == ["kelta", "kelta-sim"],
          str(os.listdir(os.path.join(prefix, "bin"))))

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("installation checked")
