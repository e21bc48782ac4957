// Puts a clipboard on the X server as another program would: one MIME type with the bytes
// of a file, and a text beside it. It keeps the clipboard until it is ended (X keeps no
// copy once its owner is gone).
//
//     set-clipboard MIME FILE TEXT

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: set-clipboard MIME FILE TEXT\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    auto* data = new QMimeData;
    data->setData(QString::fromLocal8Bit(argv[1]), file.readAll());
    data->setText(QString::fromLocal8Bit(argv[3]));
    QGuiApplication::clipboard()->setMimeData(data);
    QTimer::singleShot(0, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
