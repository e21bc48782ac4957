#pragma once
// What the device tests share: a window stand-in for the screen device, real reports with
// labels, lines and shapes on an A4 page, and the private print server's queue with margins,
// whose jobs are read back as PDF with poppler-utils.

#include "report_fixture.h"

#include "report/engine/devices/screendevice.h"
#include "tests/support/queue_hold.h"

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

class TppLabel;
class TppLine;
class TppShape;
class TppSystemVariable;

// The viewer as the screen device sees it: a box of a given size, a zoom, and a log of what
// the device asked for.
class TFakeViewer : public IppScreenViewer {
public:
    TppZoomSettingType zoom = zs100Percent;
    int percentage = 100;
    TSize box{800, 600};
    bool boxVisible = true;
    // The texts of the shown page's updateable commands each time one was drawn again.
    QStringList repainted;
    int statusChanges = 0;
    int pageChanges = 0;
    TppScreenDevice* device = nullptr;

    TppZoomSettingType ViewerZoomSetting() const override { return zoom; }
    int ViewerZoomPercentage() const override { return percentage; }
    TColor ViewerPageColor() const override { return clWhite; }
    bool ViewerDesignerMode() const override { return false; }
    bool ViewerHasWindow() const override { return true; }
    TSize ViewerSize() const override { return box; }
    TSize ScrollBoxSize() const override { return box; }
    bool ScrollBoxVisible() const override { return boxVisible; }
    void ShowScrollBox(const std::function<void()>& makeBitmap) override {
        boxVisible = true;
        makeBitmap();
    }
    void ShowPaintBox() override {}
    void PaintPage() override {}
    void RepaintRect(const TRect& rect) override;
    void UpdateScrollBars() override {}
    void StatusChanged() override { ++statusChanges; }
    void PageChanged() override { ++pageChanges; }
    void ReportGone() override {}
};

// A real report on an A4 page with 10 mm margins.
class DeviceReportTest : public RealReportTest {
protected:
    TppBand* Band(int bandType, int height);
    // Arial 10 in a fixed box of 40 x 5 mm.
    TppLabel* AddLabel(TppBand* band, const char* name, const QString& caption, int left, int top);
    TppLine* AddLine(TppBand* band, const char* name, int left, int top, int width, int height);
    TppShape* AddShape(TppBand* band, const char* name, int left, int top, int width, int height);
    TppSystemVariable* AddSystemVariable(TppBand* band, TppVarType type, int left, int top);
    // A title label and a detail label showing each record's number: n records.
    void Records(int n);
};

// The part of the screen device's bitmap the page covers.
QImage PageImage(TppScreenDevice* device);
// How many dark pixels follow each other from (x, y) in the direction (dx, dy).
int DarkRun(const QImage& image, int x, int y, int dx, int dy);

// Runs a program; its standard output (empty when it fails, with the failure added).
QByteArray RunTool(const QString& program, const QStringList& arguments);

// The private print server's queue whose printable area leaves margins. Only one test at a
// time prints to it (the tests of a program run as processes of their own): each holds the
// queue for its life.
class TppProducer;

class TMarginsQueue {
public:
    TMarginsQueue();
    ~TMarginsQueue();
    TMarginsQueue(const TMarginsQueue&) = delete;
    TMarginsQueue& operator=(const TMarginsQueue&) = delete;

    // Empty when the print server is not running (the test skips).
    QString Name() const { return queue_.Held() ? queue_.Name() : QString(); }
    // The report prints here from now on, with no print or cancel dialog.
    void Receive(TppProducer* report) const;
    // The same; without a print server the running test is skipped and this says false.
    bool ReceiveOrSkip(TppProducer* report) const;
    // The job's output as a PDF file once the queue wrote it; empty after a minute.
    QString WaitForPdf();

private:
    THeldQueue queue_{"RL_CUPS_TEST_MARGINS", "RL_CUPS_TEST_MARGINS_OUTPUT"};
    QTemporaryDir dir_;
};

// Every page's text (pdftotext, layout kept), in page order.
QStringList PdfPageTexts(const QString& pdf);
// The words of a page with their boxes in points from the top-left corner of the paper
// (pdftotext -bbox).
struct TPdfWord {
    QString Text;
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};
std::vector<TPdfWord> PdfWords(const QString& pdf, int page);
// A page rasterised at the resolution given (pdftoppm, grey).
QImage PdfPageImage(const QString& pdf, int page, int pixelsPerInch);
// The pdfinfo line of a key ("Pages", "Page size").
QString PdfInfo(const QString& pdf, const QString& key);

// PDF points in a thousandth of a millimetre.
constexpr double kPointsPerThousandth = 72.0 / 25400.0;
