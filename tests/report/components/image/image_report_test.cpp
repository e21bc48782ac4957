// Images printed by a report through the real engine: pictures of each type from the layout
// (streamed and read back) and from data fields, drawn as the screen shows them and compared
// with the reference pictures; each record's picture under its own name; pictures that cannot
// be read; and files named by the data, which are only ever read.

#include "image_fixtures.h"

#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/image.h"
#include "report/components/image/imagepainter.h"
#include "report/foundation/language.h"
#include "report/model/report/report.h"
#include "tests/support/reference_image.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

// One row of the layouts: at its own size from the top left and centred, stretched, and
// stretched keeping the aspect ratio from the top left and centred.
struct LayoutCase {
    // Also becomes the component's name in AddRow.
    const char* Name;
    bool Stretch;
    bool MaintainAspectRatio;
    bool Center;
};
// Aspect ratio without stretching has no entry here; the ImageRect test covers that combination by
// calculation.
const LayoutCase kLayouts[] = {
    {"OwnSize", false, false, false},        {"OwnSizeCentred", false, false, true},
    {"Stretched", true, false, false},       {"AspectKept", true, true, false},
    {"AspectKeptCentred", true, true, true},
};

// Turns each byte into the character of the same value, so binary picture data survives the trip
// through a string Variant. Decoding it as UTF-8 would replace invalid sequences and damage the
// picture.
QString Latin1(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

} // namespace

// The row is a template so that the same five placements serve both TppImage and TppDBImage, and
// the tests of layout pictures and field pictures cover the same geometry.
class ImageLayouts : public ImageReportTest {
protected:
    // A row of images, one per layout, 18 by 12 mm each, 2 mm apart.
    template <class T> std::vector<T*> AddRow() {
        std::vector<T*> row;
        int left = 1000;
        for (const LayoutCase& c : kLayouts) {
            T* image = Add<T>(c.Name, left, 2000, 18000, 12000);
            image->SetStretch(c.Stretch);
            image->SetMaintainAspectRatio(c.MaintainAspectRatio);
            image->SetCenter(c.Center);
            row.push_back(image);
            // Left edges run 1000, 20500, 40000, 59500 and 79000, so the last image ends at 97000,
            // inside the page width of 100000.
            left += 19500;
        }
        return row;
    }
};

// The row is built once and only its pictures change from case to case. What prints is never the
// fixture's own report but a copy read back from text, so a picture that streams badly shows up as
// a difference from the reference. The raster types share one reference image; the metafile has
// its own.
TEST_F(ImageLayouts, PicturesOfEachTypeFromTheLayoutDrawAsTheReference) {
    const struct {
        const char* File;
        const char* Reference;
    } cases[] = {
        {"picture.bmp", "images/layouts.png"}, {"picture.png", "images/layouts.png"},
        {"picture.gif", "images/layouts.png"}, {"picture.jpg", "images/layouts.png"},
        {"picture.ico", "images/layouts.png"}, {"picture.emf", "images/layouts-metafile.png"},
    };
    std::vector<TppImage*> row = AddRow<TppImage>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        for (TppImage* image : row)
            image->SetPicture(FixturePicture(QLatin1String(c.File)).get());
        // The layout as a template carries it: written and read back before it prints.
        TOwned<TPipelineForm> copy = ReadForm(ToText(form.get()));
        // Found by the name SetUp gave the report; the assertion catches both a missing component
        // and one of another class.
        auto* copied = dynamic_cast<TppReport*>(copy->FindComponent(QStringLiteral("rptImages")));
        ASSERT_TRUE(copied);
        // The copy has its own publisher, so it needs a device bound to that one; the fixture's
        // device would receive nothing from it. The copied form owns this device, and both go at
        // the end of the round.
        auto* copyDevice = NewObject<TImageDevice>(copy.get());
        copyDevice->SetPublisher(copied->Publisher());
        ASSERT_EQ(PrintTo(copyDevice), QString());
        ASSERT_EQ(copyDevice->drawn.size(), 1u);
        ExpectMatchesReference(copyDevice->drawn[0], QLatin1String(c.Reference));
    }
}

