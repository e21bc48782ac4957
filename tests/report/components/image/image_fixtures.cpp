/*
 * Loads picture files for the tests and prints a small report into a device that records what
 * reaches it. SetUp builds a form holding the report and the device and ties the device to the
 * report's publisher. PrintTo then requests the pages, which arrive at ReceivePage, where images
 * and drawn are filled. Both vectors only grow here, so a test that prints twice has to clear what
 * it wants to count afresh.
 */
#include "image_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/exceptions.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "report/components/image/imagepainter.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/papers.h"
#include "report/foundation/printersetup.h"
#include "report/model/bands/band.h"
#include "report/model/devices/publisher.h"
#include "report/model/draw/drawimage.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"
#include "report/model/report/report.h"

#include "rl_test_data.h"

#include <QFile>
#include <cmath>

RL_DEFINE_CLASS(TImageDevice) {}

QString FixturePath(const QString& name) {
    return QStringLiteral(RL_TEST_DATA "/images/") + name;
}

// A file that cannot be opened marks the test as failed but does not stop it; the caller then gets
// an empty array.
QByteArray Fixture(const QString& name) {
    QFile file(FixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << "no fixture " << name.toStdString();
    return file.readAll();
}

TOwned<TPicture> FixturePicture(const QString& name) {
    TOwned<TPicture> picture(NewObject<TPicture>());
    picture->LoadFromFile(FixturePath(name));
    return picture;
}

namespace {
int ToPixels(int thousandths) {
    return static_cast<int>(std::lround(thousandths * 96.0 / 25400.0));
}
} // namespace

void TImageDevice::ReceivePage(TppPage* page) {
    inherited::ReceivePage(page);
    // Calculation pages leave no trace in either vector, so tests can count records and pages
    // exactly.
    if (page->Calculation()) return;
    QImage drawing(ToPixels(100000), ToPixels(30000), QImage::Format_RGB32);
    drawing.fill(Qt::white);
    TOwned<TCanvas> canvas(NewObject<TCanvas>(&drawing));
    for (int i = 0; i < page->GetDrawCommandCount(); ++i) {
        auto* command = dynamic_cast<TppDrawImage*>(page->GetDrawCommand(i));
        if (!command) continue;
        TGraphic* graphic = command->Picture()->Graphic();
        images.push_back(
            {page->AbsolutePageNo(), command->ImageName(),
             graphic ? graphic->ClassName() : QString(), graphic ? graphic->ToImage() : QImage(),
             Rect(command->Left(), command->Top(), command->Width(), command->Height())});
        // Size is rounded apart from position, so pictures of equal width cover equally many
        // pixels wherever they stand: 18000 is 68 at any left edge.
        const int left = ToPixels(command->Left());
        const int top = ToPixels(command->Top());
        ppDrawImageCommand(
            canvas.get(), command,
            Rect(left, top, left + ToPixels(command->Width()), top + ToPixels(command->Height())),
            1.0, 1.0);
    }
    canvas->ReleaseHandle();
    drawn.push_back(drawing);
}

void ImageReportTest::SetUp() {
    // The device goes into the form's stream with the report.
    RegisterClass(TImageDevice::StaticClass());
    // The override must be in place before the refresh, so that the printer list is built from the
    // fake spooler.
    swap_ = std::make_unique<TSpoolerOverride>(spooler_);
    ppGetPrinterList()->Refresh();
    form->SetName(QStringLiteral("Form1"));
    report = NewObject<TppReport>(form.get());
    report->SetName(QStringLiteral("rptImages"));
    // Units come before the paper size, so that 100 and 30 are taken as millimetres.
    report->SetUnits(utMillimeters);
    TppPrinterSetup* setup = report->PrinterSetup();
    setup->SetUnits(utMillimeters);
    setup->SetPaperWidth(100);
    setup->SetPaperHeight(30);
    for (auto margin : {&TppPrinterSetup::SetMarginLeft, &TppPrinterSetup::SetMarginRight,
                        &TppPrinterSetup::SetMarginTop, &TppPrinterSetup::SetMarginBottom})
        (setup->*margin)(0);
    report->EnsureBands();
    // The detail band alone fills each page.
    for (int type : {ppbtHeader, ppbtFooter})
        if (TppBand* band = report->GetBand(type, 0)) band->Free();
    // Equal to the paper height with no margins, so each record takes a page of its own.
    Detail()->SetmmHeight(30000);
    device = NewObject<TImageDevice>(form.get());
    device->SetPublisher(report->Publisher());
}

// The form goes first, taking the report and device it owns while the fake spooler still stands.
// The list is refreshed only after the override has ended.
void ImageReportTest::TearDown() {
    form.reset();
    swap_.reset();
    ppGetPrinterList()->Refresh();
    UnRegisterClass(TImageDevice::StaticClass());
}

TppBand* ImageReportTest::Detail() {
    return report->GetBand(ppbtDetail, 0);
}

// An empty answer means the print succeeded. It is static and takes the device, so a test can also
// print a copy of the report.
QString ImageReportTest::PrintTo(TImageDevice* device) {
    TppPageRequest request;
    request.SetPageSetting(psAll);
    device->SetPageRequest(&request);
    try {
        device->RequestPage();
    } catch (const Exception& e) {
        return e.Message();
    }
    return {};
}
