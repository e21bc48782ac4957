"""A reader of the binary component stream, written apart from the program's own reader so
that a file the program saved is checked by code that shares nothing with it.

read_template(data) answers the top objects of a template (signature, object, end-of-list
byte); each object is a dict with "class", "name", "props" (property path -> value) and
"children".
"""

import struct


class StreamError(Exception):
    pass


class _Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, count):
        if self.pos + count > len(self.data):
            raise StreamError("read past the end at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def byte(self):
        return self.take(1)[0]

    def peek(self):
        if self.pos >= len(self.data):
            raise StreamError("read past the end at byte %d" % self.pos)
        return self.data[self.pos]

    def short_string(self):
        return self.take(self.byte()).decode("cp1252")

    def signature(self):
        if self.take(4) != b"TPF0":
            raise StreamError("no TPF0 signature at byte %d" % (self.pos - 4))

    def value(self):
        tag = self.byte()
        if tag == 0:
            return None
        if tag == 1:
            items = []
            while self.peek() != 0:
                items.append(self.value())
            self.byte()
            return items
        if tag == 2:
            return struct.unpack("<b", self.take(1))[0]
        if tag == 3:
            return struct.unpack("<h", self.take(2))[0]
        if tag == 4:
            return struct.unpack("<i", self.take(4))[0]
        if tag == 5:
            return _extended(self.take(10))
        if tag in (6, 7):
            text = self.short_string()
            return text if tag == 6 else ("ident", text)
        if tag == 8:
            return False
        if tag == 9:
            return True
        if tag == 10:
            return bytes(self.take(struct.unpack("<I", self.take(4))[0]))
        if tag == 11:
            members = []
            while True:
                name = self.short_string()
                if not name:
                    return set(members)
                members.append(name)
        if tag == 12:
            return self.take(struct.unpack("<I", self.take(4))[0]).decode("cp1252")
        if tag == 13:
            return ("nil",)
        if tag == 14:
            items = []
            while self.peek() != 0:
                if self.peek() in (2, 3, 4):
                    self.value()
                if self.byte() != 1:
                    raise StreamError("collection item without its list tag")
                items.append(self.properties())
            self.byte()
            return items
        if tag == 15:
            return struct.unpack("<f", self.take(4))[0]
        if tag == 16:
            return struct.unpack("<q", self.take(8))[0] / 10000
        if tag == 17:
            return struct.unpack("<d", self.take(8))[0]
        if tag == 18:
            count = struct.unpack("<I", self.take(4))[0]
            return self.take(2 * count).decode("utf-16-le")
        if tag == 19:
            return struct.unpack("<q", self.take(8))[0]
        if tag == 20:
            return self.take(struct.unpack("<I", self.take(4))[0]).decode("utf-8")
        raise StreamError("tag %d at byte %d" % (tag, self.pos - 1))

    def properties(self):
        props = {}
        while self.peek() != 0:
            name = self.short_string()
            props[name] = self.value()
        self.byte()
        return props

    def object(self):
        if self.peek() >= 0xF0:
            flags = self.byte() & 0x0F
            if flags & 2:
                self.value()
        cls = self.short_string()
        name = self.short_string()
        props = self.properties()
        children = []
        while self.peek() != 0:
            children.append(self.object())
        self.byte()
        return {"class": cls, "name": name, "props": props, "children": children}


def _extended(raw):
    mantissa = int.from_bytes(raw[:8], "little")
    top = int.from_bytes(raw[8:], "little")
    sign = -1 if top & 0x8000 else 1
    exponent = top & 0x7FFF
    if exponent == 0 and mantissa == 0:
        return 0.0
    return sign * mantissa * 2.0 ** (exponent - 16383 - 63)


def read_template(data):
    reader = _Reader(data)
    objects = []
    while reader.peek() != 0:
        reader.signature()
        objects.append(reader.object())
    reader.byte()
    if reader.pos != len(data):
        raise StreamError("%d bytes after the end of the stream" % (len(data) - reader.pos))
    return objects


def walk(obj):
    """The object and everything below it, in stream order."""
    yield obj
    for child in obj["children"]:
        yield from walk(child)