// Checks the rectangle calculation alone, without a report or a canvas, so a failure here
// separates wrong geometry from wrong drawing.
TEST(ImageRect, StretchAspectAndCentre) {
    // A 16 x 8 picture in bounds 100 x 30 from (10, 20); scale 2 for a 192 per inch device.
    const TRect bounds = Rect(10, 20, 110, 50);
    // Unstretched, the scale multiplies the picture: 16 x 8 at 2 is 32 x 16, ending at (42, 36).
    // Centring halves the spare room: 10 + (100 - 16) / 2 = 52 and 20 + (30 - 8) / 2 = 31. Plain
    // stretching fills the bounds whatever the scale. With the aspect kept, the smaller of 100 /
    // 16 = 6.25 and 30 / 8 = 3.75 wins, giving 60 x 30, which centred starts at 10 + (100 - 60) /
    // 2 = 30.
    const struct {
        TppImageLayout Layout;
        double Scale;
        TRect Expected;
    } cases[] = {
        {{false, false, false}, 1.0, Rect(10, 20, 26, 28)},
        {{false, false, false}, 2.0, Rect(10, 20, 42, 36)},
        {{false, true, true}, 1.0, Rect(52, 31, 68, 39)}, // aspect only counts when stretching
        {{true, false, false}, 2.0, Rect(10, 20, 110, 50)},
        {{true, true, false}, 1.0, Rect(10, 20, 70, 50)}, // the height decides
        {{true, true, true}, 1.0, Rect(30, 20, 90, 50)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ppCalcImageRect(bounds, 16, 8, c.Scale, c.Scale, c.Layout), c.Expected)
            << c.Layout.Stretch << c.Layout.MaintainAspectRatio << c.Layout.Center << c.Scale;
    // A wide frame: the width decides; a picture larger than the frame is centred over it.
    EXPECT_EQ(ppCalcImageRect(Rect(0, 0, 40, 100), 16, 8, 1, 1, {true, true, true}),
              Rect(0, 40, 40, 60));
    // The spare room is negative here, (10 - 16) / 2 = -3 and (4 - 8) / 2 = -2, and the result is
    // not clipped to the frame.
    EXPECT_EQ(ppCalcImageRect(Rect(0, 0, 10, 4), 16, 8, 1, 1, {false, false, true}),
              Rect(-3, -2, 13, 6));
}

// --- pictures from data fields ------------------------------------------------------------------

struct FieldCase {
    // Passed to SetGraphicType and reused as the test's name suffix, so it must stay unique and
    // hold only letters, digits or underscores.
    const char* GraphicType;
    const char* File;
    // The class expected of the loaded graphic. Its spelling need not follow the graphic type:
    // "MetaFile" goes with "TMetafile".
    const char* GraphicClass;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages instead of raw bytes. It has nothing to do with ImageReportTest::PrintTo.
void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.GraphicType;
}

// The fixture base already derives from the GoogleTest test class, so only the parameter interface
// is added, not TestWithParam, which would bring in a second test base.
class FieldPictures : public ImageLayouts, public ::testing::WithParamInterface<FieldCase> {};

// One record carries the same picture twice, as bytes and as a path. Five images read the bytes in
// the different layouts and a sixth reads the file, all on one page.
TEST_P(FieldPictures, FromABlobAndFromAFileNamedByAStringField) {
    const FieldCase& c = GetParam();
    const QString path = FixturePath(QLatin1String(c.File));
    TppTestPipeline* data =
        Make("plPictures", {{"Blob", dtBLOB}, {"Path", dtString}},
             {{Variant(Latin1(Fixture(QLatin1String(c.File)))), Variant(path)}});
    report->SetDataPipeline(data);
    std::vector<TppDBImage*> row = AddRow<TppDBImage>();
    for (TppDBImage* image : row) {
        image->SetDataPipeline(data);
        image->SetDataField(QStringLiteral("Blob"));
        image->SetGraphicType(QLatin1String(c.GraphicType));
    }
    // From the file the string field names, in the row below.
    auto* fromFile = Add<TppDBImage>("FromFile", 1000, 16000, 18000, 12000);
    // No graphic type is set on this image, yet the loop below expects the same class from it as
    // from the blob images.
    fromFile->SetDataPipeline(data);
    fromFile->SetDataField(QStringLiteral("Path"));
    fromFile->SetStretch(true);

    ASSERT_EQ(Print(), QString());
    // Five layouts and the one from the file; a second page or a dropped image would change the
    // count.
    ASSERT_EQ(device->images.size(), row.size() + 1);
    for (const TImageRecord& r : device->images) {
        EXPECT_EQ(r.GraphicClass, QLatin1String(c.GraphicClass)) << r.Name.toStdString();
        EXPECT_EQ(r.Picture.size(), QSize(16, 8));
    }
    // The std::string makes this a comparison of text; two plain char pointers would be compared
    // by address.
    const bool metafile = c.GraphicType == std::string("MetaFile");
    // Every type draws the same.
    ExpectMatchesReference(device->drawn[0], metafile ? QStringLiteral("images/fields-metafile.png")
                                                      : QStringLiteral("images/fields.png"));
}

INSTANTIATE_TEST_SUITE_P(EachType, FieldPictures,
                         ::testing::Values(FieldCase{"Bitmap", "picture.bmp", "TBitmap"},
                                           FieldCase{"GIF", "picture.gif", "TGIFImage"},
                                           FieldCase{"Icon", "picture.ico", "TIcon"},
                                           FieldCase{"JPEG", "picture.jpg", "TJPEGImage"},
                                           FieldCase{"PNG", "picture.png", "TPngImage"},
                                           FieldCase{"MetaFile", "picture.emf", "TMetafile"}),
                         [](const auto& info) { return std::string(info.param.GraphicType); });

// The first two records hold identical bytes, so differing names can only come from the record's
// position, not from the picture. The expected name joins component, pipeline, field and position:
// Scan, plPictures, Scan, 0. The third record is empty but still yields a command with a name.
TEST_F(ImageReportTest, EachRecordsPictureGoesUnderItsOwnName) {
    TppTestPipeline* data = Make("plPictures", {{"Scan", dtBLOB}},
                                 {{Variant(Latin1(Fixture("picture.png")))},
                                  {Variant(Latin1(Fixture("picture.png")))},
                                  {Variant(QString())}});
    report->SetDataPipeline(data);
    auto* image = Add<TppDBImage>("Scan", 0, 0, 20000, 10000);
    image->SetDataPipeline(data);
    image->SetDataField(QStringLiteral("Scan"));
    image->SetGraphicType(QStringLiteral("PNG"));
    auto* logo = Add<TppImage>("Logo", 30000, 0, 20000, 10000);
    logo->SetPicture(FixturePicture(QStringLiteral("picture.bmp")).get());

    ASSERT_EQ(Print(), QString());
    QStringList names;
    for (const TImageRecord& r : device->images)
        names << QStringLiteral("%1:%2").arg(r.Page).arg(r.Name);
    // The data-aware image names record positions; the layout's picture keeps one name.
    EXPECT_EQ(names, (QStringList{"1:ScanplPicturesScan0", "1:Logo0", "2:ScanplPicturesScan1",
                                  "2:Logo0", "3:ScanplPicturesScan2", "3:Logo0"}));
    // Each page gives two records, Scan and then Logo, so index 4 is Scan on page 3.
    EXPECT_EQ(device->images[4].GraphicClass, QString()); // the empty record: no picture
    // Printed again, each record's picture has the name it had.
    const QStringList first = names;
    // The device only appends; without clearing, the second list would begin with the six names of
    // the first print.
    device->images.clear();
    report->Reset();
    ASSERT_EQ(Print(), QString());
    names.clear();
    for (const TImageRecord& r : device->images)
        names << QStringLiteral("%1:%2").arg(r.Page).arg(r.Name);
    EXPECT_EQ(names, first);
}

// Every blob disagrees with its graphic type: a file that is no picture, PNG data announced as
// JPEG, and four bytes as a metafile. The length given for those four bytes keeps the zeros, at
// which a plain C string would end.
TEST_F(ImageReportTest, AnUnreadablePictureFailsThePrintAndEmptiesThePictureInTheDesigner) {
    const struct {
        const char* GraphicType;
        QByteArray Blob;
    } cases[] = {
        {"Bitmap", Fixture("not-a-picture.png")}, // through the pipeline's field picture
        {"JPEG", Fixture("picture.png")},
        {"MetaFile", QByteArray("\x01\x00\x00\x00", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.GraphicType);
        TppTestPipeline* data = Make("plBroken", {{"Scan", dtBLOB}}, {{Variant(Latin1(c.Blob))}});
        report->SetDataPipeline(data);
        auto* image = Add<TppDBImage>("Scan", 0, 0, 20000, 10000);
        image->SetDataPipeline(data);
        image->SetDataField(QStringLiteral("Scan"));
        image->SetGraphicType(QLatin1String(c.GraphicType));
        const QString error = Print();
        EXPECT_TRUE(error.contains(ppGetLanguageText(290))) << error.toStdString();
        // The list is not cleared between rounds, so this also confirms that no earlier case let a
        // picture through.
        EXPECT_TRUE(device->images.empty());
        // Outside a print the picture is only emptied.
        image->SetPicture(FixturePicture(QStringLiteral("picture.bmp")).get());
        // A valid bitmap was assigned just before, so the null graphic below shows that loading
        // emptied the picture, not that it was empty all along.
        EXPECT_NO_THROW(image->LoadPicture());
        EXPECT_EQ(image->Picture()->Graphic(), nullptr);
        // The image goes before the pipeline it reads from, and both go before the next round
        // creates components with the same names.
        image->Free();
        data->Free();
        report->Reset();
    }
}

// Success depends on both the file's name and its contents: real PNG data called .txt fails, and
// so does a .png that holds no picture. A missing file or an empty path is no error and prints an
// image without a picture, while a directory or a pipe fails the print.
TEST_F(ImageReportTest, AFileNamedByTheDataIsOnlyReadAndOnlyWhenItIsAPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString readOnly = dir.filePath(QStringLiteral("read-only.png"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("picture.png")), readOnly));
    // Mode 0444 lets an ordinary user read but not write, so a load that asked for write access
    // would be refused.
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString pipe = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString textAsPng = FixturePath(QStringLiteral("not-a-picture.png"));
    const QString pngAsText = dir.filePath(QStringLiteral("picture.txt"));
    ASSERT_TRUE(QFile::copy(FixturePath(QStringLiteral("picture.png")), pngAsText));

    const struct {
        QString Path;
        const char* GraphicClass; // "" for no picture
        bool Fails;
    } cases[] = {
        {readOnly, "TPngImage", false},
        {dir.filePath(QStringLiteral("missing.png")), "", false},
        {QString(), "", false},
        {textAsPng, "", true},
        {pngAsText, "", true},
        {dir.path(), "", true},
        {pipe, "", true}, // never opened: a pipe would wait for a writer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        TppTestPipeline* data = Make("plFiles", {{"Path", dtString}}, {{Variant(c.Path)}});
        report->SetDataPipeline(data);
        auto* image = Add<TppDBImage>("Scan", 0, 0, 20000, 10000);
        image->SetDataPipeline(data);
        image->SetDataField(QStringLiteral("Path"));
        // Successful cases leave a record behind, and the count of one below must be this round's
        // alone.
        device->images.clear();
        const QString error = Print();
        if (c.Fails) {
            EXPECT_TRUE(error.contains(ppGetLanguageText(290))) << error.toStdString();
            // The message has to name the offending file as well, so that the user can tell which
            // record's path was at fault.
            EXPECT_TRUE(error.contains(c.Path)) << error.toStdString();
        } else {
            EXPECT_EQ(error, QString());
            ASSERT_EQ(device->images.size(), 1u);
            EXPECT_EQ(device->images[0].GraphicClass, QLatin1String(c.GraphicClass));
        }
        image->Free();
        data->Free();
        report->Reset();
    }
    // Nothing was written.
    EXPECT_EQ(Fixture(QStringLiteral("picture.png")), [&] {
        // Reads the read-only copy back and compares it byte for byte with the fixture it was made
        // from.
        QFile f(readOnly);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }());
}

// The field holds a bitmap and the handler supplies a JPEG, so the graphic's class tells which of
// them reached the page. The first print has no handler and must still yield an image command,
// only without a graphic.
TEST_F(ImageReportTest, WithoutAutoDisplayOnlyTheUsersCodeGivesAPicture) {
    TppTestPipeline* data =
        Make("plPictures", {{"Scan", dtBLOB}}, {{Variant(Latin1(Fixture("picture.bmp")))}});
    report->SetDataPipeline(data);
    auto* image = Add<TppDBImage>("Scan", 0, 0, 20000, 10000);
    image->SetDataPipeline(data);
    image->SetDataField(QStringLiteral("Scan"));
    image->SetAutoDisplay(false);
    ASSERT_EQ(Print(), QString());
    ASSERT_EQ(device->images.size(), 1u);
    EXPECT_EQ(device->images[0].GraphicClass, QString());

    int asked = 0;
    // The handler fills the picture it is handed. It counts through a reference to a local, so
    // that local has to outlive the last print.
    image->OnGetPicture = TppPictureEvent::FromFunction([&](TObject*, TPicture* picture) {
        ++asked;
        picture->Assign(FixturePicture(QStringLiteral("picture.jpg")).get());
    });
    report->Reset();
    device->images.clear();
    ASSERT_EQ(Print(), QString());
    // A lower bound, since the number of times the engine asks is not fixed here; the number of
    // images on the page is checked exactly.
    EXPECT_GE(asked, 1);
    ASSERT_EQ(device->images.size(), 1u);
    EXPECT_EQ(device->images[0].GraphicClass, "TJPEGImage");
}
