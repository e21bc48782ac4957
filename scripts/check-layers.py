#!/usr/bin/env python3
"""Checks the layering of the source tree by its #include lines.

    scripts/check-layers.py [--root DIR]

The layers and their order come from RL_LAYERS in DIR/CMakeLists.txt; a layer folder
that does not exist yet simply has no files. Each .h and .cpp file of a layer (feature
subfolders included, except a subfolder that is a layer of its own, such as
report/templates/dialogs) may include project headers of its own layer and of the layers
before it only. The layers in RL_WIDGET_FREE_LAYERS may include no Qt Widgets header, no
QPixmap and no project header that brings widgets along: one that names QWidget or
QPixmap, or includes a Qt Widgets header or another such header; nor any header of a layer
that lies among them in the order without being widget-free itself (report/ui), even one
that brings no widget yet. Prints one line per breach ("file:line: ...") and exits with 1
when there is any.
"""

import argparse
import glob
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
WIDGET_WORD = re.compile(r"\b(QWidget|QPixmap)\b")
# Headers of Qt Gui that stand for widgets here.
GUI_WIDGET_HEADERS = {"QPixmap", "qpixmap.h", "QtGui/QPixmap", "QtGui/qpixmap.h"}


def cmake_list(text, name):
    match = re.search(r"set\(\s*" + name + r"\b(.*?)\)", text, re.S)
    if not match:
        return []
    body = re.sub(r"#[^\n]*", "", match.group(1))
    return body.split()


def qt_widgets_headers():
    """The header names that Qt Widgets installs, with and without the module prefix."""
    dirs = [os.environ.get("QT_WIDGETS_INCLUDE_DIR", "")]
    dirs += glob.glob("/usr/include/*/qt6/QtWidgets") + glob.glob("/usr/include/qt6/QtWidgets")
    for folder in dirs:
        if folder and os.path.isdir(folder):
            names = set(os.listdir(folder))
            return names | {"QtWidgets/" + n for n in names} | {"QtWidgets"}
    # Without the headers at hand, the module's own spellings and the common classes.
    common = {"QApplication", "QWidget", "QDialog", "QMainWindow", "QLabel", "QLineEdit",
              "QPushButton", "QComboBox", "QCheckBox", "QAbstractSpinBox", "QSpinBox",
              "QMessageBox", "QFontDialog", "QLayout", "QBoxLayout", "QFormLayout",
              "QScrollArea", "QStyle"}
    return common | {"QtWidgets"}


def is_qt_widgets(name, widgets):
    return name in widgets or name.startswith("QtWidgets/") or name in GUI_WIDGET_HEADERS


def source_files(root, layer, layers):
    """The layer's files; a subfolder that is a layer of its own is left to that layer."""
    found = []
    nested = {os.path.join(root, l) for l in layers if l.startswith(layer + "/")}
    for folder, subfolders, files in os.walk(os.path.join(root, layer)):
        subfolders[:] = [d for d in subfolders if os.path.join(folder, d) not in nested]
        for f in files:
            if f.endswith((".h", ".cpp")):
                found.append(os.path.relpath(os.path.join(folder, f), root))
    return sorted(found)


def includes(root, path):
    result = []
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                result.append((number, m.group(1) == '"', m.group(2)))
    return result


def layer_of(path, layers):
    best = None
    for layer in layers:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def widget_headers(root, files, widgets):
    """Project headers that bring widgets along, found to a fixed point."""
    direct = set()
    edges = {}
    for path in files:
        if not path.endswith(".h"):
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            code = re.sub(r"//[^\n]*", "", f.read())
        if WIDGET_WORD.search(code):
            direct.add(path)
        edges[path] = []
        for _, quoted, name in includes(root, path):
            if quoted:
                edges[path].append(name)
            elif is_qt_widgets(name, widgets):
                direct.add(path)
    marked = set(direct)
    changed = True
    while changed:
        changed = False
        for path, targets in edges.items():
            if path not in marked and any(t in marked for t in targets):
                marked.add(path)
                changed = True
    return marked


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
        cmake = f.read()
    layers = cmake_list(cmake, "RL_LAYERS")
    widget_free = set(cmake_list(cmake, "RL_WIDGET_FREE_LAYERS"))
    if not layers:
        print("check-layers: no RL_LAYERS in CMakeLists.txt", file=sys.stderr)
        return 1
    rank = {layer: i for i, layer in enumerate(layers)}
    first_free = min((rank[l] for l in widget_free if l in rank), default=len(layers))
    # Widget layers placed among the widget-free ones, such as report/ui.
    widget_between = {l for l in layers if rank[l] > first_free and l not in widget_free}
    files = {layer: source_files(root, layer, layers) for layer in layers}
    every_file = [p for layer in layers for p in files[layer]]
    widgets = qt_widgets_headers()
    widget_project = widget_headers(root, every_file, widgets)

    breaches = []
    for layer in layers:
        for path in files[layer]:
            if layer in widget_free:
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        word = WIDGET_WORD.search(line.split("//")[0])
                        if word and not INCLUDE.match(line):
                            breaches.append((path, number, "%s names %s" %
                                             (layer, word.group(1))))
            for number, quoted, name in includes(root, path):
                message = None
                if quoted:
                    target = layer_of(name, layers)
                    if target is None:
                        message = "%s is no header of a layer" % name
                    elif rank[target] > rank[layer]:
                        message = "%s includes %s, a layer above it" % (layer, name)
                    elif layer in widget_free and target in widget_between:
                        message = "%s includes %s of the widget layer %s" % (layer, name, target)
                    elif layer in widget_free and name in widget_project:
                        message = "%s includes %s, which brings widgets along" % (layer, name)
                elif layer in widget_free and is_qt_widgets(name, widgets):
                    message = "%s includes the widget header <%s>" % (layer, name)
                if message:
                    breaches.append((path, number, message))
    for path, number, message in sorted(breaches):
        print("%s:%d: %s" % (path, number, message))
    if breaches:
        print("check-layers: %d include(s) break the layering" % len(breaches), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
