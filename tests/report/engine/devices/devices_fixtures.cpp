/*
 * Builds small reports in code and reads back what a device made of them, so that tests can
 * compare texts, positions and pixels. The report helpers place components on bands of the
 * fixture's report, with lengths in thousandths of a millimetre. Screen output is read from the
 * device's page bitmap. Printed output goes through a print queue: the report is pointed at the
 * queue, printed, and the job is then collected as a PDF, which command line tools turn into
 * texts, word boxes, images or document properties.
 */
#include "devices_fixtures.h"

#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "report/components/data/systemvariable.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/label.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/producer/producer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

// Stands in for a repaint by noting the texts of the updateable draw commands on the device's
// current page. The rectangle is ignored, and the list grows with each call, so a test that wants
// one repaint has to clear it first.
void TFakeViewer::RepaintRect(const TRect&) {
    if (!device) return;
    TppPage* page = device->GetPage();
    for (int i = 0; i < page->GetDrawCommandCount(); ++i)
        if (auto* text = dynamic_cast<TppDrawText*>(page->GetDrawCommand(i)))
            if (text->IsUpdateable()) repainted << text->Text();
}

// --- reports -----------------------------------------------------------------------------------

namespace {

// T can be any component class with SetName, SetBand and SetBounds. The component is created with
// the given owner, and callers keep the pointer only to set it up further.
template <class T>
T* Place(TComponent* owner, TppBand* band, const QString& name, int left, int top, int width,
         int height) {
    auto* c = NewObject<T>(owner);
    c->SetName(name);
    c->SetBand(band);
    c->SetBounds(left, top, width, height);
    return c;
}

} // namespace

TppBand* DeviceReportTest::Band(int bandType, int height) {
    TppBand* band = report->GetBand(bandType, 0);
    // A band of this type that already exists is reused, so a second call only changes its height.
    if (!band) band = report->CreateBand(bandType, 0);
    band->SetmmHeight(height);
    return band;
}

TppLabel* DeviceReportTest::AddLabel(TppBand* band, const char* name, const QString& caption,
                                     int left, int top) {
    auto* label =
        Place<TppLabel>(form.get(), band, QString::fromLatin1(name), left, top, 40000, 5000);
    // Sizing to the caption is turned off before font and caption are set, so that neither changes
    // the box.
    label->SetAutoSize(false);
    label->Font()->SetName(QStringLiteral("Arial"));
    label->Font()->SetSize(10);
    label->SetTransparent(true);
    label->SetCaption(caption);
    // The bounds given in Place were set while automatic sizing still had its default, so they are
    // set again to make the box exactly 40000 by 5000.
    label->SetBounds(left, top, 40000, 5000);
    return label;
}

TppLine* DeviceReportTest::AddLine(TppBand* band, const char* name, int left, int top, int width,
                                   int height) {
    return Place<TppLine>(form.get(), band, QString::fromLatin1(name), left, top, width, height);
}

TppShape* DeviceReportTest::AddShape(TppBand* band, const char* name, int left, int top, int width,
                                     int height) {
    return Place<TppShape>(form.get(), band, QString::fromLatin1(name), left, top, width, height);
}

TppSystemVariable* DeviceReportTest::AddSystemVariable(TppBand* band, TppVarType type, int left,
                                                       int top) {
    // The name is the same for every variable type, so a form should get only one of these.
    auto* variable = Place<TppSystemVariable>(form.get(), band, QStringLiteral("PageNumbers"), left,
                                              top, 60000, 5000);
    variable->SetVarType(type);
    variable->SetAutoSize(false);
    variable->Font()->SetName(QStringLiteral("Arial"));
    variable->Font()->SetSize(10);
    variable->SetBounds(left, top, 60000, 5000);
    return variable;
}

void DeviceReportTest::Records(int n) {
    // The rows are numbered from 1 to n; n = 0 gives the report a pipeline without records.
    std::vector<TppTestPipeline::Row> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({Variant(i)});
    TppTestPipeline* pipeline = Make("Records", {{"No", dtInteger}}, rows);
    report->SetDataPipeline(pipeline);
}

// Cuts the page out of the larger bitmap, so that pixel 0,0 of the result is the page's top left
// corner. The copy does not change when the device draws again.
QImage PageImage(TppScreenDevice* device) {
    const QImage& bitmap = device->PageBitmap()->Image();
    return bitmap.copy(device->PageLeft(), device->PageTop(), device->ZoomedWidth(),
                       device->ZoomedHeight());
}

