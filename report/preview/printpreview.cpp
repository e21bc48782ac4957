/*
 * Builds the print preview window from a status bar and a preview controller, and governs when the
 * window may go away. Window-wide shortcuts and the controller's close event lead into the
 * controller and into Close(). DoClose then decides between a modal close, an immediate free and a
 * wait: while a report is running the window only hides, and a timer calls Close() again once the
 * run has ended. preview_ can become null when the controller is freed first, so the methods test
 * it before use.
 */
#include "report/preview/printpreview.h"

#include "platform/ui/extctrls.h"
#include "platform/ui/statusbar.h"
#include "report/foundation/language.h"
#include "report/foundation/printersetup.h"
#include "report/model/producer/producer.h"
#include "report/preview/custompreview.h"
#include "report/preview/preview.h"
#include "report/preview/previewicons.h"
#include "report/preview/previewplugin.h"
#include "report/preview/viewer.h"

#include "platform/ui/application.h"
#include "platform/ui/inputtypes.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

RL_DEFINE_CLASS(TppPrintPreview) {}

namespace {

constexpr int kPrintPreview = 23;
// How often a close that waits checks whether the generation has returned.
constexpr int kCloseRetryMs = 10;

// The keys the window takes from whichever of its controls has the focus: Escape and the
// page keys with Ctrl. The plain scrolling keys stay with the control (the outline moves
// through its nodes with them).
constexpr struct {
    // Each row pairs the key Qt listens for with the virtual key code that the controller's
    // KeyDown expects.
    Qt::Key Key;
    int VirtualKey;
    bool Ctrl;
} kWindowKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE, false}, {Qt::Key_PageUp, VK_PRIOR, true},
    {Qt::Key_PageDown, VK_NEXT, true},  {Qt::Key_End, VK_END, true},
    {Qt::Key_Home, VK_HOME, true},
};

} // namespace

TppPrintPreview::TppPrintPreview(TComponent* owner) : TppForm(owner) {
    SetLeft(208);
    SetTop(131);
    SetClientWidth(547);
    SetClientHeight(323);
    SetCaption(QStringLiteral("Print Preview"));
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);

    statusBar_ = NewObject<TStatusBar>(this);
    statusBar_->SetSimplePanel(false);
    statusBar_->SetParentForm(this);
    statusBar_->SetAlign(alBottom);
    statusBar_->Panels().Add().Width = 275;

    host_ = NewObject<TPanel>(this);
    host_->SetBevelOuter(bvNone);
    host_->SetParentForm(this);
    host_->SetAlign(alClient);

    // The host panel owns the controller, not the window itself, so the free notification below is
    // what tells the window when it goes.
    preview_ = TppPreviewPlugIn::CreatePreview(host_);
    preview_->FreeNotification(this);
    preview_->SetStatusBar(statusBar_);
    preview_->CloseEvent = TNotifyEvent(this, &TppPrintPreview::PreviewClosed);
    // Pixmaps and shortcuts need a running Qt application; without one the window is still built,
    // but has neither icon nor keys.
    if (QCoreApplication::instance()) {
        Widget()->setWindowIcon(
            QIcon(QPixmap::fromImage(TppPreviewIcon::CreateGlyphHandle<TppPrinterIcon>())));
        InstallWindowKeys();
    }
}

void TppPrintPreview::InstallWindowKeys() {
    QWidget* window = Widget();
    for (const auto& k : kWindowKeys) {
        // The Ctrl+PageDown row, for example, becomes a shortcut that calls WindowKeyDown(VK_NEXT,
        // {ssCtrl}), while the Escape row passes an empty shift state. The window is the parent,
        // so the shortcuts go with it.
        auto* shortcut = new QShortcut(
            QKeySequence(k.Ctrl ? QKeyCombination(Qt::ControlModifier, k.Key) : k.Key), window);
        shortcut->setContext(Qt::WindowShortcut);
        const int vk = k.VirtualKey;
        const TShiftState shift = k.Ctrl ? TShiftState{ssCtrl} : TShiftState{};
        QObject::connect(shortcut, &QShortcut::activated, window,
                         [this, vk, shift] { WindowKeyDown(vk, shift); });
    }
}

