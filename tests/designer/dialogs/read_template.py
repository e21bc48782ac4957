#!/usr/bin/env python3
"""Prints chosen properties of a saved report template, read with a stream reader that
shares no code with the program.

    read_template.py FILE CLASS PROPERTY...

One line per object of CLASS in stream order: the object's name, then each property's
value (repr; "-" when the object does not store it), separated by tabs.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "app", "underx"))
import componentstream  # noqa: E402


def main():
    path, cls, props = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(path, "rb") as f:
        roots = componentstream.read_template(f.read())
    for root in roots:
        for obj in componentstream.walk(root):
            if obj["class"] != cls:
                continue
            values = [repr(obj["props"][p]) if p in obj["props"] else "-" for p in props]
            print("\t".join([obj["name"]] + values))


if __name__ == "__main__":
    main()
