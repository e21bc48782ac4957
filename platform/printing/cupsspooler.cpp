/*
 * Answers questions about printers from Qt and CUPS, and makes device contexts that print through
 * QPrinter and QPainter. Tables gives papers and trays their numbers by position, and
 * ApplyDeviceMode uses the same tables to turn a number back into a page size or tray keyword.
 * MakeContext joins the two: it opens the printer, hands its tables to the context and applies the
 * device mode. A context then goes through DoStartDoc, DoStartPage and DoEndDoc or DoAbortDoc, and
 * its painter is active from the first page to the end. Code that asks CUPS holds CupsLock, and
 * failures to print are thrown as EPrinterError.
 */
#include "platform/printing/cupsspooler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cups/cups.h>

namespace {

// Qt's CUPS engine takes extra job options as name/value pairs under this key.
constexpr auto PPK_CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// What a queue says about its trays, resolutions and defaults. Entry i of keywords and of names is
// the same tray. Portrait and one copy stand when the queue states nothing else or is not found.
struct TMediaSourceInfo {
    QStringList keywords;
    QStringList names;
    QString defaultKeyword;
    int orientation = DMORIENT_PORTRAIT;
    int copies = 1;
    QList<QSize> resolutions; // dots per inch across and down
    QSize defaultResolution;
};

// A resolution value of IPP in dots per inch; invalid for other units.
QSize Resolution(ipp_attribute_t* attribute, int index) {
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int across = ippGetResolution(attribute, index, &down, &units);
    // 118 dots per centimetre become 118 * 2.54 = 299.72, rounded to 300 per inch.
    if (units == IPP_RES_PER_CM) return QSize(qRound(across * 2.54), qRound(down * 2.54));
    return QSize(across, down);
}

// Qt names a printer instance "queue/instance".
std::pair<QByteArray, QByteArray> SplitInstance(const QString& printer) {
    const qsizetype slash = printer.indexOf(QLatin1Char('/'));
    // "office/draft" splits into queue "office" and instance "draft"; without a slash the instance
    // is empty, which QueryCups passes to CUPS as null.
    if (slash < 0) return {printer.toUtf8(), {}};
    return {printer.left(slash).toUtf8(), printer.mid(slash + 1).toUtf8()};
}

// The printer's own text for a source, else one made from the keyword ("tray-3": "Tray 3").
QString SourceName(const char* keyword, const char* localized) {
    // A text equal to the keyword is no better than the keyword, so the name is made below
    // instead: "large-capacity" gives "Large capacity".
    if (localized && *localized && qstrcmp(localized, keyword) != 0)
        return QString::fromUtf8(localized);
    QString name = QString::fromUtf8(keyword).replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

// Collects the tray, resolution and job defaults of a queue. Defaults are read from the weakest
// source to the strongest, each later one overwriting the earlier. An unknown queue gives the
// result as constructed.
TMediaSourceInfo QueryCups(const QString& printer) {
    std::lock_guard cupsCall(CupsLock());
    TMediaSourceInfo result;
    const auto [name, instance] = SplitInstance(printer);
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) return result;
    // When the printer's details cannot be had, the options stored with the queue are still read
    // further down.
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* supported =
                cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            for (int i = 0; i < ippGetCount(supported); ++i) {
                const char* keyword = ippGetString(supported, i, nullptr);
                // Skipped before either list grows, so keywords and names stay aligned.
                if (!keyword) continue;
                const char* text =
                    cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest, info, "media-source", keyword);
                // Copied into QStrings because CUPS owns the text, which goes when info is freed.
                result.keywords << QString::fromUtf8(keyword);
                result.names << SourceName(keyword, text);
            }
        }
        if (ipp_attribute_t* supported =
                cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
            for (int i = 0; i < ippGetCount(supported); ++i)
                result.resolutions << Resolution(supported, i);
        }
        if (ipp_attribute_t* def =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution"))
            result.defaultResolution = Resolution(def, 0);
        if (ipp_attribute_t* def =
                cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-source")) {
            if (const char* keyword = ippGetString(def, 0, nullptr))
                result.defaultKeyword = QString::fromUtf8(keyword);
        } else if (ipp_attribute_t* col =
                       cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "media-col")) {
            // Queues made from a printer description give the source only inside media-col.
            if (ipp_t* media = ippGetCollection(col, 0)) {
                // IPP_TAG_ZERO accepts the attribute with any value type.
                if (ipp_attribute_t* source =
                        ippFindAttribute(media, "media-source", IPP_TAG_ZERO)) {
                    if (const char* keyword = ippGetString(source, 0, nullptr))
                        result.defaultKeyword = QString::fromUtf8(keyword);
                }
            }
        }
        cupsFreeDestInfo(info);
    }
    // Without a stated default the printer picks the source itself.
    if (result.defaultKeyword.isEmpty() && result.keywords.contains(QStringLiteral("auto")))
        result.defaultKeyword = QStringLiteral("auto");
    // The user's or the queue's own defaults win over the printer's.
    if (const char* source = cupsGetOption("media-source", dest->num_options, dest->options))
        result.defaultKeyword = QString::fromUtf8(source);
    const char* orientation =
        cupsGetOption("orientation-requested", dest->num_options, dest->options);
    // In IPP 4 and 5 are the two landscape directions; a landscape option counts by being present,
    // whatever its value.
    if ((orientation && (qstrcmp(orientation, "4") == 0 || qstrcmp(orientation, "5") == 0)) ||
        cupsGetOption("landscape", dest->num_options, dest->options))
        result.orientation = DMORIENT_LANDSCAPE;
    // Text that is not a number converts to 0 and is raised to one copy.
    if (const char* copies = cupsGetOption("copies", dest->num_options, dest->options))
        result.copies = qMax(1, QByteArray(copies).toInt());
    // The option values read above point into dest, so it can be freed no earlier than here.
    cupsFreeDests(1, dest);
    return result;
}

