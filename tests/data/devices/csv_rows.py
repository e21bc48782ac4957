#!/usr/bin/env python3
"""Parses a delimited text file with Python's csv module, strictly, and prints its rows as
JSON. Arguments: the file and "comma" or "tab"."""
import csv
import json
import sys

with open(sys.argv[1], newline="", encoding="utf-8") as f:
    dialect = "excel-tab" if sys.argv[2] == "tab" else "excel"
    rows = list(csv.reader(f, dialect=dialect, strict=True, doublequote=True))
print(json.dumps(rows))
