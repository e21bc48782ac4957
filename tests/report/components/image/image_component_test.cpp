// The image components as the designer and stored layouts meet them: their defaults, sizing
// to the picture, the graphic type, captions, old layouts, by-name access, and each kind of
// picture streamed with the layout and read back.

#include "image_fixtures.h"
#include "report_fixtures.h"

#include "platform/core/streams.h"
#include "platform/graphics/graphic.h"
#include "report/components/image/dbimage.h"
#include "report/components/image/image.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/foundation/units.h"
#include "report/model/data/field.h"
#include "report/model/draw/drawimage.h"
#include "report/model/report/report.h"

#include <gtest/gtest.h>

namespace {

// Exercises the plain and the data-aware image component without printing: property setters,
// conversion of old layouts, access by property name, and a round trip of the form through text.
// Pictures come from the fixture files or, where only the size counts, from blank bitmaps. A
// recording designer shows which setters announce a change, and a listening communicator stands in
// for a data source by filling the picture it is handed.
int ScreenToMM(int pixels, int axis) {
    return ppUnitsToMMThousandths(utScreenPixels, axis, nullptr, static_cast<float>(pixels));
}

// The bitmap is only given a size and nothing is drawn on it, so use this where the pixels do not
// matter. The caller owns the picture and it goes with the returned pointer, which is why the
// tests rely on SetPicture copying it.
TOwned<TPicture> BitmapPicture(int width, int height) {
    TOwned<TPicture> picture(NewObject<TPicture>());
    picture->Bitmap()->SetSize(width, height);
    return picture;
}

// Hears event 69 and fills the picture its parameter points at.
class TPictureListener : public TppCommunicator {
    RL_CLASS(TPictureListener, TppCommunicator)
public:
    explicit TPictureListener(TComponent* owner) : TppCommunicator(owner) {
        // The mask selects the event this listener wants. EventNotify tests the ID as well, so a
        // different event would not be counted.
        EventMask().set(ppevGetPicture);
    }
    void EventNotify(TppCommunicator*, int eventID, TraParamList* params) override {
        if (eventID != ppevGetPicture || !params) return;
        TraValue value;
        params->ReadParamValue(0, value);
        // The parameter points at the picture to be filled, so assigning to that object is enough
        // and nothing is written back to the parameter list. The fixture picture lives only until
        // the end of the statement.
        if (auto* picture = dynamic_cast<TPicture*>(std::get<TObject*>(value)))
            picture->Assign(FixturePicture(QStringLiteral("picture.gif")).get());
        ++heard;
    }
    int heard = 0;
};

} // namespace

RL_DEFINE_CLASS(TPictureListener) {}

using ImageComponent = ImageReportTest;

TEST_F(ImageComponent, Defaults) {
    auto* image = NewObject<TppImage>(form.get());
    // The default size is 50 by 50 screen pixels, so the expected thousandths are worked out from
    // the screen's resolution, with axis 0 for the width and 1 for the height.
    EXPECT_EQ(image->mmWidth(), ScreenToMM(50, 0));
    EXPECT_EQ(image->mmHeight(), ScreenToMM(50, 1));
    EXPECT_TRUE(image->Center());
    EXPECT_FALSE(image->Stretch());
    EXPECT_FALSE(image->MaintainAspectRatio());
    EXPECT_FALSE(image->DirectDraw());
    EXPECT_FALSE(image->Transparent());
    EXPECT_FALSE(image->HasColor());
    EXPECT_FALSE(image->HasFont());
    EXPECT_FALSE(image->IsDataAware());
    auto* db = NewObject<TppDBImage>(form.get());
    EXPECT_TRUE(db->AutoDisplay());
    EXPECT_EQ(db->GraphicType(), "Bitmap");
    EXPECT_TRUE(db->IsDataAware());
}

TEST_F(ImageComponent, AutoSizeTakesThePicturesSizeAtTheSamePlace) {
    auto* image = Add<TppImage>("Logo", 12345, 6789, 20000, 20000);
    image->SetPicture(BitmapPicture(120, 80).get());
    EXPECT_EQ(image->mmWidth(), 20000); // not before AutoSize is on
    image->SetAutoSize(true);
    // The size is compared in screen pixels, one for each pixel of the bitmap, while the position
    // below must match to the thousandth of a millimetre.
    EXPECT_EQ(image->GetSpWidth(), 120);
    EXPECT_EQ(image->GetSpHeight(), 80);
    EXPECT_EQ(image->mmLeft(), 12345);
    EXPECT_EQ(image->mmTop(), 6789);
    // A new picture resizes again; an empty one leaves the size.
    image->SetPicture(BitmapPicture(30, 40).get());
    EXPECT_EQ(image->GetSpWidth(), 30);
    // Taking the picture away leaves nothing to size to, so the height stays at the 40 of the last
    // bitmap.
    image->SetPicture(nullptr);
    EXPECT_EQ(image->GetSpHeight(), 40);
}

