#include "report/foundation/printer.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "platform/printing/spooler.h"
#include "platform/ui/application.h"
#include "report/foundation/errors.h"
#include "report/foundation/language.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printerproperties.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/units.h"

#include <QImage>
#include <QScopeGuard>
#include <QScopedValueRollback>

namespace {

const QString kScreenPrinterName = QStringLiteral("Screen");
const QString kDefaultPrinterName = QStringLiteral("Default");

// The screen measures but never prints.
class TScreenContext : public TDeviceContext {
public:
    TScreenContext() : TDeviceContext(kScreenPrinterName, true) {}
    TDeviceMetrics Metrics() const override {
        TDeviceMetrics m;
        m.LogPixelsX = ScreenPixelsPerInch();
        m.LogPixelsY = ScreenPixelsPerInch();
        // A page of 8.5 by 11 inches with no margins: at 96 pixels per inch, 96 * 17 / 2 = 816 by
        // 1056. Multiplying before dividing keeps the half inch in integer arithmetic.
        m.PhysicalWidth = m.HorzRes = m.LogPixelsX * 17 / 2;
        m.PhysicalHeight = m.VertRes = m.LogPixelsY * 11;
        return m;
    }

protected:
    void DoResetDC(const TDeviceMode&) override {}
    void DoStartDoc(const QString&) override {}
    void DoStartPage(bool) override {}
    void DoEndPage() override {}
    void DoEndDoc() override {}
    void DoAbortDoc() override {}
    QPainter* DoPainter() const override { return nullptr; }
};

// Turns a setup's events off for the scope.
class TEventsOff {
public:
    // The earlier state is saved rather than assumed to be on, so nested scopes do not switch
    // events back on too early.
    explicit TEventsOff(TppPrinterSetup* setup) : setup_(setup), was_(setup->EventsEnabled()) {
        setup_->SetEventsEnabled(false);
    }
    ~TEventsOff() { setup_->SetEventsEnabled(was_); }
    TEventsOff(const TEventsOff&) = delete;
    TEventsOff& operator=(const TEventsOff&) = delete;

private:
    TppPrinterSetup* setup_;
    bool was_;
};

} // namespace

// TppPrinterCanvas

TppPrinterCanvas::TppPrinterCanvas(TppCustomPrinter* printer)
    : printer_(printer), image_(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32)) {
    // The one-pixel image gives the canvas something to measure text on while no page is open.
    SetDevice(image_.get());
}

TppPrinterCanvas::~TppPrinterCanvas() {
    ReleaseHandle();
}

void TppPrinterCanvas::Changing() {
    inherited::Changing();
    UpdateFont();
}

void TppPrinterCanvas::FontChanged() {
    UpdateFont();
}

// Brings the canvas and its font in line with the printer. It runs again whenever the context, its
// metrics or the font changes.
void TppPrinterCanvas::UpdateFont() {
    // The rules change the font themselves.
    if (updating_) return;
    // Setting the resolution, size or colour below can come back here through FontChanged or
    // Changing; the flag ends that recursion.
    QScopedValueRollback guard(updating_, true);
    int x = 0;
    int y = 0;
    printer_->GetPixelsPerInch(x, y);
    if (PixelsPerInchX() != x || PixelsPerInchY() != y) SetPixelsPerInch(x, y);
    TFont* font = Font();
    if (font->PixelsPerInch() != y) {
        // The size is read before the resolution changes and written back afterwards, so the text
        // keeps its point size at the new resolution.
        int size = font->Size();
        font->SetPixelsPerInch(y);
        font->SetSize(size);
    }
    // Without colour, every font colour other than black and white turns black, while white text
    // stays white.
    if (!printer_->GetIsColor() && font->Color() != 0 && font->Color() != 0xFFFFFF)
        font->SetColor(0);
}

RL_DEFINE_CLASS(TppPrinterCanvas) {}

// TppCustomPrinter

TppCustomPrinter::TppCustomPrinter() : printerName_(kDefaultPrinterName) {}

TppCustomPrinter::~TppCustomPrinter() {
    TCriticalSectionLock guard(lock_);
    // A document still printing is dropped with its context.
    dc_.reset();
    devMode_.reset();
    if (canvas_) canvas_->Free();
}