// Qt's CUPS engine passes these name/value pairs on with the job.
void SetCupsOption(QPrinter& printer, const QString& name, const QString& value) {
    // The options form one flat list of name, value, name, value. The property hands out a copy,
    // so the changed list has to be written back.
    QPrintEngine* engine = printer.printEngine();
    QStringList options = engine->property(PPK_CupsOptions).toStringList();
    const qsizetype old = options.indexOf(name);
    // An even position means the match is a name and not some option's value. Removing the old
    // pair lets a second device mode replace the first one's choice, so setting "media-source"
    // twice leaves one pair.
    if (old >= 0 && old % 2 == 0 && old + 1 < options.size()) options.remove(old, 2);
    options << name << value;
    engine->setProperty(PPK_CupsOptions, options);
}

QString PrinterFailure(const QString& text, const QString& printer) {
    return QStringLiteral("%1 (printer \"%2\")").arg(text, printer);
}

} // namespace

// Recursive because the callers nest: DefaultDeviceMode holds the lock while it calls Tables,
// which calls QueryCups, and each takes it again. A plain mutex would block its own thread there.
std::recursive_mutex& CupsLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Gives a tray the platform's number for its keyword if that number is still free, else one
// counted from DMBIN_USER by position, so trays of one printer stay distinct. With "top" at 0 and
// "main" at 1, "top" takes DMBIN_UPPER and "main", finding it taken, gets DMBIN_USER + 1.
int BinNumberForMediaSource(const QString& keyword, int position, const QList<int>& taken) {
    static const struct {
        const char* keyword;
        int bin;
    } known[] = {{"auto", DMBIN_AUTO},         {"top", DMBIN_UPPER},
                 {"main", DMBIN_UPPER},        {"upper", DMBIN_UPPER},
                 {"bottom", DMBIN_LOWER},      {"lower", DMBIN_LOWER},
                 {"middle", DMBIN_MIDDLE},     {"manual", DMBIN_MANUAL},
                 {"envelope", DMBIN_ENVELOPE}, {"large-capacity", DMBIN_LARGECAPACITY}};
    for (const auto& k : known) {
        if (keyword.compare(QLatin1String(k.keyword), Qt::CaseInsensitive) == 0 &&
            !taken.contains(k.bin))
            return k.bin;
    }
    return DMBIN_USER + position;
}