TEST_F(ImageComponent, SettersAnnounceWhatTheyChange) {
    auto* designer = NewObject<TRecordingDesigner>(form.get());
    report->SetReportDesigner(designer);
    auto* image = Add<TppDBImage>("Photo", 0, 0, 10000, 10000);
    // Forgets what placing the image announced, so that the list holds only the calls below.
    designer->changing.clear();
    image->SetCenter(true);   // unchanged: nothing
    image->SetStretch(false); // announced also when unchanged
    image->SetMaintainAspectRatio(true);
    image->SetDirectDraw(true); // stored without announcement
    // An unregistered name is dropped before anything is announced, so GraphicType appears just
    // once in the list, for JPEG.
    image->SetGraphicType(QStringLiteral("TIFF"));
    image->SetGraphicType(QStringLiteral("JPEG"));
    image->SetPicture(BitmapPicture(3, 3).get());
    image->SetTransparent(true);
    EXPECT_EQ(designer->changing, (QStringList{"Stretch", "MaintainAspectRatio", "GraphicType",
                                               "Picture", "Transparent"}));
}

TEST_F(ImageComponent, GraphicTypeTakesOnlyRegisteredNames) {
    auto* image = Add<TppDBImage>("Photo", 0, 0, 10000, 10000);
    const struct {
        const char* Set;
        const char* Then;
        bool DirectDraw;
    } cases[] = {
        {"TIFF", "Bitmap", false},
        {"MetaFile", "MetaFile", true},
        {"jpeg", "jpeg", false},
        {"", "jpeg", false},
        {"metafile", "metafile", false}, // the registry finds it;
                                         // DirectDraw wants the case
        {"Bitmap", "Bitmap", false},
    };
    // The rows run on one image and build on each other: TIFF leaves the default Bitmap, MetaFile
    // turns DirectDraw on, and jpeg turns it off again and keeps its lower case. Reordering the
    // rows changes what they expect.
    for (const auto& c : cases) {
        image->SetGraphicType(QLatin1String(c.Set));
        EXPECT_EQ(image->GraphicType(), QLatin1String(c.Then)) << c.Set;
        EXPECT_EQ(image->DirectDraw(), c.DirectDraw) << c.Set;
    }
}

TEST_F(ImageComponent, CaptionAndDescriptionNameTheField) {
    auto* image = Add<TppDBImage>("Photo", 0, 0, 10000, 10000);
    image->SetUserName(QStringLiteral("Photo"));
    EXPECT_EQ(image->GetCaption(), "Photo");
    EXPECT_EQ(image->GetDescription(), "Photo");
    // With a field but no pipeline the caption is the bare field name, and the description puts
    // the user name before it. Once a pipeline is set, the field's alias takes the place of its
    // name in the caption.
    image->SetDataField(QStringLiteral("Scan"));
    EXPECT_EQ(image->GetCaption(), "Scan");
    EXPECT_EQ(image->GetDescription(), "Photo: Scan");
    TppTestPipeline* data = Make("plPictures", {{"Scan", dtBLOB}}, {});
    data->Fields(0)->SetFieldAlias(QStringLiteral("Scanned page"));
    image->SetDataPipeline(data);
    EXPECT_EQ(image->GetCaption(), "Scanned page");
}

TEST_F(ImageComponent, OldLayoutsDrawMetafilesDirectly) {
    const struct {
        const char* File;
        int Version;
        bool DirectDraw;
    } cases[] = {{"picture.emf", 4200, true},
                 {"picture.emf", 4201, false},
                 {"picture.bmp", 4200, false},
                 {"picture.bmp", 3000, false}};
    for (const auto& c : cases) {
        auto* image = Add<TppImage>("Logo", 0, 0, 10000, 10000);
        image->SetPicture(FixturePicture(QLatin1String(c.File)).get());
        // Up to version 4200 the flag starts as the opposite of the expected result, so the
        // conversion has to change it: false to true for the metafile, true to false for the
        // bitmaps. At 4201 it starts false and must stay so.
        image->SetDirectDraw(!c.DirectDraw && c.Version <= 4200);
        image->ConvertVersion(c.Version);
        EXPECT_EQ(image->DirectDraw(), c.DirectDraw) << c.File << " " << c.Version;
        // The next row adds another component named Logo, so this one has to go first.
        image->Free();
    }
}