void TppCustomPrinter::Fail(int text, const QString& reason) {
    throw EPrintError(ppFormatLanguageText(text, {printerName_, reason}));
}

bool TppCustomPrinter::Printing() const {
    TCriticalSectionLock guard(lock_);
    return printing_;
}

bool TppCustomPrinter::PageStarted() const {
    TCriticalSectionLock guard(lock_);
    return pageStarted_;
}

QString TppCustomPrinter::DocumentName() const {
    TCriticalSectionLock guard(lock_);
    return documentName_;
}

void TppCustomPrinter::SetDocumentName(const QString& value) {
    TCriticalSectionLock guard(lock_);
    documentName_ = value;
}

int TppCustomPrinter::DriverDefaultSource() const {
    TCriticalSectionLock guard(lock_);
    return driverDefaultSource_;
}

QString TppCustomPrinter::GetPrinterName() {
    TCriticalSectionLock guard(lock_);
    // The stored name may be the placeholder "Default"; callers get the name of the actual default
    // printer instead.
    if (printerName_ == kDefaultPrinterName) return ppGetPrinterList()->DefaultPrinterName();
    return printerName_;
}

TppPrinterInfo* TppCustomPrinter::GetPrinterInfo() {
    TCriticalSectionLock guard(lock_);
    return ppGetPrinterList()->FindPrinterInfo(printerName_);
}

TppPrinterCapabilities* TppCustomPrinter::GetCapabilities() {
    TCriticalSectionLock guard(lock_);
    TppPrinterInfo* info = GetPrinterInfo();
    return info ? info->GetCapabilities() : nullptr;
}

// The canvas lets go of the page painter before the context that supplies it is destroyed. The
// device mode survives, so the next GetDC builds a context with the same settings.
void TppCustomPrinter::ReleaseDC() {
    if (canvas_) canvas_->SetPainter(nullptr, ppiX_, ppiY_);
    dc_.reset();
    if (canvas_) canvas_->ReleaseHandle();
}

// Points the canvas at the open page, or at no painter between pages. It reads pageStarted_, so
// callers must update that flag first.
void TppCustomPrinter::AttachCanvas() {
    if (!canvas_) return;
    QPainter* page = pageStarted_ && dc_ ? dc_->Painter() : nullptr;
    canvas_->SetPainter(page, ppiX_, ppiY_);
    if (!page) canvas_->UpdateFont();
}

void TppCustomPrinter::ReleaseResources() {
    ReleaseDC();
    devMode_.reset();
}

// Ignored during a job. An unknown or invalid name falls back to the screen, and printerName_
// takes the name from the entry found, not the one asked for. Choosing the current printer again
// keeps its context and device mode; a different one drops both, as they belong to the old device.
void TppCustomPrinter::SetPrinterName(const QString& name) {
    TCriticalSectionLock guard(lock_);
    if (printing_) return;
    TppPrinterList* list = ppGetPrinterList();
    if (name == kDefaultPrinterName) list->GetDefaultPrinterName();
    TppPrinterInfo* info = list->FindPrinterInfo(name);
    if (!info || !info->Valid()) info = list->FindPrinterInfo(kScreenPrinterName);
    if (info == currentInfo_) return;
    if (currentInfo_) ReleaseResources();
    printerName_ = info->Name();
    currentInfo_ = info;
}

void TppCustomPrinter::ReadMetrics() {
    TDeviceMetrics m = dc_->Metrics();
    ppiX_ = m.LogPixelsX;
    ppiY_ = m.LogPixelsY;
    physicalWidth_ = m.PhysicalWidth;
    physicalHeight_ = m.PhysicalHeight;
    printableWidth_ = m.HorzRes;
    printableHeight_ = m.VertRes;
    unprintableLeft_ = m.PhysicalOffsetX;
    unprintableTop_ = m.PhysicalOffsetY;
    // The right and bottom margins are what remains: a physical width of 5100 with an offset of
    // 100 and 4900 printable pixels leaves 100 on the right.
    unprintableRight_ = physicalWidth_ - unprintableLeft_ - printableWidth_;
    unprintableBottom_ = physicalHeight_ - unprintableTop_ - printableHeight_;
    color_ = m.Color;
}