// Counts the dark pixels in a row from the start point, for instance to measure a line's
// thickness. With pixels 10 to 12 dark and 13 light, a run from x = 10 with dx = 1 gives 3. A
// light start or one outside the image gives 0. One of dx and dy must be nonzero, or the loop
// stays on a dark pixel.
int DarkRun(const QImage& image, int x, int y, int dx, int dy) {
    int n = 0;
    while (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
           qGray(image.pixel(x, y)) < 128) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

// --- tools -------------------------------------------------------------------------------------

QByteArray RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that cannot be started also ends up here, because waitForFinished then returns
    // false.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        // The failure is recorded without ending the test, so callers go on with empty output and
        // must cope with it.
        return {};
    }
    return process.readAllStandardOutput();
}

TMarginsQueue::TMarginsQueue() = default;
TMarginsQueue::~TMarginsQueue() = default;

void TMarginsQueue::Receive(TppProducer* report) const {
    // The list is read anew before the queue's name is used, so that it includes a queue added
    // since the last reading.
    ppGetPrinterList()->Refresh();
    report->SetDeviceType(QStringLiteral("Printer"));
    // Nobody can answer a dialog during a test run.
    report->SetShowPrintDialog(false);
    report->SetShowCancelDialog(false);
    report->PrinterSetup()->SetPrinterName(Name());
}

// On false the caller must return at once: the test is marked as skipped, but its body would go on
// running.
bool TMarginsQueue::ReceiveOrSkip(TppProducer* report) const {
    if (Name().isEmpty()) {
        // The skip macro returns from the function it stands in, so it has one of its own.
        [] {
            GTEST_SKIP() << "no print server; run the tests under scripts/cups-test-server.sh";
        }();
        return false;
    }
    Receive(report);
    return true;
}

// Returns the path of the job as a PDF, or an empty string if there is no queue, no data or no
// file. The file names are the same for each job, so a PDF must be read before the next call.
QString TMarginsQueue::WaitForPdf() {
    if (Name().isEmpty()) return {};
    const QByteArray data = queue_.WaitForJob();
    if (data.isEmpty()) {
        ADD_FAILURE() << "the queue wrote no whole job";
        return {};
    }
    const QString pdf = dir_.filePath(QStringLiteral("job.pdf"));
    // A PostScript job starts with "%!" and needs converting; other data is stored as the PDF
    // itself.
    const bool postScript = data.startsWith("%!");
    const QString written = postScript ? dir_.filePath(QStringLiteral("job.ps")) : pdf;
    // Without this, a failed conversion would leave the previous job's PDF to be taken for the new
    // one.
    QFile::remove(pdf);
    QFile copy(written);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(data) != data.size()) return {};
    // Closing writes out the buffered data before ps2pdf opens the file.
    copy.close();
    if (postScript) RunTool(QStringLiteral("ps2pdf"), {written, pdf});
    return QFile::exists(pdf) ? pdf : QString();
}

QStringList PdfPageTexts(const QString& pdf) {
    const QString text = QString::fromUtf8(RunTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    QStringList pages = text.split(QChar('\f'));
    // A form feed ends each page, so "a\fb\f" splits into "a", "b" and an empty rest. Only that
    // rest is dropped; a blank last page keeps its entry.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    for (QString& page : pages)
        page = page.simplified();
    return pages;
}

std::vector<TPdfWord> PdfWords(const QString& pdf, int page) {
    const QString html = QString::fromUtf8(
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                 QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")}));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<TPdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The text is the fifth capture but comes first in the word; the numbers follow as left,
        // top, right and bottom, in points from the page's top left corner.
        words.push_back({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage PdfPageImage(const QString& pdf, int page, int pixelsPerInch) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QStringLiteral("-r"), QString::number(pixelsPerInch), QStringLiteral("-f"),
             QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    // With -singlefile the tool adds only ".png" to the prefix and no page number. The image is
    // loaded before the temporary directory is removed; if the tool failed, it is a null image.
    return QImage(prefix + QStringLiteral(".png"));
}

QString PdfInfo(const QString& pdf, const QString& key) {
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString& line : info.split(QChar('\n')))
        if (line.startsWith(key + QChar(':'))) return line.mid(key.size() + 1).trimmed();
    return {};
}
