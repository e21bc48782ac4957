#!/usr/bin/env python3
"""Prints the objects of a component stream (a template file, or a clipboard block on
standard input with "-") one per line: depth, class, name and caption, read by the stream
reader that shares no code with the program.

    read_components.py FILE|-
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "underx"))
import componentstream  # noqa: E402


def lines(obj, depth):
    yield "%d %s %s %s" % (depth, obj["class"], obj["name"], obj["props"].get("Caption", ""))
    for child in obj["children"]:
        yield from lines(child, depth + 1)


def main():
    path = sys.argv[1]
    data = sys.stdin.buffer.read() if path == "-" else open(path, "rb").read()
    for top in componentstream.read_template(data):
        for line in lines(top, 0):
            print(line.rstrip())


if __name__ == "__main__":
    main()
