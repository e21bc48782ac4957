/*
 * Sets up a report with a header band and a manager that supplies design controls, then renders
 * one control to a QImage. Components need the form and band made in SetUp, so they can only be
 * added afterwards. Tests judge the image by counting the dark pixels in an area of it.
 */
#include "controls_fixtures.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "report/model/bands/basicbands.h"

void DesignControlTest::SetUp() {
    form = NewObject<TComponent>(nullptr);
    report = NewObject<TppReport>(form);
    report->SetName(QStringLiteral("rptControls"));
    header = NewObject<TppHeaderBand>(form);
    header->SetName(QStringLiteral("ppHeaderBand1"));
    header->SetReport(report);
    header->SetmmHeight(100000);
    manager = NewObject<TppDesignControlManager>(nullptr);
    manager->SetReport(report);
}

void DesignControlTest::TearDown() {
    // The manager has no owner and holds the report, so it goes before the form that owns the
    // report.
    manager->Free();
    form->Free();
}

QImage DesignControlTest::Draw(TppComponent* component) const {
    TppDesignControl* control = Control(component);
    if (!control) return {};
    TCanvas* canvas = control->GetCacheCanvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, control->CacheBitmap()->Width(), control->CacheBitmap()->Height()));
    control->DrawContent(canvas);
    canvas->ReleaseHandle();
    return control->CacheBitmap()->ToImage();
}

int InkIn(const QImage& image, const TRect& area) {
    int ink = 0;
    for (int y = std::max(0, area.Top); y < std::min(area.Bottom, image.height()); ++y)
        for (int x = std::max(0, area.Left); x < std::min(area.Right, image.width()); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}