// Returns the cached context or makes one and reads its metrics. The result is null when the
// printer entry is missing or invalid, so callers have to check it or rely on the metrics last
// read.
TDeviceContext* TppCustomPrinter::GetDC() {
    TCriticalSectionLock guard(lock_);
    if (dc_) return dc_.get();
    TppPrinterInfo* info = GetPrinterInfo();
    if (!info || !info->Valid()) return nullptr;
    if (info->IsScreen()) {
        if (printing_)
            throw EPrintError(QStringLiteral("Screen printer does not support printing."));
        dc_ = std::make_unique<TScreenContext>();
    } else {
        try {
            TDeviceMode* mode = GetDevMode();
            // An information context is enough for measuring; only a running job asks for one that
            // can print.
            dc_ = printing_ ? Spooler().CreateDC(info->DeviceName(), mode)
                            : Spooler().CreateIC(info->DeviceName(), mode);
        } catch (const EPrinterError& e) {
            // The printer is marked invalid so that later lookups avoid it. During a job the
            // failure is raised, since SetPrinterName would be ignored then; when idle the screen
            // takes over and the second call takes the screen branch.
            info->SetValid(false);
            if (printing_) Fail(1220, e.Message());
            SetPrinterName(kScreenPrinterName);
            return GetDC();
        }
    }
    ReadMetrics();
    if (canvas_) canvas_->UpdateFont();
    return dc_.get();
}

TppPrinterCanvas* TppCustomPrinter::GetCanvas() {
    TCriticalSectionLock guard(lock_);
    if (!canvas_) {
        canvas_ = NewObject<TppPrinterCanvas>(this);
        canvas_->UpdateFont();
        AttachCanvas();
    }
    return canvas_;
}

// Starts from the driver's defaults on first use and is cached until the printer changes. Null
// means there is no driver to ask, as for the screen, or that it gave no mode.
TDeviceMode* TppCustomPrinter::GetDevMode() {
    TCriticalSectionLock guard(lock_);
    if (!devMode_) {
        TppPrinterInfo* info = GetPrinterInfo();
        if (!info || info->IsScreen() || info->DeviceName().isEmpty()) return nullptr;
        TDeviceMode mode;
        if (!Spooler().DefaultDeviceMode(info->DeviceName(), mode)) return nullptr;
        // The driver's own paper source is noted before any setup can override it; ApplySetup and
        // GetPrinterSetup use it to recognise the "Default" bin.
        driverDefaultSource_ = mode.DefaultSource;
        devMode_ = std::make_unique<TDeviceMode>(mode);
    }
    return devMode_.get();
}

// Callers edit the copy and hand it back through SetDevMode, because changing the cached mode in
// place would neither release the context nor mark the change for the next page.
std::optional<TDeviceMode> TppCustomPrinter::CopyDevMode() {
    TCriticalSectionLock guard(lock_);
    if (TDeviceMode* mode = GetDevMode()) return *mode;
    return std::nullopt;
}

void TppCustomPrinter::SetDevMode(const TDeviceMode& mode) {
    TCriticalSectionLock guard(lock_);
    devMode_ = std::make_unique<TDeviceMode>(mode);
    // A running job must keep its context, so the new mode waits for NewPage. When idle the
    // context is dropped and the next GetDC makes one with the new mode.
    if (printing_)
        devModeChanged_ = true;
    else
        ReleaseDC();
}

RL_DEFINE_FORM_CLASS(TppCustomPrinterPropertiesDialog, TppCustomForm::StaticClass())