// Finds the paper by its number first, then lets an explicit width and length overrule it. A mode
// that states neither gives an invalid size, which ApplyDeviceMode takes as leaving the paper
// alone.
QPageSize PageSizeForDeviceMode(const TDeviceMode& mode, const TPrinterTables* tables) {
    QPageSize size;
    if ((mode.Fields & DM_PAPERSIZE) && mode.PaperSize != DMPAPER_USER) {
        // The printer's own table goes first because Tables may have given numbers by position,
        // which mean something for that printer alone.
        const qsizetype at = tables ? tables->PaperNumbers.indexOf(mode.PaperSize) : -1;
        size = at >= 0 && at < tables->Papers.size() ? tables->Papers.at(at)
                                                     : PageSizeForPaperNumber(mode.PaperSize);
    }
    const bool explicitSize = (mode.Fields & DM_PAPERWIDTH) && (mode.Fields & DM_PAPERLENGTH) &&
                              mode.PaperWidth > 0 && mode.PaperLength > 0;
    if (explicitSize) {
        const QSize given(mode.PaperWidth, mode.PaperLength);
        // The dimensions are tenths of a millimetre, so 2100 by 2970 is 210 x 297 mm. If the
        // numbered paper already measures that, it is kept with its own name and identity;
        // otherwise a custom size is made.
        if (!size.isValid() || TenthsForPageSize(size) != given) {
            const QString name = mode.FormName.isEmpty() ? QStringLiteral("Custom") : mode.FormName;
            size =
                QPageSize(QSizeF(given) / 10.0, QPageSize::Millimeter, name, QPageSize::ExactMatch);
        }
    }
    return size;
}

