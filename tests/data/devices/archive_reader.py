#!/usr/bin/env python3
"""Reads a page archive as its layout describes it, apart from the device that wrote it.

Layout (32-bit signed little-endian integers): H = 4 + 8 n at offset 0; n index entries of
(record offset from the start of the page data, page number); the page records from H on,
one after the other, each a component stream starting "TPF0" with no end byte after it.

Prints JSON: {"header": H, "records": [{"page", "offset", "start", "length"}, ...]} where
start is the record's position in the file. Exits 1 with a reason when the file breaks the
layout.
"""
import json
import struct
import sys


def fail(reason):
    print(reason, file=sys.stderr)
    sys.exit(1)


def main(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 4:
        fail("shorter than its header")
    (header,) = struct.unpack_from("<i", data, 0)
    if header < 4 or (header - 4) % 8 or header > len(data):
        fail(f"header {header} is not 4 + 8 n within the file")
    count = (header - 4) // 8
    entries = [struct.unpack_from("<ii", data, 4 + 8 * i) for i in range(count)]
    records = []
    for i, (offset, page) in enumerate(entries):
        start = header + offset
        end = header + entries[i + 1][0] if i + 1 < count else len(data)
        if offset < 0 or not start < end <= len(data):
            fail(f"record {i} at {offset} lies outside the page data")
        if data[start:start + 4] != b"TPF0":
            fail(f"record {i} does not start with TPF0")
        records.append({"page": page, "offset": offset, "start": start, "length": end - start})
    if count and entries[0][0] != 0:
        fail("the first record does not start the page data")
    print(json.dumps({"header": header, "records": records}))


if __name__ == "__main__":
    main(sys.argv[1])
