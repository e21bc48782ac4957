/*
 * Gives the designer's tool windows their default look, their saved floating place and their
 * reactions to showing, hiding and dragging. A watcher on the Qt widget reports show and hide
 * events, which reach OnVisibleChanged while the window floats. A drag object of their own hands
 * the focus back to the owner form once a drag is dropped or cancelled. During destruction a flag
 * and the removal of the watcher keep late events from reaching handlers.
 */
#include "designer/tools/toolwindow.h"

#include "platform/core/componentref.h"
#include "platform/graphics/graphics.h"
#include "platform/ui/docking.h"
#include "report/foundation/inistorage.h"
#include "report/ui/formplacement.h"

#include <QEvent>
#include <QWidget>

RL_DEFINE_CLASS(TppCustomToolWindow) {}
RL_DEFINE_CLASS(TppToolWindow) {}
RL_DEFINE_CLASS(TppToolPaletteWindow) {}

// Tells the window after its Qt window was shown or hidden, when Visible is already new.
class TppToolWindowWatcher : public QObject {
public:
    TppToolWindowWatcher(TppCustomToolWindow* window, QObject* parent)
        : QObject(parent), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            window_->RunHandler([this] { window_->WindowVisibilityChanged(); });
        // The event is passed on, not consumed, so the widget still handles its own showing and
        // hiding.
        return QObject::eventFilter(watched, event);
    }

private:
    TppCustomToolWindow* window_;
};

// A drag of a tool window; the window may go while the drag runs.
class TppToolWindowDrag : public TDragDockObject {
public:
    TppToolWindowDrag(TppCustomToolWindow* window, TPoint grab)
        : TDragDockObject(window, grab), window_(window) {}
    void Drop() override {
        // The base class finishes the docking first. Handlers run by it may free the window, so
        // the guarded reference is tested afterwards.
        TDragDockObject::Drop();
        if (window_) window_->DragEnded();
    }
    void Cancel() override {
        TDragDockObject::Cancel();
        if (window_) window_->DragEnded();
    }

private:
    TComponentRef<TppCustomToolWindow> window_;
};

TppCustomToolWindow::TppCustomToolWindow(TComponent* owner) : TForm(owner) {
    SetLeft(191);
    SetTop(114);
    SetWidth(173);
    SetHeight(281);
    SetBorderStyle(bsSizeToolWin);
    SetColor(clBtnFace);
    SetDragKind(dkDock);
    SetFormStyle(fsStayOnTop);
    Font()->SetName(QStringLiteral("MS Sans Serif"));
    Font()->SetHeight(-11);
}

TppCustomToolWindow::~TppCustomToolWindow() = default;

void TppCustomToolWindow::BeforeDestruction() {
    destroying_ = true;
    // The Qt window outlives this object by a little and still reports its hiding.
    delete watcher_.data();
    inherited::BeforeDestruction();
}

void TppCustomToolWindow::WindowCreated() {
    inherited::WindowCreated();
    // The widget owns the watcher, so a widget made anew gets a new watcher and the old one goes
    // with its widget. The QPointer then turns null, which makes the delete in BeforeDestruction
    // harmless.
    watcher_ = new TppToolWindowWatcher(this, Widget());
    Widget()->installEventFilter(watcher_);
}

void TppCustomToolWindow::WindowVisibilityChanged() {
    // A docked window is shown and hidden along with its site, which is not reported as a change
    // of its own.
    if (destroying_ || !Floating()) return;
    VisibleChanged();
}

TDragDockObject* TppCustomToolWindow::CreateDockObject(const TPoint& grab) {
    return new TppToolWindowDrag(this, grab);
}

void TppCustomToolWindow::DragEnded() {
    if (destroying_) return;
    // A hidden owner form, or an owner that is not a form, is not activated.
    if (auto* form = dynamic_cast<TForm*>(Owner()); form && form->Visible()) form->Activate();
}

void TppCustomToolWindow::DoHelpRequest(QString& helpFile, bool& callHelp, QString& keyphrase) {
    if (OnHelpRequest) OnHelpRequest(this, helpFile, callHelp, keyphrase);
}

void TppCustomToolWindow::VisibleChanged() {
    if (OnVisibleChanged) OnVisibleChanged(this);
}

namespace {
const TppPlaceKeys kUndockedKeys{QStringLiteral("Left"), QStringLiteral("Top"),
                                 QStringLiteral("UnDockWidth"), QStringLiteral("UnDockHeight")};
} // namespace

void TppCustomToolWindow::LoadSettings(TppIniStorage* storage) {
    if (!storage) return;
    // The present bounds serve as defaults, so a window without stored values keeps its place.
    // Sizes are the undocked ones, because the present size may be that of the dock.
    const QRect place = ppReadPlace(storage, Name(), kUndockedKeys,
                                    QRect(Left(), Top(), UndockWidth(), UndockHeight()), LeastSize)
                            .Bounds;
    SetTop(place.y());
    SetLeft(place.x());
    SetUndockWidth(place.width());
    SetUndockHeight(place.height());
}

void TppCustomToolWindow::SaveSettings(TppIniStorage* storage) {
    if (!storage) return;
    ppWritePlace(storage, Name(), kUndockedKeys,
                 QRect(Left(), Top(), UndockWidth(), UndockHeight()));
}

TppToolWindow::TppToolWindow(TComponent* owner) : TppCustomToolWindow(owner) {}

TppToolWindow::~TppToolWindow() = default;

void TppToolWindow::DockHostChanged() {
    // The frame is switched before the inherited call, which runs ParentChanged, so an override
    // there already finds the new border.
    SetBorderStyle(Floating() ? bsSizeToolWin : bsNone);
    inherited::DockHostChanged();
}

TppToolPaletteWindow::TppToolPaletteWindow(TComponent* owner) : TppCustomToolWindow(owner) {}

TppToolPaletteWindow::~TppToolPaletteWindow() = default;
