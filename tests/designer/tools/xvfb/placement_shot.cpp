// Shows a toolbar button's drop-down panel on a real X server for a screenshot: the form is
// placed so that the button sits in a top, bottom, left or right dock, or 5 pixels above the
// screen's bottom edge. Prints where the button is and saves the panel's own picture; the
// calling script finds that picture in a screenshot of the whole screen.
// With "click" (a top dock) the program waits for a real click on the button instead. It
// ends once the script has its screenshots and leaves PANEL.png.done.
//     placement_shot top|bottom|left|right|flip|click PANEL.png

#include "designer/tools/docks.h"
#include "designer/tools/dropdownpanel.h"
#include "designer/tools/toolbar.h"
#include "designer/tools/toolsstartup.h"
#include "platform/ui/application.h"
#include "report/foundation/foundation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// A panel whose face cannot be mistaken for anything else on the screen.
class TPatternPanel : public TppDropDownPanel {
    RL_CLASS(TPatternPanel, TppDropDownPanel)
public:
    using TppDropDownPanel::TppDropDownPanel;
    void PaintAfter(QPaintDevice* device) override {
        QPainter p(device);
        for (int y = 0; y < Height(); y += 6)
            for (int x = 0; x < Width(); x += 6)
                p.fillRect(x, y, 6, 6, QColor((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
        p.fillRect(0, 0, Width(), 3, Qt::black);
    }
};
RL_DEFINE_CLASS(TPatternPanel) {}

// Runs the event loop until done() holds or ms have passed; it sleeps between events
// instead of spinning, which took a processor from the other tests.
template <class Done> void RunUntil(int ms, Done done) {
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= ms) loop.quit();
    });
    clock.start();
    poll.start(10);
    loop.exec();
}

void Spin(int ms) {
    RunUntil(ms, [] { return false; });
}

int Run(const char* kind, const char* panelPicture) {
    TOwned<TForm> form(NewObject<TForm>(nullptr));
    form->SetBorderStyle(bsNone);
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    auto* dock = NewObject<TppHorizontalDock>(form.get());
    dock->SetParentForm(form.get());
    TAlign align = alTop;
    if (!std::strcmp(kind, "bottom")) align = alBottom;
    if (!std::strcmp(kind, "left")) align = alLeft;
    if (!std::strcmp(kind, "right")) align = alRight;
    dock->SetAutoSize(align == alTop || align == alBottom);
    dock->SetAlign(align);
    if (align == alLeft || align == alRight) dock->SetWidth(60);
    auto* bar = NewObject<TppToolbar>(form.get());
    bar->ManualDock(dock);
    auto* panel = NewObject<TPatternPanel>(form.get());
    panel->SetBounds(0, 0, 60, 42);
    panel->Hide();
    auto* button = NewObject<TppToolbarButton>(form.get());
    ppAddControlToToolbar(bar, button);
    button->SetDropDownPanel(panel);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    form->SetLeft(!std::strcmp(kind, "right") ? screen.width() - 330 : 200);
    form->SetTop(!std::strcmp(kind, "bottom") ? screen.height() - 260 : 150);
    form->Show();
    Spin(300);
    if (!std::strcmp(kind, "flip")) {
        // The button's bottom edge 5 pixels above the screen's.
        const QPoint at = button->Widget()->mapToGlobal(QPoint(0, 0));
        form->SetTop(form->Top() + screen.height() - 5 - (at.y() + button->Height()));
        Spin(300);
    }
    const QPoint at = button->Widget()->mapToGlobal(QPoint(0, 0));
    std::printf("SCREEN %d %d\n", screen.width(), screen.height());
    std::printf("BUTTON %d %d %d %d\n", at.x(), at.y(), button->Width(), button->Height());
    std::printf("PANEL %d %d\n", panel->Width(), panel->Height());
    if (!std::strcmp(kind, "click")) {
        std::printf("CLICK\n");
        std::fflush(stdout);
        RunUntil(10000, [panel] { return panel->Visible(); });
        if (!panel->Visible()) {
            std::printf("NO PANEL\n");
            return 1;
        }
    } else {
        button->SetDroppedDown(true);
    }
    Spin(500);
    panel->Widget()->grab().save(QString::fromLocal8Bit(panelPicture));
    std::printf("READY\n");
    std::fflush(stdout);
    const QString done = QString::fromLocal8Bit(panelPicture) + ".done";
    RunUntil(30000, [&done] { return QFile::exists(done); });
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s top|bottom|left|right|flip|click PANEL.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    ppFoundationStartup();
    ppDesignerToolsStartup();
    const int result = Run(argv[1], argv[2]);
    FreeApplication();
    ppDesignerToolsShutdown();
    ppFoundationShutdown();
    return result;
}
