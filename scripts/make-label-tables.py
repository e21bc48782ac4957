#!/usr/bin/env python3
"""Writes resources/labels/label-tables.txt from published label sizes.

    scripts/make-label-tables.py TEMPLATES_DIR [--out FILE] [--missing FILE]

TEMPLATES_DIR holds the label templates that Debian's glabels-data package installs
(usr/share/libglabels-3.0/templates, unpacked with `apt-get download glabels-data` and
`dpkg-deb -x`). Only the sizes are taken: for each product of our five tables the
script looks up the stock maker's template, converts its single grid of labels into one
entry line (inches, our entry format) and writes our own data file. A product without
a published size stays out of the file; --missing writes their names, one table a line.

Matching: the product code exactly, or its part before " - ", "5199-F"/"-S" as
"5199-Face"/"-Spine", first among Avery's templates, then Zweckform's; "equiv" aliases
are followed. An inkjet product J8nnn and its laser twin L7nnn share one sheet. The six
rows we hold as written (KEPT) win over the templates.

Conversion: top = y0, left = x0, bottom offset = dy - h, bottom = paper height -
(y0 + (ny - 1) dy + h + bottom offset) (the report starts a row only where the label and
its offset fit; a sheet where that leaves no room for every row is not offered), right = 0,
N = nx (0 for one column), positions x0 + i dx.
A row pitch below the label height caps the height at the pitch. Label size, bottom
margin and offset are cut (not rounded) to four decimals so that every row still fits.
"""

import argparse
import math
import os
import re
import sys
import xml.etree.ElementTree as ET

INCH = {"in": 1.0, "mm": 1 / 25.4, "cm": 1 / 2.54, "pt": 1 / 72.0, "": 1 / 72.0}
PAPERS = {"US-Letter": (8.5, 11.0), "US-Legal": (8.5, 14.0), "A4": (210 / 25.4, 297 / 25.4),
          "A5": (148 / 25.4, 210 / 25.4)}

# The products of each table in list order; a trailing blank belongs to the name.
READY = ['Ready Index Spine 1" ', 'Ready Index Spine 1.5" ', 'Ready Index Spine 2" ',
         'Ready Index Spine 3" ', 'Self Adhesive Tab 1" ', 'Self Adhesive Tab 1.5" ',
         'Self Adhesive Tab 2" ', 'Title Frame Spine 1" ', 'Title Frame Spine 1.5" ']