bool TppCustomPrinter::ShowPropertiesDialog() {
    // The dialog belongs to a form the user works in; without one nothing is shown.
    if (!Screen()->ActiveForm()) return false;
    std::optional<TDeviceMode> mode = CopyDevMode();
    if (!mode) return false;
    auto* dialog = ppCreateDialog<TppCustomPrinterPropertiesDialog>(Application());
    if (!dialog) return false;
    const auto release = qScopeGuard([dialog] { dialog->FreeForm(); });
    dialog->Printer = this;
    // The dialog works on a copy, so cancelling leaves the printer as it was.
    dialog->DeviceMode = *mode;
    dialog->InitDialog();
    // Not under the printer's lock: the user may take a while.
    if (dialog->ShowModal() != mrOk) return false;
    SetDevMode(dialog->DeviceMode);
    return true;
}

bool TppCustomPrinter::GetIsColor() {
    TCriticalSectionLock guard(lock_);
    GetDC();
    return color_;
}

void TppCustomPrinter::GetPageOffsets(int& left, int& top, int& right, int& bottom) {
    TCriticalSectionLock guard(lock_);
    GetDC();
    left = unprintableLeft_;
    top = unprintableTop_;
    right = unprintableRight_;
    bottom = unprintableBottom_;
}

void TppCustomPrinter::GetPixelsPerInch(int& x, int& y) {
    TCriticalSectionLock guard(lock_);
    // During a job no context is made from here: the canvas asks for the resolution while BeginDoc
    // is still swapping contexts. Until there is one, the screen's resolution stands in.
    if (!printing_) GetDC();
    if (dc_) {
        x = ppiX_;
        y = ppiY_;
    } else {
        x = y = ScreenPixelsPerInch();
    }
}

void TppCustomPrinter::BeginDoc() {
    TCriticalSectionLock guard(lock_);
    if (printing_) return;
    // Set before GetDC, which reads it to choose a printing context. The measuring context has to
    // be released too, or GetDC would return it from the cache.
    printing_ = true;
    pageStarted_ = false;
    devModeChanged_ = false;
    ReleaseDC();
    // Any exception on the way out returns the printer to idle; the guard is dismissed only after
    // the document has started.
    auto idle = qScopeGuard([this] {
        ReleaseDC();
        printing_ = false;
    });
    try {
        if (!GetDC()) throw EPrinterError(ppGetLanguageText(1225));
        if (canvas_) canvas_->UpdateFont();
        dc_->StartDoc(documentName_);
    } catch (const EPrinterError& e) {
        Fail(1221, e.Message());
    }
    idle.dismiss();
}

void TppCustomPrinter::NewPage() {
    TCriticalSectionLock guard(lock_);
    if (!printing_ || pageStarted_) return;
    try {
        // A device mode changed during the job is applied here, between pages. The metrics are
        // read again because paper, orientation or resolution may differ.
        if (devModeChanged_ && devMode_) {
            dc_->ResetDC(*devMode_);
            ReadMetrics();
            if (canvas_) canvas_->UpdateFont();
        }
        devModeChanged_ = false;
        dc_->StartPage();
        // Set only after StartPage succeeds, so a failed start leaves no page open and
        // AttachCanvas finds a valid painter.
        pageStarted_ = true;
        AttachCanvas();
    } catch (const EPrinterError& e) {
        Fail(1222, e.Message());
    }
}

void TppCustomPrinter::EndPage() {
    TCriticalSectionLock guard(lock_);
    if (!printing_ || !pageStarted_) return;
    // The canvas is detached before the context ends the page, so it does not hold a painter for a
    // finished page. If EndPage fails, the page still counts as closed here.
    pageStarted_ = false;
    AttachCanvas();
    try {
        dc_->EndPage();
    } catch (const EPrinterError& e) {
        Fail(1223, e.Message());
    }
}

void TppCustomPrinter::EndDoc() {
    TCriticalSectionLock guard(lock_);
    if (!printing_) return;
    // The error is held back until the context is released and the printer is idle, so the caller
    // who catches it can begin a new job.
    QString error;
    pageStarted_ = false;
    AttachCanvas();
    try {
        // The context is asked, since this object's own flag has just been cleared; a page left
        // open is ended before the document.
        if (dc_->PageStarted()) dc_->EndPage();
        dc_->EndDoc();
    } catch (const EPrinterError& e) {
        error = e.Message();
    }
    ReleaseDC();
    printing_ = false;
    pageStarted_ = false;
    if (!error.isEmpty()) Fail(1224, error);
}

