#pragma once
// Images on a report as a form holds it: the picture fixtures of tests/data/images, a report
// printed through the real engine into a device that keeps every picture it is handed and
// draws it as the screen at 100 % would, and the registered graphic classes.

#include "pipeline_fixtures.h"

#include "platform/graphics/types.h"
#include "platform/printing/fakespooler.h"
#include "platform/printing/spooler.h"
#include "report/model/devices/device.h"

#include <QImage>
#include <memory>
#include <vector>

class TPicture;
class TppBand;
class TppReport;

// A fixture file: its path, and its bytes.
QString FixturePath(const QString& name);
QByteArray Fixture(const QString& name);
// A picture loaded from a fixture file.
TOwned<TPicture> FixturePicture(const QString& name);

// One picture as a page carried it.
struct TImageRecord {
    int Page = 0;
    QString Name;         // the command's image name
    QString GraphicClass; // "" without a picture
    QImage Picture;
    TRect Bounds; // left, top, width, height in thousandths of a millimetre
};

// Keeps the image commands of every drawn page, and draws each drawn page's pictures on
// white at 96 pixels per inch.
class TImageDevice : public TppDevice {
    RL_CLASS(TImageDevice, TppDevice)
public:
    explicit TImageDevice(TComponent* owner) : TppDevice(owner) {}
    void ReceivePage(TppPage* page) override;

    std::vector<TImageRecord> images;
    std::vector<QImage> drawn;
};

// A report on a page of 100 by 30 mm without margins, its detail band 30 mm high, and its
// pages requested by the device.
class ImageReportTest : public DataTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A component of class T on the detail band, named and placed.
    template <class T> T* Add(const char* name, int left, int top, int width, int height) {
        auto* c = NewObject<T>(form.get());
        c->SetName(QString::fromLatin1(name));
        c->SetBand(Detail());
        c->SetBounds(left, top, width, height);
        return c;
    }
    TppBand* Detail();
    // Prints every page to the device; the error of a failed generation is caught and
    // answered.
    QString Print() { return PrintTo(device); }
    static QString PrintTo(TImageDevice* device);

    TppReport* report = nullptr;
    TImageDevice* device = nullptr;

private:
    TFakeSpooler spooler_;
    std::unique_ptr<TSpoolerOverride> swap_;
};
