#pragma once
// A real report with a header band whose components get their design controls from a
// manager, as the designer window's do, and the drawing of one control as its cached bitmap
// holds it. No printers exist unless a test adds one, so text measures on the screen.

#include "designer/core/controls/designcontrol.h"
#include "designer/core/controls/designcontrolmanager.h"
#include "report/model/bands/band.h"
#include "report/model/report/report.h"
#include "tests/support/no_printers.h"

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

class DesignControlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A component of class T on the header band, in thousandths of a millimetre.
    template <class T> T* Add(const char* name, int left, int top, int width, int height) {
        auto* component = NewObject<T>(form);
        component->SetName(QString::fromLatin1(name));
        component->SetBand(header);
        component->SetBounds(left, top, width, height);
        return component;
    }
    TppDesignControl* Control(TppComponent* component) const {
        return manager->FindDesignControl(component);
    }
    // The control's drawing: white, then its content, as it paints into its cache.
    QImage Draw(TppComponent* component) const;

    std::unique_ptr<TNoPrinters> noPrinters = std::make_unique<TNoPrinters>();
    TComponent* form = nullptr;
    TppReport* report = nullptr;
    TppBand* header = nullptr;
    TppDesignControlManager* manager = nullptr;
};

// Pixels darker than mid grey in the area (clipped to the image).
int InkIn(const QImage& image, const TRect& area);