void TppCustomPrinter::Abort() {
    TCriticalSectionLock guard(lock_);
    if (!printing_) return;
    pageStarted_ = false;
    AttachCanvas();
    try {
        dc_->AbortDoc();
    } catch (const EPrinterError&) {
        // The context goes anyway.
    }
    ReleaseDC();
    printing_ = false;
    pageStarted_ = false;
}

RL_DEFINE_CLASS(TppCustomPrinter) {}

// TppPrinter

TppPrinter::TppPrinter() : setup_(NewObject<TppPrinterSetup>(nullptr)) {
    // The printer owns its setup and listens to it: a change of page definition or of the setup
    // itself leads to ApplySetup.
    setup_->OnGetPrinter = TppGetPrinterEvent(this, &TppPrinter::SetupGetPrinter);
    setup_->OnPageDefChange = TNotifyEvent(this, &TppPrinter::SetupChanged);
    setup_->OnChange = TNotifyEvent(this, &TppPrinter::SetupChanged);
}

TppPrinter::~TppPrinter() {
    setup_->Free();
}

void TppPrinter::SetupGetPrinter(TObject*, TObject*& printer) {
    printer = this;
}

void TppPrinter::SetupChanged(TObject*) {
    ApplySetup();
}

// Gives the paper size in tenths of a millimetre as if upright, which is how the device mode holds
// it. A landscape setup of 11 by 8.5 inches converts to 2794 by 2159 and is swapped to 2159 by
// 2794.
void TppPrinter::GetDevModePaperSize(int& width, int& height) {
    TCriticalSectionLock guard(lock_);
    TppUnitType units = setup_->Units();
    TObject* printer = setup_->GetPrinterForUnits();
    width = ppUnitsToTenthsMM(units, 0, printer, setup_->PaperWidth());
    height = ppUnitsToTenthsMM(units, 1, printer, setup_->PaperHeight());
    if (setup_->Orientation() == poLandscape) std::swap(width, height);
}

// Writes the setup into the device mode. The printer name goes first, because the mode, paper
// number and bins depend on the device; without a device mode, as for the screen, only the names
// are taken over.
void TppPrinter::ApplySetup() {
    TCriticalSectionLock guard(lock_);
    TEventsOff off(setup_);
    SetPrinterName(setup_->PrinterName());
    SetDocumentName(setup_->DocumentName());
    std::optional<TDeviceMode> mode = CopyDevMode();
    if (!mode) return;
    bool custom = setup_->PaperName() == QLatin1String("Custom");
    int number = setup_->GetPaperSize();
    // The size of a custom paper travels in the paper width and length; there are no
    // forms to register here.
    if (custom) mode->FormName = QStringLiteral("Custom");
    // Colour and resolution are no setup's business: they stay as the printer's properties
    // dialog left them.
    mode->Fields = (mode->Fields & (DM_COLOR | DM_PRINTQUALITY | DM_YRESOLUTION)) | DM_ORIENTATION |
                   DM_PAPERSIZE | DM_COPIES | DM_DUPLEX;
    // The printer device repeats pages itself.
    mode->Copies = 1;
    // The setup's enumerations count from 0 and the driver's values from 1, so portrait, 0, is
    // stored as 1. GetPrinterSetup subtracts the 1 again.
    mode->Duplex = static_cast<int>(setup_->Duplex()) + 1;
    mode->Orientation = static_cast<int>(setup_->Orientation()) + 1;
    mode->PaperSize = number;
    if (custom || number == DMPAPER_USER) {
        GetDevModePaperSize(mode->PaperWidth, mode->PaperLength);
        mode->Fields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
    }
    if (TppPrinterCapabilities* caps = GetCapabilities()) {
        int bin = caps->BinNames()->IndexOf(setup_->BinName());
        // Bin names and numbers are parallel lists, so one index serves both. An unknown bin name
        // leaves the paper source out of the fields.
        if (bin >= 0 && bin < caps->BinNumbers()->Count()) {
            mode->Fields |= DM_DEFAULTSOURCE;
            mode->DefaultSource = setup_->BinName() == kDefaultPrinterName
                                      ? DriverDefaultSource()
                                      : caps->BinNumbers()->Get(bin).toInt();
        }
    }
    SetDevMode(*mode);
}