void TppPrintPreview::WindowKeyDown(int key, TShiftState shift) {
    RunGuarded(this, [&] {
        if (preview_) preview_->KeyDown(key, shift);
    });
}

TppPrintPreview::~TppPrintPreview() = default;

void TppPrintPreview::BeforeDestruction() {
    *alive_ = false;
    if (preview_) {
        // The notification is withdrawn first, then the controller finishes while the window's
        // members are still intact.
        preview_->RemoveFreeNotification(this);
        preview_->AfterPreview();
    }
    inherited::BeforeDestruction();
}

void TppPrintPreview::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    // Clearing the pointer is what makes the null tests in the other methods work.
    if (component == preview_) preview_ = nullptr;
    if (component == statusBar_) statusBar_ = nullptr;
}

TComponent* TppPrintPreview::GetViewer() const {
    return preview_ ? preview_->Viewer() : nullptr;
}

void TppPrintPreview::InitPreview() {
    if (!preview_) return;
    // When the report is not a TppProducer, the viewer's report is left as it was and
    // BeforePreview still runs.
    if (auto* report = dynamic_cast<TppProducer*>(Report())) preview_->Viewer()->SetReport(report);
    preview_->BeforePreview();
}

void TppPrintPreview::LanguageChanged() {
    SetCaption(ppGetLanguageText(kPrintPreview));
    if (preview_) preview_->LanguageChanged();
}

void TppPrintPreview::DoActivate() {
    // With DocumentNameCaption set, each activation replaces the caption that LanguageChanged gave
    // with the document name.
    if (DocumentNameCaption)
        if (auto* report = dynamic_cast<TppProducer*>(Report()))
            SetCaption(report->PrinterSetup()->DocumentName());
    inherited::DoActivate();
}

void TppPrintPreview::DoShow() {
    inherited::DoShow();
    // The hidden edit belongs to TppPreview; a controller of another registered class is shown
    // without this focus step.
    if (auto* preview = dynamic_cast<TppPreview*>(preview_)) preview->FocusHiddenEdit();
}

void TppPrintPreview::PreviewClosed(TObject*) {
    Close();
}

void TppPrintPreview::DoClose(TCloseAction& action) {
    if (Modal()) {
        // A modal close only cancels the report and leaves the action as it came in to the
        // inherited method; the wait below is for windows that are not modal.
        if (preview_) preview_->Cancel();
        inherited::DoClose(action);
        return;
    }
    // Freeing now would pull the viewer and its device from under the generation that
    // delivered the close: stop it, hide, and close for real once it has returned.
    if (preview_ && preview_->Running()) {
        preview_->Cancel();
        Hide();
        // With caNone the form survives this close. closePending_ keeps a second close during the
        // wait from starting another chain of timers.
        action = caNone;
        if (!closePending_) {
            closePending_ = true;
            RetryClose();
        }
        return;
    }
    closePending_ = false;
    action = caFree;
    inherited::DoClose(action);
}

void TppPrintPreview::RetryClose() {
    // The timer hangs on the application object, so its callback can fire after the window is
    // gone. The weak pointer then fails to lock, and a window that is just being destroyed is
    // recognised by the false that BeforeDestruction stored.
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(kCloseRetryMs, QCoreApplication::instance(), [this, alive] {
        const auto a = alive.lock();
        if (!a || !*a || !closePending_) return;
        // Each round waits another 10 ms while the report runs. Once it has stopped, Close()
        // enters DoClose again, which now gets past the Running() test and sets caFree.
        if (preview_ && preview_->Running())
            RetryClose();
        else
            Close();
    });
}