A4_BLANK_FROM = "L7413"
TABLES = [
    ("TppAveryStdLaserJetLabels",
     "2160 - Mini;2162 - Mini;2163 - Mini;2180 - Mini;2181 - Mini;2186 - Mini;2660 - Mini;"
     "2662 - Mini;2663 - Mini;5066;5095;5096;5097;5160;5161;5162;5163;5164;5165;5167;5196;"
     "5197;5198;5199-F;5199-S;5260;5261;5262;5263;5264;5266;5267;5305;5309;5315;5361;5362;"
     "5364;5366;5371;5372;5376;5377;5383;5384;5385;5386;5388;5389;5395;5660;5661;5662;5663;"
     "5664;5667;5766;5836-D;5836-P;5837-D;5837-P;5838-D;5838-P;5839;5840;5841;5843;5844;"
     "5845-A;5845-N;5848-D;5848-P;5849-D;5849-P;5855-D;5855-P;5866;5883;5895;5896;5897;"
     "5920;5922;5923;5927;5930;5932;5960;5961;5962;5963;5966;5970;5971;5972;5979;5980;6460;"
     "6464;6466;6490;8160;8161;8162;8163;8164;8165;8166;8167;8196;8366;8371;8372;8376;8377;"
     "8460;8462;8463;8660;8662;8663;8667;8920;8922;8923;8927;8930;8932;12-294;12-295;12-296;"
     "12-297;Hidden Tab 3;Hidden Tab 5;Hidden Tab 8;Hidden Tab 10;Index Maker 3;"
     "Index Maker 5;Index Maker 8;Protect-N Tab 8;Ready Index 5;Ready Index 8;"
     "Ready Index 10;Ready Index 12;Ready Index 15;" + ";".join(READY) +
     ";Work Saver 5;Work Saver 8;Work Saver Inserts One Third Cut ;"
     "Work Saver Inserts One Fifth Cut "),
    ("TppAveryStdDotMatrixLabels",
     "4010;4011;4013;4143;4144;4145;4146;4160;4161;4162;4163;4166;4167;4168;4169;4240;4241;"
     "4249;4250;4251;4253;4254;4255;4256;4257;4258;4259;4266;4600;4601;4602;4603;4604;4605;"
     "4606;4607;4609;4610;4611;4612"),
    ("TppAveryA4A5LaserJetLabels",
     "L2160;L2162;L2163;L2186;L7159;L7160;L7161;L7162;L7163;L7164;L7165;L7166;L7167;L7168;"
     "L7169;L7170;L7171;L7172;L7173;L7263;L7410-5M_L - Index Maker Contents;"
     "L7410-5M_C - Index Maker Labels;L7410-6M_L - Index Maker Contents;"
     "L7410-6M_C - Index Maker Labels;L7410-10M_L - Index Maker Contents;"
     "L7410-10M_C - Index Maker Labels;L7410-12M_L - Index Maker Contents;"
     "L7410-12M_C - Index Maker Labels;L7411-5R - Ready Index ;L7411-6R - Ready Index ;"
     "L7411-10R - Ready Index ;L7411-12R - Ready Index ;L7417-5R - Ready Index ;"
     "L7417-6R - Ready Index ;L7413;L7414;L7415;L7417;L7418;L7419;L7421;L7551;L7552;L7553;"
     "L7560;L7562;L7563;L7565;L7651;L7655;L7656;L7664;L7665;L7666;L7667;L7671;L7674;L7680;"
     "L7690;L7701;L7702;J8159;J8160;J8161;J8162;J8163;J8164;J8165;J8166;J8167;J8168;J8169;"
     "J8171;J8360;J8362;J8363;J8365;J8367;J8368;J8560;J8562;J8563;J8565;J8651;J8655;J8657;"
     "J8666;J8671;J8674;J8766;L30063;L30065;L300DK;L300SL;L300VF;L300VS;J40063;J40065;"
     "J400DK;J400SL;J400VF;J400VS"),
    ("TppAveryUKDotMatrixLabels",
     "EAL04;FAB03;OML099;OML101;OML102;OML103;OML104;OML105;OML202;OML203"),
    ("TppAveryFranceDotMatrixLabels",
     "EXPE 120.74;Tab1 85.108;Tab1 89.23;Tab1 89.36;Tab1 102.36;Tab1 107.23;Tab1 107.36;"
     "Tab1 107.49;Tab1 125.74;Tab2 89.23;Tab2 89.36;Tab2 107.23"),
]

KEPT = [
    "Address,5160,2.63,1,8.5,11,0.5,0.25,0.19,0,0,0,1,3,0.19,2.94,5.69",
    "Address,2160 - Mini,2.63,1,4.5,5,0.5,0,0.81,0,0,0,1,0",
    "Address,4010,3.5,0.94,4.25,1,0,0,0.38,0,0,0.06,1,0",
    "Level Arch,L7702 ,1.54,7.56,11.6979,8.2708,0.35,0,0.5,0,0,0,1,7,0.5,2.04,3.58,5.12,6.66,"
    "8.2,9.74",
    "Tent Card,5309,10,2.5,11,8.5,1.63,3,0.5,0,1,0,1,1,0.5",
    "Video Face,J400VF ,3,1.83,8.2708,11.6979,0.6,4,2.64,0,0,1,1,0",
]


def products(table):
    names = [n for n in dict(TABLES)[table].split(";")]
    if table == "TppAveryA4A5LaserJetLabels":
        start = names.index(A4_BLANK_FROM)
        names = names[:start] + [n + " " for n in names[start:]]
    return names


def length(text):
    m = re.fullmatch(r"\s*([-+0-9.eE]+)\s*([a-z]*)\s*", text or "")
    if not m or m.group(2) not in INCH:
        raise ValueError("length %r" % text)
    return float(m.group(1)) * INCH[m.group(2)]