// Carries a device mode over to the printer. A member counts if its bit in Fields is set; the
// others leave the printer's setting as it is. Paper and orientation come first because they may
// also change between the pages of a running job.
void ApplyDeviceMode(const TDeviceMode& mode, QPrinter& printer, const TPrinterTables* tables) {
    const QPageSize size = PageSizeForDeviceMode(mode, tables);
    if (size.isValid()) printer.setPageSize(size);
    if (mode.Fields & DM_ORIENTATION)
        printer.setPageOrientation(mode.Orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
    // The rest belongs to the whole job.
    if (printer.printerState() == QPrinter::Active) return;
    if (mode.Fields & DM_COPIES) printer.setCopyCount(qMax(1, mode.Copies));
    if (mode.Fields & DM_COLLATE) printer.setCollateCopies(mode.Collate);
    if (mode.Fields & DM_COLOR)
        printer.setColorMode(mode.Color == DMCOLOR_MONOCHROME ? QPrinter::GrayScale
                                                              : QPrinter::Color);
    if (mode.Fields & DM_DUPLEX) {
        switch (mode.Duplex) {
        case DMDUP_VERTICAL:
            printer.setDuplex(QPrinter::DuplexLongSide);
            break;
        case DMDUP_HORIZONTAL:
            printer.setDuplex(QPrinter::DuplexShortSide);
            break;
        // Simplex and unknown values both turn duplex off.
        default:
            printer.setDuplex(QPrinter::DuplexNone);
            break;
        }
    }
    // The platform uses negative qualities for named levels such as draft; those leave the
    // resolution alone.
    if ((mode.Fields & DM_PRINTQUALITY) && mode.PrintQuality > 0) {
        // Without a vertical value the horizontal one serves for both: quality 600 gives
        // "600x600dpi", and with a YResolution of 1200 it gives "600x1200dpi".
        const int down = (mode.Fields & DM_YRESOLUTION) && mode.YResolution > 0 ? mode.YResolution
                                                                                : mode.PrintQuality;
        // QPrinter holds a single resolution, so it gets the horizontal one; the full pair travels
        // as a CUPS option, which applies to native output and not to a PDF file.
        printer.setResolution(mode.PrintQuality);
        if (printer.outputFormat() == QPrinter::NativeFormat)
            SetCupsOption(printer, QStringLiteral("printer-resolution"),
                          QStringLiteral("%1x%2dpi").arg(mode.PrintQuality).arg(down));
    }
    if ((mode.Fields & DM_DEFAULTSOURCE) && tables &&
        printer.outputFormat() == QPrinter::NativeFormat) {
        // Turns the tray number back into the keyword CUPS knows. A number missing from the table
        // sends no option, and the choice of tray stays as it was.
        const qsizetype at = tables->BinNumbers.indexOf(mode.DefaultSource);
        if (at >= 0 && at < tables->BinKeywords.size())
            SetCupsOption(printer, QStringLiteral("media-source"), tables->BinKeywords.at(at));
    }
}

// The painter is created idle and opened by the first DoStartPage; the end and abort methods use
// its active state to tell whether there is a document to close.
TQtDeviceContext::TQtDeviceContext(std::unique_ptr<QPrinter> printer, const QString& printerName,
                                   bool information, TPrinterTables tables, bool color)
    : TDeviceContext(printerName, information), printer_(std::move(printer)),
      painter_(std::make_unique<QPainter>()), tables_(std::move(tables)), color_(color) {}

// The order matters: an unfinished document is aborted while painter and printer both exist, and
// the painter goes before the printer it paints on. Resetting them here, not in the members' own
// destruction, keeps that work under the lock.
TQtDeviceContext::~TQtDeviceContext() {
    std::lock_guard cupsCall(CupsLock());
    AbortIfPrinting();
    painter_.reset();
    printer_.reset();
}

TDeviceMetrics TQtDeviceContext::Metrics() const {
    std::lock_guard cupsCall(CupsLock());
    TDeviceMetrics metrics;
    const int resolution = printer_->resolution();
    const QPageLayout layout = printer_->pageLayout();
    // The full rectangle is the whole sheet, the paint rectangle the part inside the margins. A
    // sheet 5000 pixels wide with margins of 100 reports PhysicalWidth 5000, PhysicalOffsetX 100
    // and HorzRes 4800.
    const QRect full = layout.fullRectPixels(resolution);
    const QRect paint = layout.paintRectPixels(resolution);
    metrics.LogPixelsX = resolution;
    metrics.LogPixelsY = resolution;
    metrics.PhysicalWidth = full.width();
    metrics.PhysicalHeight = full.height();
    metrics.PhysicalOffsetX = paint.left();
    metrics.PhysicalOffsetY = paint.top();
    metrics.HorzRes = paint.width();
    metrics.VertRes = paint.height();
    // True needs both a printer that can print colour and a job now set to it.
    metrics.Color = color_ && printer_->colorMode() == QPrinter::Color;
    return metrics;
}

void TQtDeviceContext::DoResetDC(const TDeviceMode& mode) {
    std::lock_guard cupsCall(CupsLock());
    ApplyDeviceMode(mode, *printer_, &tables_);
}

void TQtDeviceContext::DoStartDoc(const QString& documentName) {
    std::lock_guard cupsCall(CupsLock());
    // The painter opens with the first page; what would keep it from opening fails here.
    const QString file = printer_->outputFileName();
    if (!file.isEmpty()) {
        // A file target needs a writable folder, and an existing file must be writable as well.
        const QFileInfo info(file);
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir() || !folder.isWritable() || (info.exists() && !info.isWritable()))
            throw EPrinterError(
                PrinterFailure(QStringLiteral("The document cannot be written to \"%1\"").arg(file),
                               PrinterName()));
    } else if (!printer_->isValid()) {
        throw EPrinterError(
            PrinterFailure(QStringLiteral("The printer cannot be reached"), PrinterName()));
    }
    // Set while the painter is still closed, so the name is in place when the first page opens the
    // document.
    printer_->setDocName(documentName);
}

void TQtDeviceContext::DoStartPage(bool first) {
    // Later pages only draw into the engine's own file.
    if (first) {
        std::lock_guard cupsCall(CupsLock());
        // Opening the painter also starts page one, so newPage is called from the second page on.
        if (!painter_->begin(printer_.get()))
            throw EPrinterError(
                PrinterFailure(QStringLiteral("The document could not be started"), PrinterName()));
        return;
    }
    if (!printer_->newPage())
        throw EPrinterError(
            PrinterFailure(QStringLiteral("A new page could not be started"), PrinterName()));
}

// Nothing to close here: the next newPage or the end of the document finishes the page.
void TQtDeviceContext::DoEndPage() {}

void TQtDeviceContext::DoEndDoc() {
    if (!painter_->isActive()) return; // no page, nothing to print
    // Hands the document to the server.
    std::lock_guard cupsCall(CupsLock());
    const bool ended = painter_->end();
    // An error state of the printer counts as failure even when the painter closed normally.
    if (!ended || printer_->printerState() == QPrinter::Error)
        throw EPrinterError(
            PrinterFailure(QStringLiteral("The document could not be finished"), PrinterName()));
}

