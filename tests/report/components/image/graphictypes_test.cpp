// The graphic-type registry and the picture classes behind it: each type reads its own file
// form and refuses another, and the registry lists what the class registry holds.

#include "image_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "platform/graphics/encodedimage.h"
#include "platform/graphics/graphic.h"
#include "report/components/image/graphictypes.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Tests the lookup from a graphic type's name to its picture class, then the classes themselves
// against one small fixture file per type. The table kTypes drives the file tests: NewGraphic
// creates an object from the type name alone, and the test loads streams into it. The type list is
// shared by the whole program, so a test that alters it puts it back through a scope guard.
const QStringList kAllTypes = {"Bitmap", "GIF", "Icon", "JPEG", "MetaFile", "PNG"};

struct TypeCase {
    const char* Type;
    const char* File;
    const char* ClassName;
};

// Each row ties a type name to its fixture and to the class that must come out of the registry.
// The refusal test also uses the other rows' files as wrong input.
const TypeCase kTypes[] = {
    {"Bitmap", "picture.bmp", "TBitmap"}, {"GIF", "picture.gif", "TGIFImage"},
    {"Icon", "picture.ico", "TIcon"},     {"JPEG", "picture.jpg", "TJPEGImage"},
    {"PNG", "picture.png", "TPngImage"},  {"MetaFile", "picture.emf", "TMetafile"},
};

TOwned<TGraphic> NewGraphic(const QString& type) {
    TClass cls = ppGetGraphicClass(type);
    if (!cls) return nullptr;
    TOwned<TGraphic> graphic(dynamic_cast<TGraphic*>(cls->Create(nullptr)));
    // The object comes from its class reference and not from NewObject, so this step is called by
    // hand. An unknown type has already returned null above.
    graphic->AfterConstruction();
    return graphic;
}

} // namespace

TEST(GraphicTypes, SortedAndFoundWithoutRegardToCase) {
    EXPECT_EQ(ppGetGraphicTypes(), kAllTypes);
    EXPECT_EQ(ppGetGraphicClass(QStringLiteral("jpeg")), TJPEGImage::StaticClass());
    EXPECT_EQ(ppGetGraphicClass(QStringLiteral("METAFILE")), TMetafile::StaticClass());
    EXPECT_EQ(ppGetGraphicClass(QStringLiteral("Tiff")), nullptr);
}

TEST(GraphicTypes, OnlyTheRegisteredPictureClassesAreListed) {
    // As on a system whose image readers know none of the three formats.
    UnRegisterEncodedImageClasses();
    // Drops the list built so far, so that the next request builds it from the classes still
    // registered. Without this the three removed formats could still be listed.
    ppFreeGraphicTypes();
    // Registers the classes again and drops the shortened list, together with the "gif" entry
    // added below, so that later tests find the six types again.
    const auto restore = qScopeGuard([] {
        RegisterEncodedImageClasses();
        ppFreeGraphicTypes();
    });
    EXPECT_EQ(ppGetGraphicTypes(), (QStringList{"Bitmap", "Icon", "MetaFile"}));
    EXPECT_EQ(ppGetGraphicClass(QStringLiteral("GIF")), nullptr);
    // A type registered by name is sorted in.
    ppRegisterGraphicType(QStringLiteral("gif"), TGIFImage::StaticClass());
    // The name keeps its lower case but sorts as if case did not count; by character code "gif"
    // would come last.
    EXPECT_EQ(ppGetGraphicTypes(), (QStringList{"Bitmap", "gif", "Icon", "MetaFile"}));
}

TEST(GraphicTypes, RegisteringANameAgainReplacesItsClass) {
    const auto restore = qScopeGuard([] { ppFreeGraphicTypes(); });
    ppRegisterGraphicType(QStringLiteral("bitmap"), TIcon::StaticClass());
    // The list still says "Bitmap": registering "bitmap" changed the class behind the entry, not
    // its spelling, and added no second entry.
    EXPECT_EQ(ppGetGraphicTypes(), kAllTypes);
    EXPECT_EQ(ppGetGraphicClass(QStringLiteral("Bitmap")), TIcon::StaticClass());
}

TEST(GraphicTypes, EachTypeReadsItsFileAndKeepsItsBytes) {
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.Type);
        TOwned<TGraphic> graphic = NewGraphic(QLatin1String(c.Type));
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->ClassName(), QLatin1String(c.ClassName));
        const QByteArray bytes = Fixture(QLatin1String(c.File));
        TBytesStream in(bytes);
        graphic->LoadFromStream(in);
        EXPECT_EQ(graphic->Width(), 16);
        EXPECT_EQ(graphic->Height(), 8);
        // Comparing with a std::string compares the characters; two char pointers would compare
        // addresses.
        if (c.ClassName != std::string("TMetafile")) {
            // Left half red, right half blue.
            const QImage image = graphic->ToImage();
            // Columns 3 and 12 lie well inside the halves of the 16 pixel wide picture, which meet
            // at column 8. The limits 240 and 16 leave room for the small colour errors of JPEG.
            EXPECT_GT(qRed(image.pixel(3, 4)), 240);
            EXPECT_LT(qBlue(image.pixel(3, 4)), 16);
            EXPECT_GT(qBlue(image.pixel(12, 4)), 240);
            EXPECT_LT(qRed(image.pixel(12, 4)), 16);
        }
        // A picture's stream form reads back as the same class and file.
        TOwned<TPicture> picture(NewObject<TPicture>());
        picture->Assign(graphic.get());
        TMemoryStream data;
        picture->WriteData(data);
        // Writing left the position at the end of the data, and reading starts from the current
        // position.
        data.SetPosition(0);
        TOwned<TPicture> back(NewObject<TPicture>());
        back->ReadData(data);
        ASSERT_TRUE(back->Graphic());
        EXPECT_EQ(back->Graphic()->ClassName(), QLatin1String(c.ClassName));
        if (c.ClassName != std::string("TBitmap")) { // a bitmap is written in its own form
            TMemoryStream out;
            back->Graphic()->SaveToStream(out);
            // Equal bytes mean that the file itself was kept through both pictures, not encoded
            // again from its pixels.
            EXPECT_EQ(out.Bytes(), bytes);
        }
    }
}

// Each type loads its own file first, then has to refuse seven inputs: the five other fixtures,
// the text and the empty stream.
TEST(GraphicTypes, AnotherFileFormIsRefusedAndChangesNothing) {
    const QByteArray notAPicture = Fixture(QStringLiteral("not-a-picture.png"));
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.Type);
        TOwned<TGraphic> graphic = NewGraphic(QLatin1String(c.Type));
        TBytesStream good(Fixture(QLatin1String(c.File)));
        graphic->LoadFromStream(good);
        // Each fixture of another type, text and nothing at all.
        for (const TypeCase& other : kTypes) {
            // Both loops walk kTypes by reference, so equal addresses mean the same row. A copy in
            // either loop would break this test for a type's own file.
            if (&other == &c) continue;
            TBytesStream wrong(Fixture(QLatin1String(other.File)));
            EXPECT_THROW(graphic->LoadFromStream(wrong), EInvalidGraphic) << other.File;
        }
        for (const QByteArray& bytes : {notAPicture, QByteArray()}) {
            TBytesStream wrong(bytes);
            EXPECT_THROW(graphic->LoadFromStream(wrong), EInvalidGraphic);
        }
        // The width is still that of the good file after seven failed loads, so a refused stream
        // may not clear the picture first.
        EXPECT_EQ(graphic->Width(), 16);
    }
}
