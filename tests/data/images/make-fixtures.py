#!/usr/bin/env python3
"""Writes the picture fixtures of the image tests: one 16 x 8 picture, its left half red
and its right half blue, as BMP, PNG, GIF, JPEG and icon files, a metafile of the same
size, and a file that is no picture. Run it in this folder; the output never changes."""

import struct
import zlib

W, H = 16, 8
RED, BLUE = (255, 0, 0), (0, 0, 255)


def pixel(x, y):
    return RED if x < W // 2 else BLUE


def bmp():
    def row(y):  # BGR, 48 bytes: no padding
        return b"".join(bytes(reversed(pixel(x, y))) for x in range(W))
    bits = b"".join(row(y) for y in reversed(range(H)))
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(bits), 3780, 3780, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(bits), 0, 0, 14 + len(info))
    return head + info + bits


def png():
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def gif():
    # Four colours, 3-bit codes: a clear code before every two pixels keeps the code width
    # from growing, so no compression is needed.
    palette = [RED, BLUE, (0, 0, 0), (255, 255, 255)]
    clear, end = 4, 5
    codes = []
    indices = [palette.index(pixel(x, y)) for y in range(H) for x in range(W)]
    for i in range(0, len(indices), 2):
        codes += [clear] + indices[i:i + 2]
    codes.append(end)
    acc, nbits, data = 0, 0, bytearray()
    for code in codes:
        acc |= code << nbits
        nbits += 3
        while nbits >= 8:
            data.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8
    if nbits:
        data.append(acc & 0xFF)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + bytes(data[i:i + 255])
                      for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF1, 0, 0) +
            b"".join(bytes(c) for c in palette) +
            b"," + struct.pack("<HHHHB", 0, 0, W, H, 0) + bytes([2]) + blocks + b"\0;")


def jpeg():
    # Baseline, no subsampling, every quantisation step 1, and the picture's 8 x 8 blocks are
    # each of one colour: only DC values, coded with the standard Huffman tables.
    dc_bits = {0: [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0],
               1: [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0]}
    dc_vals = list(range(12))
    # The only AC symbol is the end of block: one code, "0".
    ac_bits = [1] + [0] * 15
    ac_eob = (0, 1)

    def codes(bits):
        table, code, length = [], 0, 1
        for count in bits:
            for _ in range(count):
                table.append((code, length))
                code += 1
            code <<= 1
            length += 1
        return table

    def category(v):
        return 0 if v == 0 else abs(v).bit_length()

    def ycc(rgb):
        r, g, b = rgb
        y = 0.299 * r + 0.587 * g + 0.114 * b
        cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
        cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
        return [y, cb, cr]

    out = []  # (code, length) pairs
    prev = [0, 0, 0]
    for by in range(H // 8):
        for bx in range(W // 8):
            colour = ycc(pixel(bx * 8, by * 8))
            for comp in range(3):
                table = 0 if comp == 0 else 1
                dc = round((colour[comp] - 128) * 8)  # the DC of a flat block, step 1
                diff, prev[comp] = dc - prev[comp], dc
                cat = category(diff)
                out.append(codes(dc_bits[table])[cat])
                if cat:
                    out.append((diff if diff > 0 else diff + (1 << cat) - 1, cat))
                out.append(ac_eob)
    acc, nbits, scan = 0, 0, bytearray()
    for code, length in out:
        acc = (acc << length) | code
        nbits += length
        while nbits >= 8:
            byte = (acc >> (nbits - 8)) & 0xFF
            scan.append(byte)
            if byte == 0xFF:
                scan.append(0)
            nbits -= 8
    if nbits:
        byte = ((acc << (8 - nbits)) | ((1 << (8 - nbits)) - 1)) & 0xFF
        scan.append(byte)
        if byte == 0xFF:
            scan.append(0)

    def segment(marker, data):
        return bytes([0xFF, marker]) + struct.pack(">H", len(data) + 2) + data
    dqt = b"".join(bytes([t]) + bytes([1] * 64) for t in (0, 1))
    sof = struct.pack(">BHHB", 8, H, W, 3) + b"".join(
        bytes([i + 1, 0x11, 0 if i == 0 else 1]) for i in range(3))
    dht = b""
    for t in (0, 1):
        dht += bytes([0x00 | t]) + bytes(dc_bits[t]) + bytes(dc_vals[:sum(dc_bits[t])])
    for t in (0, 1):
        dht += bytes([0x10 | t]) + bytes(ac_bits) + b"\0"
    sos = bytes([3]) + b"".join(bytes([i + 1, 0x00 if i == 0 else 0x11]) for i in range(3)) + \
        bytes([0, 63, 0])
    return (b"\xFF\xD8" + segment(0xDB, dqt) + segment(0xC0, sof) + segment(0xC4, dht) +
            segment(0xDA, sos) + bytes(scan) + b"\xFF\xD9")


def ico():
    xor = b"".join(bytes(reversed(pixel(x, y))) + b"\xFF"
                   for y in reversed(range(H)) for x in range(W))
    mask = b"\0" * (4 * H)  # 16 bits a row, padded to 32: every pixel shown
    info = struct.pack("<IiiHHIIiiII", 40, W, 2 * H, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", W, H, 0, 0, 1, 32,
                                                      len(image), 22) + image


def emf():
    # The header alone: the frame is the picture's size in hundredths of a millimetre.
    head = bytearray(108)
    struct.pack_into("<II", head, 0, 1, 108)
    struct.pack_into("<iiii", head, 8, 0, 0, W - 1, H - 1)
    struct.pack_into("<iiii", head, 24, 0, 0, round(W * 2540 / 96), round(H * 2540 / 96))
    struct.pack_into("<IIII", head, 40, 0x464D4520, 0x10000, 108, 1)
    return bytes(head)


FILES = {
    "picture.bmp": bmp(),
    "picture.png": png(),
    "picture.gif": gif(),
    "picture.jpg": jpeg(),
    "picture.ico": ico(),
    "picture.emf": emf(),
    "not-a-picture.png": b"Received from the vendor of the property\n",
}

if __name__ == "__main__":
    for name, data in FILES.items():
        with open(name, "wb") as f:
            f.write(data)