void TQtDeviceContext::DoAbortDoc() {
    if (!painter_->isActive()) return;
    std::lock_guard cupsCall(CupsLock());
    // Has to come before end, which would otherwise finish the document and hand it over.
    const bool aborted = printer_->abort();
    painter_->end();
    // An engine that cannot abort has written the file: take it away again.
    if (!aborted && !printer_->outputFileName().isEmpty())
        QFile::remove(printer_->outputFileName());
}

// The context keeps ownership, and the painter is inactive until the first page has started.
QPainter* TQtDeviceContext::DoPainter() const {
    return painter_.get();
}

QList<TPrinterEntry> TCupsSpooler::EnumPrinters() {
    std::lock_guard cupsCall(CupsLock());
    QList<TPrinterEntry> result;
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        result.append({info.printerName(), !info.isRemote(), info.isDefault()});
    return result;
}

QString TCupsSpooler::DefaultPrinterName() {
    std::lock_guard cupsCall(CupsLock());
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty()) return name;
    // CUPS may have printers and no default; the first one stands in.
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // With no printers at all the caller still gets a name that is not empty.
    return names.isEmpty() ? QStringLiteral("Screen") : names.first();
}

// Builds the lists that tie papers and trays to numbers, matched by position: Papers with
// PaperNumbers, and BinKeywords with BinNames and BinNumbers. A printer Qt does not know gives
// empty tables.
TPrinterTables TCupsSpooler::Tables(const QString& printer) {
    std::lock_guard cupsCall(CupsLock());
    TPrinterTables tables;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) return tables;
    tables.Papers = info.supportedPageSizes();
    for (int i = 0; i < tables.Papers.size(); ++i) {
        int number = PaperNumberForPageSize(tables.Papers.at(i), i);
        // Two papers can map to the same number; the later one asks again with a null page size,
        // which leaves its position to decide. Lookups by number would otherwise find the first
        // paper for both.
        if (tables.PaperNumbers.contains(number)) number = PaperNumberForPageSize(QPageSize(), i);
        tables.PaperNumbers << number;
    }
    const TMediaSourceInfo sources = QueryCups(printer);
    tables.BinKeywords = sources.keywords;
    tables.BinNames = sources.names;
    // The numbers given so far are passed as taken, so earlier trays have first claim on the
    // platform's numbers.
    for (int i = 0; i < sources.keywords.size(); ++i)
        tables.BinNumbers << BinNumberForMediaSource(sources.keywords.at(i), i, tables.BinNumbers);
    tables.DefaultBinKeyword = sources.defaultKeyword;
    return tables;
}

QStringList TCupsSpooler::PaperNames(const QString& printer) {
    QStringList names;
    for (const QPageSize& size : Tables(printer).Papers)
        names << size.name();
    return names;
}

QList<int> TCupsSpooler::PaperNumbers(const QString& printer) {
    return Tables(printer).PaperNumbers;
}

// Goes through Tables like PaperNames and PaperNumbers, so for an unchanged printer index i means
// the same paper in all three.
QList<QSize> TCupsSpooler::PaperSizes(const QString& printer) {
    QList<QSize> sizes;
    for (const QPageSize& size : Tables(printer).Papers)
        sizes << TenthsForPageSize(size);
    return sizes;
}

QStringList TCupsSpooler::BinNames(const QString& printer) {
    return Tables(printer).BinNames;
}

// Index i matches BinNames, as both come from the same tables.
QList<int> TCupsSpooler::BinNumbers(const QString& printer) {
    return Tables(printer).BinNumbers;
}

bool TCupsSpooler::SupportsDuplex(const QString& printer) {
    std::lock_guard cupsCall(CupsLock());
    const QList<QPrinter::DuplexMode> modes =
        QPrinterInfo::printerInfo(printer).supportedDuplexModes();
    // Either binding edge is enough.
    return modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide);
}

bool TCupsSpooler::SupportsColor(const QString& printer) {
    std::lock_guard cupsCall(CupsLock());
    return QPrinterInfo::printerInfo(printer).supportedColorModes().contains(QPrinter::Color);
}

QList<QSize> TCupsSpooler::Resolutions(const QString& printer) {
    return QueryCups(printer).resolutions;
}

