// Drag and drop through the window system's events: a drag of this program reaches the
// control whose widget lies under the mouse, in that control's own points; another
// program's drag (files) goes to the nearest widget above that takes drops.

#include "platform/ui/extctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/listview.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QTreeWidget>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What the program's own drags carry.
const char* const kOwnDrag = "application/x-receipt-layout-drag";

struct DragDrop : ::testing::Test {
    void TearDown() override {
        ppSetDragDropRunner(before);
        form->Free();
    }
    template <class T> T* Place(TControlRect r) {
        T* control = NewObject<T>(form);
        control->SetParentForm(form);
        control->SetBoundsRect(r);
        return control;
    }
    // Sends the window system's event of the type to the widget at the point; answers
    // whether it was accepted.
    static bool Send(QWidget* widget, QEvent::Type type, QPoint at, const QMimeData* data) {
        std::unique_ptr<QDropEvent> event;
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        if (type == QEvent::DragEnter)
            event = std::make_unique<QDragEnterEvent>(at, actions, data, Qt::LeftButton,
                                                      Qt::NoModifier);
        else if (type == QEvent::DragMove)
            event =
                std::make_unique<QDragMoveEvent>(at, actions, data, Qt::LeftButton, Qt::NoModifier);
        else
            event = std::make_unique<QDropEvent>(QPointF(at), actions, data, Qt::LeftButton,
                                                 Qt::NoModifier);
        event->ignore();
        QCoreApplication::sendEvent(widget, event.get());
        return event->isAccepted();
    }

    TForm* form = NewObject<TForm>(nullptr);
    TDragDropRunner before;
};

// A panel, a plain windowed control and a list with its header: each is asked about the drag
// over it with its own points (the list's counted from its corner, above its header, as its
// mouse is), refuses the drop where its handler says, and takes it where it accepts.
TEST_F(DragDrop, AnOwnDragReachesTheControlUnderTheMouseInItsOwnPoints) {
    auto* source = Place<TWinControl>({0, 0, 40, 40});
    auto* panel = Place<TPanel>({50, 0, 250, 100});
    auto* plain = Place<TWinControl>({50, 110, 250, 210});
    auto* list = Place<TListView>({50, 220, 250, 420});
    list->SetViewStyle(vsReport);
    list->AddColumn()->SetCaption(QStringLiteral("Name"));
    list->Items()->Add()->SetCaption(QStringLiteral("City"));
    form->Show();
    auto* rows = static_cast<QTreeWidget*>(list->Widget());
    const int header = rows->header()->height();
    ASSERT_GT(header, 0);

    struct Seen {
        std::vector<QPoint> over;
        std::vector<TDragState> states;
        QPoint dropped{-1, -1};
        TObject* source = nullptr;
    };
    const struct {
        TWinControl* target;
        QWidget* widget; // what the window system sends to
        QPoint offset;   // from the widget's points to the control's
    } cases[] = {{panel, panel->Widget(), {}},
                 {plain, plain->Widget(), {}},
                 {list, rows->viewport(), rows->viewport()->mapTo(rows, QPoint())}};
    ASSERT_GE(cases[2].offset.y(), header) << "below the header";
    for (const auto& row : cases) {
        Seen seen;
        row.target->OnDragOver = TDragOverEvent::FromFunction(
            [&](TObject*, TObject* from, int x, int y, TDragState state, bool& accept) {
                seen.over.push_back(QPoint(x, y));
                seen.states.push_back(state);
                seen.source = from;
                accept = x >= 10; // refused near its left edge
            });
        row.target->OnDragDrop = TDragDropEvent::FromFunction(
            [&](TObject*, TObject*, int x, int y) { seen.dropped = QPoint(x, y); });
        std::vector<bool> accepted;
        before = ppSetDragDropRunner([&](TControl*) -> TControl* {
            QMimeData data;
            data.setData(QLatin1String(kOwnDrag), QByteArray());
            // The window system follows an entry with a move to the same point.
            for (auto [type, at] : {std::pair{QEvent::DragEnter, QPoint(2, 8)},
                                    std::pair{QEvent::DragMove, QPoint(2, 8)},
                                    std::pair{QEvent::DragMove, QPoint(20, 8)},
                                    std::pair{QEvent::Drop, QPoint(30, 9)}})
                accepted.push_back(Send(row.widget, type, at, &data));
            return nullptr;
        });
        source->BeginDrag(true);
        ppSetDragDropRunner(before);
        const QString name = row.target->ClassName();
        // The entry is taken where the drop is refused, so that the moves come on.
        EXPECT_EQ(accepted, (std::vector<bool>{true, false, true, true})) << name.toStdString();
        EXPECT_EQ(seen.over,
                  (std::vector<QPoint>{QPoint(2, 8) + row.offset, QPoint(2, 8) + row.offset,
                                       QPoint(20, 8) + row.offset}))
            << name.toStdString();
        EXPECT_EQ(seen.states, (std::vector<TDragState>{dsDragEnter, dsDragMove, dsDragMove}));
        EXPECT_EQ(seen.dropped, QPoint(30, 9) + row.offset) << name.toStdString();
        EXPECT_EQ(seen.source, source);
        row.target->OnDragOver = {};
        row.target->OnDragDrop = {};
    }
    // Without a handler a control refuses the drop everywhere.
    before = ppSetDragDropRunner([&](TControl*) -> TControl* {
        QMimeData data;
        data.setData(QLatin1String(kOwnDrag), QByteArray());
        Send(panel->Widget(), QEvent::DragEnter, QPoint(20, 8), &data);
        EXPECT_FALSE(Send(panel->Widget(), QEvent::DragMove, QPoint(20, 8), &data));
        return nullptr;
    });
    source->BeginDrag(true);
}

// A file dragged from another program over a panel reaches the form that takes files, at
// the form's point; the panel's own drop handler never hears of it.
TEST_F(DragDrop, AnotherProgramsDragOverAControlGoesToTheWindowThatTakesIt) {
    auto* panel = Place<TPanel>({20, 30, 220, 130});
    bool panelAsked = false;
    panel->OnDragOver =
        TDragOverEvent::FromFunction([&](TObject*, TObject*, int, int, TDragState, bool& accept) {
            panelAsked = true;
            accept = true;
        });
    form->Show();
    struct Taker : QObject {
        std::vector<QPoint> points;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::DragEnter && event->type() != QEvent::Drop) return false;
            auto* drop = static_cast<QDropEvent*>(event);
            points.push_back(drop->position().toPoint());
            drop->acceptProposedAction();
            return true;
        }
    } taker;
    QWidget* window = form->Widget();
    window->setAcceptDrops(true);
    window->installEventFilter(&taker);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/dropped.rtf"))});
    EXPECT_TRUE(Send(panel->Widget(), QEvent::DragEnter, QPoint(5, 6), &files));
    EXPECT_TRUE(Send(panel->Widget(), QEvent::Drop, QPoint(7, 8), &files));
    const QPoint corner = panel->Widget()->mapTo(window, QPoint());
    EXPECT_EQ(taker.points, (std::vector<QPoint>{corner + QPoint(5, 6), corner + QPoint(7, 8)}));
    EXPECT_FALSE(panelAsked);
    window->removeEventFilter(&taker);
    // With nothing above that takes drops, it is refused.
    window->setAcceptDrops(false);
    EXPECT_FALSE(Send(panel->Widget(), QEvent::DragEnter, QPoint(5, 6), &files));
}

} // namespace
