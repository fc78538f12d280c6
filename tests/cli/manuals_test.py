#!/usr/bin/env python3
"""The user manuals the build writes into help/: one PDF per language that opens (pdfinfo),
is titled in its language, lists every numbered message in the program's own words of that
language, and holds the pictures taken from the program.
Usage: manuals_test.py HELP_DIR TRANSLATIONS_CPP"""
import re
import subprocess
import sys
import unicodedata

HELP = sys.argv[1]
TRANSLATIONS = sys.argv[2]

# Code, title on the cover and in the PDF's properties, a heading of the manual's own.
LANGUAGES = [
    ("fr", "Manuel d'utilisation", "Table des matières"),
    ("gb", "User manual", "Contents"),
    ("de", "Benutzerhandbuch", "Inhalt"),
    ("es", "Manual del usuario", "Índice"),
    ("it", "Manuale d'uso", "Indice"),
]
PICTURES = 7  # main window, five Setup dialogs, a graph window with its legend

failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(f"{what}: {detail}")


def words(text):
    """Blanks as one space, ligatures (fi, fl) as their letters."""
    return " ".join(unicodedata.normalize("NFKC", text).split())


def messages():
    """The 31 messages x 5 languages of the erreur table, as the program shows them (the first
    line of a message of two lines)."""
    source = open(TRANSLATIONS, encoding="utf-8").read()
    table = source[source.index("155> erreur = {"):]
    table = table[: table.index("};")]
    texts = []
    for entry in re.split(r'_w\s*,', table):
        parts = re.findall(r'"((?:[^"\\]|\\.)*)"', entry)
        if parts:
            texts.append("".join(parts).replace('\\"', '"'))
    check("message table read", len(texts) == 155, f"{len(texts)} texts")
    return [t.split("\\n")[0].strip() for t in texts]


def run(*args):
    p = subprocess.run(args, capture_output=True, timeout=60)
    return p.returncode, p.stdout.decode("utf-8", "replace"), p.stderr.decode("utf-8", "replace")


table = messages()
for k, (cc, title, contents) in enumerate(LANGUAGES):
    pdf = f"{HELP}/KELTA_{cc}.pdf"
    try:
        data = open(pdf, "rb").read()
    except OSError as e:
        check(cc, False, f"no manual: {e}")
        continue
    check(f"{cc} is a PDF", data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF"), repr(data[:8]))

    code, info, err = run("pdfinfo", pdf)
    check(f"{cc} opens", code == 0, err)
    pages = re.search(r"^Pages:\s+(\d+)", info, re.M)
    check(f"{cc} pages", pages and int(pages.group(1)) >= 15, info)
    check(f"{cc} document title", f"KELTA — {title}" in info, info)

    code, text, err = run("pdftotext", "-raw", "-enc", "UTF-8", pdf, "-")
    check(f"{cc} text", code == 0, err)
    flat = words(text)
    check(f"{cc} title", f"KELTA {title}" in flat, flat[:200])
    check(f"{cc} contents", contents in flat, flat[:400])
    check(f"{cc} command line", "kelta --demo" in flat, "")
    for m in range(31):
        wanted = words(table[5 * m + k])
        check(f"{cc} message {m}", wanted in flat, wanted)

    code, images, err = run("pdfimages", "-list", pdf)
    sizes = [tuple(int(v) for v in line.split()[3:5]) for line in images.splitlines()[2:] if " image " in line]
    pictures = [s for s in sizes if s[0] > 300]
    check(f"{cc} pictures", len(pictures) >= PICTURES, f"{len(pictures)} of {sizes}")
    check(f"{cc} toolbar images", sizes.count((24, 24)) >= 20, f"{sizes}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{len(LANGUAGES)} manuals checked")