// Fills mode with the printer's defaults and marks in Fields what it could find out. For an
// unknown printer it answers false and leaves mode untouched.
bool TCupsSpooler::DefaultDeviceMode(const QString& printer, TDeviceMode& mode) {
    std::lock_guard cupsCall(CupsLock());
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) return false;
    const TPrinterTables tables = Tables(printer);
    const TMediaSourceInfo cups = QueryCups(printer);
    // Starts from a fresh mode so that nothing the caller had in it survives.
    mode = TDeviceMode();
    mode.DeviceName = printer;
    mode.Fields = DM_ORIENTATION | DM_COPIES | DM_COLLATE | DM_COLOR;
    mode.Orientation = cups.orientation;
    mode.Copies = cups.copies;
    mode.Color =
        info.defaultColorMode() == QPrinter::GrayScale ? DMCOLOR_MONOCHROME : DMCOLOR_COLOR;
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid()) {
        mode.Fields |= DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
        qsizetype at = -1;
        // Takes the first paper of the same size, whatever its name.
        for (qsizetype i = 0; i < tables.Papers.size() && at < 0; ++i)
            if (tables.Papers.at(i).isEquivalentTo(paper)) at = i;
        // A default paper missing from the list is numbered with the position after the last: with
        // 12 papers, at 0 to 11, it passes 12.
        mode.PaperSize = at >= 0 ? tables.PaperNumbers.at(at)
                                 : PaperNumberForPageSize(paper, int(tables.Papers.size()));
        const QSize tenths = TenthsForPageSize(paper);
        // Stated beside the number, so PageSizeForDeviceMode can rebuild the paper even where the
        // number is not known.
        mode.PaperWidth = tenths.width();
        mode.PaperLength = tenths.height();
        mode.FormName = paper.name();
    }
    if (SupportsDuplex(printer)) {
        mode.Fields |= DM_DUPLEX;
        switch (info.defaultDuplexMode()) {
        case QPrinter::DuplexLongSide:
            mode.Duplex = DMDUP_VERTICAL;
            break;
        case QPrinter::DuplexShortSide:
            mode.Duplex = DMDUP_HORIZONTAL;
            break;
        default:
            mode.Duplex = DMDUP_SIMPLEX;
            break;
        }
    }
    // A default that was not found is a null QSize with width -1, so the resolution bits stay
    // unset.
    if (cups.defaultResolution.width() > 0) {
        mode.Fields |= DM_PRINTQUALITY | DM_YRESOLUTION;
        mode.PrintQuality = cups.defaultResolution.width();
        mode.YResolution = cups.defaultResolution.height();
    }
    const qsizetype bin = tables.BinKeywords.indexOf(cups.defaultKeyword);
    // An empty or unlisted default keyword leaves the source bit unset, and ApplyDeviceMode then
    // sends no tray option.
    if (bin >= 0) {
        mode.Fields |= DM_DEFAULTSOURCE;
        mode.DefaultSource = tables.BinNumbers.at(bin);
    }
    return true;
}

// Shared by CreateDC and CreateIC, which differ in the information flag alone. An unknown or
// unreachable printer throws, so a returned context has a valid QPrinter behind it.
std::unique_ptr<TDeviceContext>
TCupsSpooler::MakeContext(const QString& printer, const TDeviceMode* mode, bool information) {
    std::lock_guard cupsCall(CupsLock());
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        throw EPrinterError(PrinterFailure(QStringLiteral("No such printer"), printer));
    auto qprinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!qprinter->isValid())
        throw EPrinterError(
            PrinterFailure(QStringLiteral("The printer cannot be reached"), printer));
    auto context = std::make_unique<TQtDeviceContext>(std::move(qprinter), printer, information,
                                                      Tables(printer), SupportsColor(printer));
    // Applied through the context so that the printer's tables are at hand to resolve paper and
    // tray numbers; a null mode keeps the printer's own settings.
    if (mode) context->ResetDC(*mode);
    return context;
}

std::unique_ptr<TDeviceContext> TCupsSpooler::CreateDC(const QString& printer,
                                                       const TDeviceMode* mode) {
    return MakeContext(printer, mode, false);
}

std::unique_ptr<TDeviceContext> TCupsSpooler::CreateIC(const QString& printer,
                                                       const TDeviceMode* mode) {
    return MakeContext(printer, mode, true);
}
