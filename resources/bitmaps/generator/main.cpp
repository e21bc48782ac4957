// Draws the named bitmaps into a folder: NAME.png at 100 %, NAME@2x.png at 200 %, and
// bitmaps.qrc listing them for the resource compiler.
//     bitmap-generator OUTPUT-FOLDER

#include "resources/bitmaps/generator/icons.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <cstdio>

namespace {

QImage Draw(const Icon& icon, int scale) {
    Art art(icon.width, icon.height, scale);
    icon.draw(art);
    if (icon.maskOf.isEmpty()) return art.Image();
    // The mask: black where the picture is drawn, white where it is not.
    QImage mask(art.Image().size(), QImage::Format_RGB32);
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            mask.setPixel(x, y, qAlpha(art.Image().pixel(x, y)) > 0 ? 0xff000000u : 0xffffffffu);
    return mask;
}

// Writes the file only when its bytes change, so an unchanged picture keeps its time.
bool Write(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bitmap-generator OUTPUT-FOLDER\n");
        return 2;
    }
    // Fonts need the application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    Icons icons;
    AddToolbarIcons(icons);
    AddPaletteIcons(icons);
    AddComponentIcons(icons);
    AddTreeIcons(icons);

    QSet<QString> names;
    QByteArray qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/bitmaps\">\n";
    for (const Icon& icon : icons) {
        if (names.contains(icon.name)) {
            std::fprintf(stderr, "%s is drawn twice\n", qPrintable(icon.name));
            return 1;
        }
        names.insert(icon.name);
        for (int scale : {1, 2}) {
            const QString file = icon.name + (scale == 1 ? QString() : QStringLiteral("@2x")) +
                                 QStringLiteral(".png");
            if (!Write(out.filePath(file), Png(Draw(icon, scale)))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(file)));
                return 1;
            }
            qrc += "  <file>" + file.toUtf8() + "</file>\n";
        }
    }
    qrc += "</qresource>\n</RCC>\n";
    if (!Write(out.filePath(QStringLiteral("bitmaps.qrc")), qrc)) return 1;
    std::printf("%d named bitmaps\n", static_cast<int>(icons.size()));
    return 0;
}