def load_templates(folder):
    """{(brand, part): element}, aliases mapped to the element they stand for."""
    found, aliases = {}, {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith("-templates.xml"):
            continue
        for t in ET.parse(os.path.join(folder, name)).getroot().iter("Template"):
            key = (t.get("brand"), t.get("part"))
            if t.get("equiv"):
                aliases[key] = (t.get("brand"), t.get("equiv"))
            else:
                found[key] = t
    for key, target in aliases.items():
        if target in found:
            found.setdefault(key, found[target])
    return found


def candidates(product):
    code = product.strip()
    names = [code]
    if " - " in code:
        names.append(code.split(" - ")[0].strip())
    m = re.fullmatch(r"(\d+)-([FS])", code)
    if m:
        names.append(m.group(1) + ("-Face" if m.group(2) == "F" else "-Spine"))
    twins = []
    for n in names:
        m = re.fullmatch(r"([JL])(\d)(\d{3})", n)
        if m and (m.group(1), m.group(2)) in (("J", "8"), ("L", "7")):
            twins.append(("L7" if m.group(1) == "J" else "J8") + m.group(3))
    return names + twins


def paper(t):
    size = t.get("size")
    if size in PAPERS:
        return PAPERS[size]
    if size == "Other" and t.get("width") and t.get("height"):
        return length(t.get("width")), length(t.get("height"))
    return None


def category(t):
    text = (t.get("_description") or t.get("description") or "Label").strip()
    text = re.sub(r"\s+[Ll]abels?$", "", text)
    return text.replace(",", " ") or "Label"


def down(v):
    """Four decimals, never more than v: rows and columns must still fit the sheet."""
    return math.floor(v * 10000 + 1e-6) / 10000


def number(v):
    text = "%.4f" % round(v, 4)
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def convert(product, t):
    """The entry line for one template, or None when it is not one grid on a known paper."""
    sheet = paper(t)
    shapes = [e for e in t if e.tag.startswith("Label-")]
    if not sheet or len(shapes) != 1:
        return None
    shape = shapes[0]
    layouts = shape.findall("Layout")
    if len(layouts) != 1:
        return None
    if shape.tag in ("Label-rectangle", "Label-ellipse"):
        w, h = length(shape.get("width")), length(shape.get("height"))
    elif shape.tag in ("Label-round", "Label-cd"):
        w = h = 2 * length(shape.get("radius"))
    else:
        return None
    lay = layouts[0]
    nx, ny = int(lay.get("nx")), int(lay.get("ny"))
    x0, y0 = length(lay.get("x0")), length(lay.get("y0"))
    dx, dy = length(lay.get("dx") or "0"), length(lay.get("dy") or "0")
    if ny > 1 and dy < h:
        h = dy
    if nx > 1 and dx < w:
        w = dx
    pw, ph = sheet
    w, h = down(w), down(h)
    offset = down(max(0.0, dy - h)) if ny > 1 else 0.0
    # The report starts a row only where the label and the offset below it both fit.
    bottom = ph - (y0 + (ny - 1) * dy + h + offset)
    if bottom < -1e-9:
        return None
    bottom = down(max(0.0, bottom))
    pieces = [category(t), product, w, h, pw, ph, y0, bottom, x0, 0, 1 if pw > ph else 0,
              offset, 1]
    if nx > 1:
        pieces += [nx] + [x0 + i * dx for i in range(nx)]
    else:
        pieces += [0]
    return ",".join(p if isinstance(p, str) else number(p) for p in pieces)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("templates")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "resources",
                                                  "labels", "label-tables.txt"))
    ap.add_argument("--missing")
    args = ap.parse_args()
    templates = load_templates(args.templates)
    kept = {line.split(",")[1]: line for line in KEPT}
    lines = ["# Label products by table: one entry a line (category, product, sizes in inches,",
             "# columns). Made by scripts/make-label-tables.py from published label sizes.",
             "# Products without a published size are not listed (see README.md)."]
    missing = []
    total = 0
    for table, _ in TABLES:
        lines += ["", "[%s]" % table]
        absent = []
        for product in products(table):
            entry = kept.get(product)
            for name in [] if entry else candidates(product):
                t = templates.get(("Avery", name)) or templates.get(("Zweckform", name))
                entry = convert(product, t) if t is not None else None
                if entry:
                    break
            if entry:
                lines.append(entry)
                total += 1
            else:
                absent.append(product)
        missing.append("%s: %s" % (table, "; ".join(absent)))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    if args.missing:
        with open(args.missing, "w", encoding="utf-8") as f:
            f.write("\n".join(missing) + "\n")
    print("%d entries written to %s" % (total, args.out), file=sys.stderr)


if __name__ == "__main__":
    main()
