#!/usr/bin/env python3
"""Writes the cells of a tab-separated file as one sheet with Python's xlsxwriter, for comparison
with KELTA's export of the same cells: the first column as numbers, every other one as texts.
Prints the seconds spent making and closing the workbook (the reading of the cells and the
interpreter's start left out).
Usage: xlsxwriter_same_cells.py CELLS.tsv OUT.xlsx [constant_memory]"""
import sys
import time

import xlsxwriter

cells, out = sys.argv[1], sys.argv[2]
options = {"constant_memory": len(sys.argv) > 3 and sys.argv[3] == "constant_memory"}
rows = [line.rstrip("\n").split("\t") for line in open(cells, encoding="utf-8")]

start = time.perf_counter()
book = xlsxwriter.Workbook(out, options)
sheet = book.add_worksheet()
for r, row in enumerate(rows):
    for c, text in enumerate(row):
        if c == 0 and r > 0:
            sheet.write_number(r, c, float(text))
        elif text:
            sheet.write_string(r, c, text)
book.close()
print(f"{time.perf_counter() - start:.6f}")