// The reverse of ApplySetup: reads the device mode back into the setup. Events are off, otherwise
// each setter could write a half-updated setup back to the printer.
TppPrinterSetup* TppPrinter::GetPrinterSetup() {
    TCriticalSectionLock guard(lock_);
    TEventsOff off(setup_);
    QString name = GetPrinterName();
    if (name != setup_->PrinterName()) setup_->SetPrinterName(name);
    std::optional<TDeviceMode> mode = CopyDevMode();
    if (!mode) return setup_;
    // Only fields the mode declares valid are read, and clamping keeps unexpected driver values
    // inside the enumeration: 0 becomes 0 and 7 becomes 2.
    if (mode->Fields & DM_DUPLEX)
        setup_->SetDuplex(static_cast<TppDuplexType>(std::clamp(mode->Duplex - 1, 0, 2)));
    if (mode->Fields & DM_ORIENTATION)
        setup_->SetOrientation(
            static_cast<TPrinterOrientation>(std::clamp(mode->Orientation - 1, 0, 1)));
    // Read after the orientation has been set, because setSize swaps the upright driver size for a
    // landscape setup.
    bool landscape = setup_->Orientation() == poLandscape;
    TppUnitType units = setup_->Units();
    TObject* printer = setup_->GetPrinterForUnits();
    auto setSize = [&](int w, int h) {
        float width = ppTenthsMMToUnits(w, units, 0, printer);
        float height = ppTenthsMMToUnits(h, units, 1, printer);
        if (landscape) std::swap(width, height);
        setup_->SetPaperWidth(width);
        setup_->SetPaperHeight(height);
    };
    TppPrinterCapabilities* caps = GetCapabilities();
    if ((mode->Fields & DM_PAPERSIZE) && caps) {
        // The paper's number is looked up as text, and its position then picks the name and size
        // from the parallel lists. A number the printer does not list changes neither.
        int i = caps->PaperNumbers()->IndexOf(QString::number(mode->PaperSize));
        if (i >= 0 && i < caps->PaperNames()->Count()) {
            setup_->SetPaperName(caps->PaperNames()->Get(i));
            if (i < caps->PaperWidths()->Count() && i < caps->PaperHeights()->Count())
                setSize(caps->PaperWidths()->Get(i).toInt(), caps->PaperHeights()->Get(i).toInt());
        }
    }
    // A user-defined paper carries its own size, which replaces whatever the list gave.
    if (mode->PaperSize == DMPAPER_USER) setSize(mode->PaperWidth, mode->PaperLength);
    if ((mode->Fields & DM_DEFAULTSOURCE) && caps) {
        // Tested before the bin list, so the driver's own source comes back as "Default" rather
        // than under its listed name.
        if (mode->DefaultSource == DriverDefaultSource()) {
            setup_->SetBinName(kDefaultPrinterName);
        } else {
            int i = caps->BinNumbers()->IndexOf(QString::number(mode->DefaultSource));
            if (i >= 0 && i < caps->BinNames()->Count())
                setup_->SetBinName(caps->BinNames()->Get(i));
        }
    }
    return setup_;
}

void TppPrinter::SetPrinterSetup(TppPrinterSetup* setup) {
    TCriticalSectionLock guard(lock_);
    if (!setup) return;
    TppPrinterInfo* current = CurrentInfo();
    // Equal setups are skipped only if the printer in use also matches, since SetPrinterName may
    // have chosen another one in the meantime.
    if (setup_->IsEqual(setup) && (!current || current->Name() == setup->GetPrinterDescription()))
        return;
    if (!Printing() && setup_->PrinterName() != setup->PrinterName())
        setup_->SetPrinterName(setup->PrinterName());
    {
        // Assign can change many properties; with events off they reach the printer together,
        // through the one ApplySetup below.
        TEventsOff off(setup_);
        setup_->Assign(setup);
    }
    ApplySetup();
}

RL_DEFINE_CLASS(TppPrinter) {}