TEST_F(ImageComponent, ByName) {
    auto* image = Add<TppDBImage>("Photo", 0, 0, 10000, 10000);
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(image->ClassType());
    ASSERT_TRUE(rtti);
    for (const char* name :
         {"Center", "DirectDraw", "MaintainAspectRatio", "Stretch", "Transparent"}) {
        TraValue value;
        ASSERT_TRUE(rtti->SetPropValue(image, QLatin1String(name), TraValue(true))) << name;
        ASSERT_TRUE(rtti->GetPropValue(image, QLatin1String(name), value)) << name;
        EXPECT_EQ(std::get<bool>(value), true) << name;
    }
    // The typed getters confirm that writing by name reached the component itself and not just the
    // by-name reader.
    EXPECT_TRUE(image->Stretch());
    EXPECT_TRUE(image->MaintainAspectRatio());

    TraPropList list;
    rtti->GetPropList(image, &list);
    EXPECT_GE(list.IndexOf(QStringLiteral("Picture")), 0);
    EXPECT_GE(list.IndexOf(QStringLiteral("LoadPicture")), 0);
    TraPropDescription desc;
    ASSERT_TRUE(rtti->GetPropDescription(image->ClassType(), QStringLiteral("Picture"), desc));
    EXPECT_EQ(desc.DataType, daObjectInPlace);
    EXPECT_EQ(desc.PropClass, TPicture::StaticClass());
    ASSERT_TRUE(rtti->GetPropDescription(image->ClassType(), QStringLiteral("OnGetPicture"), desc));
    EXPECT_EQ(desc.EventID, ppevGetPicture);
    ASSERT_TRUE(desc.Params);
    EXPECT_EQ(desc.Params->Names(0), "aPicture");

    // Reading the picture loads the current record's: here the listener hands one over.
    auto* listener = NewObject<TPictureListener>(form.get());
    image->AddEventSubscriber(listener);
    TraValue picture;
    // Reading by name raises the event, whose listener loads the GIF, hence the count of one.
    // LoadPicture raises it again and makes it two.
    ASSERT_TRUE(rtti->GetPropValue(image, QStringLiteral("Picture"), picture));
    EXPECT_EQ(listener->heard, 1);
    auto* read = dynamic_cast<TPicture*>(std::get<TObject*>(picture));
    ASSERT_TRUE(read && read->Graphic());
    EXPECT_EQ(read->Graphic()->ClassName(), "TGIFImage");
    EXPECT_TRUE(rtti->CallMethod(image, QStringLiteral("LoadPicture"), nullptr));
    EXPECT_EQ(listener->heard, 2);

    // Writing copies.
    TOwned<TPicture> bitmap = BitmapPicture(7, 5);
    EXPECT_TRUE(rtti->SetPropValue(image, QStringLiteral("Picture"), TraValue(bitmap.get())));
    // The listener is still subscribed, yet the width is 7 and not the GIF's 16: the component's
    // own getter returns the stored picture without asking for the record's. That makes it the
    // right way to look at what was just written.
    EXPECT_EQ(image->Picture()->Width(), 7);
    // Different graphic objects show that the image does not share the caller's, which is freed at
    // the end of the test.
    EXPECT_NE(image->Picture()->Graphic(), bitmap->Graphic());
}

TEST_F(ImageComponent, EachKindOfPictureStreamsWithTheLayout) {
    const char* files[] = {"picture.bmp", "picture.gif", "picture.ico",
                           "picture.jpg", "picture.png", "picture.emf"};
    int left = 0;
    for (const char* file : files) {
        // The file's extension serves as the component name, as in "bmp", and the second loop
        // derives it the same way to find the pair in both forms.
        const QByteArray name = QByteArray(file).split('.').at(1);
        auto* image = Add<TppImage>(name.constData(), left, 0, 10000, 5000);
        image->SetPicture(FixturePicture(QLatin1String(file)).get());
        // Center and Stretch are set against their defaults of true and false, so a layout that
        // lost them would read back differently.
        image->SetCenter(false);
        image->SetStretch(true);
        left += 10000;
    }
    // The whole form goes out as text and comes back as a second form, which leaves the first one
    // intact for comparison.
    TOwned<TPipelineForm> copy = ReadForm(ToText(form.get()));
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const QString name = QString::fromLatin1(file).section('.', 1);
        auto* original = dynamic_cast<TppImage*>(form->FindComponent(name));
        auto* read = dynamic_cast<TppImage*>(copy->FindComponent(name));
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->Center());
        EXPECT_TRUE(read->Stretch());
        EXPECT_EQ(read->mmLeft(), original->mmLeft());
        ASSERT_TRUE(read->Picture()->Graphic());
        EXPECT_EQ(read->Picture()->Graphic()->ClassName(),
                  original->Picture()->Graphic()->ClassName());
        EXPECT_EQ(read->Picture()->Width(), 16);
        // Compares the pictures pixel by pixel as images, which suits all six kinds whatever form
        // their data takes in the layout.
        EXPECT_EQ(read->Picture()->Graphic()->ToImage(), original->Picture()->Graphic()->ToImage());
    }
}
