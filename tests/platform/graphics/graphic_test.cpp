/*
 * Checks the graphic classes with small images built in memory, so that expected sizes, colours
 * and bytes follow from the inputs. Helpers write metafile headers, filled bitmaps and PNG chunks;
 * the tests load them through streams, then save them or draw them onto a bitmap and probe single
 * pixels. Where bad data follows good, the earlier picture must stay in place. The table of file
 * extensions belongs to the class TPicture, so the test that changes it also puts the bitmap entry
 * back.
 */
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/encodedimage.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/imagelist.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Builds only the 108-byte header record, with no drawing records after it; fields not written
// stay zero. The size is right minus left by bottom minus top.
QByteArray EmfHeader(int left, int top, int right, int bottom) {
    QByteArray b(108, '\0');
    auto* p = reinterpret_cast<unsigned char*>(b.data());
    qToLittleEndian<quint32>(1, p);        // EMR_HEADER
    qToLittleEndian<quint32>(108, p + 4);  // record size
    qToLittleEndian<qint32>(left, p + 24); // frame, hundredths of a millimetre
    qToLittleEndian<qint32>(top, p + 28);
    qToLittleEndian<qint32>(right, p + 32);
    qToLittleEndian<qint32>(bottom, p + 36);
    qToLittleEndian<quint32>(0x464D4520, p + 40);
    qToLittleEndian<quint32>(108, p + 48);
    return b;
}

// Builds a 22-byte placeable header and 18 zero bytes. The value inch says how many units make one
// inch: 1440 by 720 at 1440 is 1 by 0.5 inch. Right and bottom are stored as signed 16-bit
// numbers, so they must not exceed 32767.
QByteArray PlaceableWmf(int right, int bottom, int inch, bool goodChecksum = true) {
    QByteArray b(22 + 18, '\0');
    auto* p = reinterpret_cast<unsigned char*>(b.data());
    qToLittleEndian<quint32>(0x9AC6CDD7u, p);
    qToLittleEndian<qint16>(0, p + 6);
    qToLittleEndian<qint16>(0, p + 8);
    qToLittleEndian<qint16>(static_cast<qint16>(right), p + 10);
    qToLittleEndian<qint16>(static_cast<qint16>(bottom), p + 12);
    qToLittleEndian<quint16>(static_cast<quint16>(inch), p + 14);
    // The checksum is the XOR of the ten 16-bit words before it, so the other fields must be in
    // place first. Flipping its lowest bit gives one that cannot match.
    quint16 sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= qFromLittleEndian<quint16>(p + 2 * i);
    qToLittleEndian<quint16>(goodChecksum ? sum : quint16(sum ^ 1), p + 20);
    return b;
}

TOwned<TBitmap> MakeBitmap(int w, int h, TColor fill) {
    TOwned<TBitmap> bmp(NewObject<TBitmap>());
    bmp->SetSize(w, h);
    bmp->Canvas()->Brush()->SetColor(fill);
    bmp->Canvas()->FillRect(Rect(0, 0, w, h));
    return bmp;
}

} // namespace

TEST(Metafile, SizeFromTheHeader) {
    struct Case {
        QByteArray Bytes;
        bool Enhanced;
        int MMWidth;
        int MMHeight;
        int Width; // screen pixels at 96 per inch
        int Height;
    };
    // The second frame does not start at zero: 1370 - 100 = 1270 and 2105 - 200 = 1905, which at
    // 2540 to the inch is 0.5 by 0.75 inch, or 48 by 72 pixels. The two WMF cases give one size in
    // different units, so the units per inch must be taken into account.
    const Case cases[] = {
        {EmfHeader(0, 0, 2540, 5080), true, 2540, 5080, 96, 192},
        {EmfHeader(100, 200, 1370, 2105), true, 1270, 1905, 48, 72},
        {PlaceableWmf(1440, 720, 1440), false, 2540, 1270, 96, 48},
        {PlaceableWmf(576, 288, 576), false, 2540, 1270, 96, 48},
    };
    for (const Case& c : cases) {
        TOwned<TMetafile> mf(NewObject<TMetafile>());
        TBytesStream stream(c.Bytes);
        mf->LoadFromStream(stream);
        EXPECT_EQ(mf->Enhanced(), c.Enhanced);
        EXPECT_EQ(mf->MMWidth(), c.MMWidth);
        EXPECT_EQ(mf->MMHeight(), c.MMHeight);
        EXPECT_EQ(mf->Width(), c.Width);
        EXPECT_EQ(mf->Height(), c.Height);
        // The bytes come back as they were read.
        TMemoryStream out;
        mf->SaveToStream(out);
        EXPECT_EQ(out.Bytes(), c.Bytes);
    }
}

TEST(Metafile, BadDataIsRefusedAndNothingChanges) {
    TOwned<TMetafile> mf(NewObject<TMetafile>());
    TBytesStream good(EmfHeader(0, 0, 2540, 2540));
    mf->LoadFromStream(good);
    // A wrong checksum, zero units per inch (no size can be worked out from that), text that is no
    // metafile, and no data at all. One object takes them in turn, so a load that changed it would
    // show.
    for (const QByteArray& bytes : {PlaceableWmf(100, 100, 1440, false), PlaceableWmf(100, 100, 0),
                                    QByteArray("junk"), QByteArray()}) {
        TBytesStream stream(bytes);
        EXPECT_THROW(mf->LoadFromStream(stream), EInvalidGraphic);
        EXPECT_EQ(mf->MMWidth(), 2540);
    }
}

TEST(Metafile, DrawsAFrameInItsPlace) {
    TOwned<TMetafile> mf(NewObject<TMetafile>());
    TBytesStream stream(EmfHeader(0, 0, 2540, 2540));
    mf->LoadFromStream(stream);
    TOwned<TBitmap> bmp(MakeBitmap(20, 20, clWhite));
    bmp->Canvas()->StretchDraw(Rect(2, 2, 12, 10), mf.get());
    const QImage& img = bmp->Image();
    // Right and bottom are exclusive: the last pixel of Rect(2, 2, 12, 10) is (11, 9), and (12,
    // 10) is already outside. (6, 6) shows that the inside is not filled.
    EXPECT_EQ(QColorToColor(img.pixel(2, 2)), clGray);
    EXPECT_EQ(QColorToColor(img.pixel(11, 9)), clGray);
    EXPECT_EQ(QColorToColor(img.pixel(6, 6)), clWhite);
    EXPECT_EQ(QColorToColor(img.pixel(12, 10)), clWhite);
}

TEST(Picture, StreamFormRoundTrip) {
    TOwned<TPicture> pic(NewObject<TPicture>());
    // Asking an empty picture for its Bitmap gives it one, so the pointer can be used at once.
    TBitmap* bmp = pic->Bitmap();
    bmp->SetSize(5, 3);
    bmp->Canvas()->Brush()->SetColor(clRed);
    bmp->Canvas()->FillRect(Rect(0, 0, 2, 3));

    TMemoryStream stream;
    pic->WriteData(stream);
    const QByteArray& bytes = stream.Bytes();
    // Class name as a short string, then the BMP file's size and the file.
    ASSERT_GT(bytes.size(), 12);
    EXPECT_EQ(bytes[0], char(7));
    EXPECT_EQ(bytes.mid(1, 7), QByteArray("TBitmap"));
    // The name takes 1 + 7 = 8 bytes, so the size is at offset 8 and the BMP file at 12. The size
    // counts the file alone, hence the total minus 12.
    const auto size = qFromLittleEndian<qint32>(bytes.constData() + 8);
    EXPECT_EQ(size, bytes.size() - 12);
    EXPECT_EQ(bytes.mid(12, 2), QByteArray("BM"));

    TOwned<TPicture> back(NewObject<TPicture>());
    stream.SetPosition(0);
    back->ReadData(stream);
    ASSERT_NE(dynamic_cast<TBitmap*>(back->Graphic()), nullptr);
    EXPECT_EQ(back->Width(), 5);
    EXPECT_EQ(back->Height(), 3);
    const QImage& img = back->Bitmap()->Image();
    EXPECT_EQ(QColorToColor(img.pixel(1, 2)), clRed);
    EXPECT_EQ(QColorToColor(img.pixel(2, 0)), clWhite);
    // Reading must stop exactly behind the graphic, so that data following it in a stream stays
    // readable.
    EXPECT_EQ(stream.Position(), stream.Size());

    // Metafiles and the empty picture too.
    TOwned<TPicture> meta(NewObject<TPicture>());
    TBytesStream emf(EmfHeader(0, 0, 1000, 500));
    meta->Metafile()->LoadFromStream(emf);
    TMemoryStream metaStream;
    meta->WriteData(metaStream);
    metaStream.SetPosition(0);
    back->ReadData(metaStream);
    ASSERT_NE(dynamic_cast<TMetafile*>(back->Graphic()), nullptr);
    EXPECT_EQ(back->Metafile()->Data(), EmfHeader(0, 0, 1000, 500));

    TOwned<TPicture> empty(NewObject<TPicture>());
    TMemoryStream emptyStream;
    empty->WriteData(emptyStream);
    // The one zero byte is the length of an empty class name; reading it removes the graphic that
    // back still holds.
    EXPECT_EQ(emptyStream.Bytes(), QByteArray(1, '\0'));
    emptyStream.SetPosition(0);
    back->ReadData(emptyStream);
    EXPECT_EQ(back->Graphic(), nullptr);
}

TEST(Picture, BadStreamDataIsRefused) {
    TOwned<TPicture> pic(NewObject<TPicture>());
    pic->Bitmap()->SetSize(2, 2);
    struct Case {
        const char* Name;
        QByteArray Bytes;
    };
    // Lengths are given explicitly because a plain C string would end at the first zero byte, as
    // in the size of notBmp. The sizes are little-endian: ff ff ff 7f is 2147483647, far beyond
    // the stream, and fe ff ff ff is -2.
    QByteArray bigSize = QByteArray("\x07TBitmap", 8) + QByteArray("\xff\xff\xff\x7f", 4);
    QByteArray negative = QByteArray("\x07TBitmap", 8) + QByteArray("\xfe\xff\xff\xff", 4);
    // Here the size of 4 agrees with the data, so the refusal has to come from the content, which
    // lacks the BM that starts a BMP file.
    QByteArray notBmp = QByteArray("\x07TBitmap", 8) + QByteArray("\x04\x00\x00\x00", 4) + "XXXX";
    const Case cases[] = {
        {"unknown class", QByteArray("\x05TFoo1", 6)},
        {"size beyond the data", bigSize},
        {"negative size", negative},
        {"not a bitmap", notBmp},
    };
    for (const Case& c : cases) {
        TBytesStream stream(c.Bytes);
        EXPECT_THROW(pic->ReadData(stream), Exception) << c.Name;
        // The picture keeps what it had.
        EXPECT_EQ(pic->Width(), 2) << c.Name;
    }
}

TEST(Picture, GraphicClassesByExtension) {
    // Lookup ignores case and accepts a leading dot; an unregistered extension gives nullptr and
    // does not throw.
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("BMP")), TBitmap::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral(".ico")), TIcon::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("wmf")), TMetafile::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("emf")), TMetafile::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("gif")), TGIFImage::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("JPEG")), TJPEGImage::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("png")), TPngImage::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("tiff")), nullptr);
    EXPECT_EQ(TPicture::GraphicExtension(TBitmap::StaticClass()), QStringLiteral("bmp"));
    EXPECT_EQ(TPicture::GraphicFilter(TBitmap::StaticClass()),
              QStringLiteral("Bitmaps (*.bmp)|*.bmp"));

    TPicture::RegisterFileFormat(QStringLiteral("DIB"), QStringLiteral("Device bitmaps"),
                                 TBitmap::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("dib")), TBitmap::StaticClass());
    EXPECT_THROW(
        TPicture::RegisterFileFormat(QStringLiteral("x"), QString(), TPicture::StaticClass()),
        EInvalidGraphic);

    const QString file = GetTempFileName(QStringLiteral("pic")) + QStringLiteral(".dib");
    TOwned<TPicture> pic(NewObject<TPicture>());
    pic->Bitmap()->SetSize(7, 4);
    pic->SaveToFile(file);
    TOwned<TPicture> back(NewObject<TPicture>());
    back->LoadFromFile(file);
    EXPECT_EQ(back->Width(), 7);
    EXPECT_THROW(back->LoadFromFile(QStringLiteral("/tmp/nothing.xyz")), EInvalidGraphic);
    QFile::remove(file);
    // Cutting off the four characters of ".dib" gives back the name that GetTempFileName returned,
    // which is a second path to clear.
    QFile::remove(file.chopped(4));
    // Unregistering goes by class, so dib disappears without being named. The table outlives this
    // test, so bmp is registered again for tests that run later in the same process.
    TPicture::UnregisterGraphicClass(TBitmap::StaticClass());
    EXPECT_EQ(TPicture::FindGraphicClass(QStringLiteral("dib")), nullptr);
    TPicture::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"),
                                 TBitmap::StaticClass());
}

TEST(Picture, AssignCopiesAndChangeEventsReachTheOwner) {
    TOwned<TPicture> pic(NewObject<TPicture>());
    int changes = 0;
    pic->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    TOwned<TBitmap> bmp(MakeBitmap(3, 3, clBlue));
    pic->Assign(bmp.get());
    // Assign copies into a graphic of the picture's own. Drawing on that copy must raise OnChange
    // on the picture and leave the source pixel blue.
    EXPECT_NE(pic->Graphic(), bmp.get());
    EXPECT_EQ(pic->Width(), 3);
    const int before = changes;
    pic->Bitmap()->Canvas()->SetPixel(0, 0, clRed);
    EXPECT_GT(changes, before);
    EXPECT_EQ(QColorToColor(bmp->Image().pixel(0, 0)), clBlue);
    pic->Assign(nullptr);
    EXPECT_EQ(pic->Graphic(), nullptr);
}

TEST(Bitmap, TransparentDrawAndMask) {
    TOwned<TBitmap> src(MakeBitmap(4, 4, clWhite));
    src->Canvas()->Brush()->SetColor(clBlack);
    src->Canvas()->FillRect(Rect(1, 1, 3, 3));
    TOwned<TBitmap> dest(MakeBitmap(6, 6, clLime));
    // Copy-and: white leaves the destination alone.
    dest->Canvas()->SetCopyMode(cmSrcAnd);
    // AND with white keeps lime, AND with black gives black. Drawn at (1, 1), the white source
    // pixel (0, 0) lands on (1, 1) and the black (1, 1) on (2, 2).
    dest->Canvas()->Draw(1, 1, src.get());
    EXPECT_EQ(QColorToColor(dest->Image().pixel(1, 1)), clLime);
    EXPECT_EQ(QColorToColor(dest->Image().pixel(2, 2)), clBlack);
    // A transparent bitmap leaves out its bottom-left colour.
    TOwned<TBitmap> dest2(MakeBitmap(6, 6, clLime));
    src->SetTransparent(true);
    EXPECT_EQ(src->TransparentColor(), clWhite);
    dest2->Canvas()->Draw(0, 0, src.get());
    EXPECT_EQ(QColorToColor(dest2->Image().pixel(0, 0)), clLime);
    EXPECT_EQ(QColorToColor(dest2->Image().pixel(1, 1)), clBlack);
    // The mask: the colour white, the rest black.
    TOwned<TBitmap> mask(NewObject<TBitmap>());
    mask->Assign(src.get());
    mask->Mask(clWhite);
    EXPECT_TRUE(mask->Monochrome());
    EXPECT_EQ(QColorToColor(mask->Image().pixel(0, 0)), clWhite);
    EXPECT_EQ(QColorToColor(mask->Image().pixel(1, 1)), clBlack);
    // Resizing keeps what stays inside.
    dest->SetSize(3, 8);
    EXPECT_EQ(QColorToColor(dest->Image().pixel(2, 2)), clBlack);
    EXPECT_EQ(QColorToColor(dest->Image().pixel(2, 7)), clWhite);
}

TEST(Bitmap, WorksOnAnotherThread) {
    int width = 0;
    TColor pixel = clNone;
    // The bitmap and its canvas are created, used and freed inside the worker. Only two plain
    // values leave it, and they are read after join, so no two threads touch them at once.
    std::thread worker([&] {
        TOwned<TBitmap> bmp(MakeBitmap(30, 20, clWhite));
        bmp->Canvas()->Font()->SetName(QStringLiteral("Arial"));
        bmp->Canvas()->Font()->SetColor(clBlack);
        bmp->Canvas()->TextOut(1, 1, QStringLiteral("Ab"));
        width = bmp->Canvas()->TextWidth(QStringLiteral("Ab"));
        bmp->Canvas()->Pen()->SetColor(clRed);
        bmp->Canvas()->MoveTo(0, 19);
        bmp->Canvas()->LineTo(30, 19);
        pixel = QColorToColor(bmp->Image().pixel(10, 19));
    });
    worker.join();
    EXPECT_GT(width, 5);
    EXPECT_EQ(pixel, clRed);
}

TEST(Icon, LoadsAndKeepsItsBytes) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // One opaque red pixel on a transparent ground: drawn at (2, 2) it lands on (5, 5), while the
    // transparent (0, 0) must leave (2, 2) lime.
    image.setPixel(3, 3, qRgba(255, 0, 0, 255));
    QByteArray ico;
    QBuffer buffer(&ico);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "ICO"));
    TOwned<TIcon> icon(NewObject<TIcon>());
    TBytesStream stream(ico);
    icon->LoadFromStream(stream);
    EXPECT_EQ(icon->Width(), 16);
    EXPECT_EQ(icon->Height(), 16);
    // An icon's size comes from its loaded data, so setting it is an error and not a resize.
    EXPECT_THROW(icon->SetWidth(32), EInvalidGraphicOperation);
    TMemoryStream out;
    icon->SaveToStream(out);
    EXPECT_EQ(out.Bytes(), ico);
    TOwned<TBitmap> dest(MakeBitmap(20, 20, clLime));
    dest->Canvas()->Draw(2, 2, icon.get());
    EXPECT_EQ(QColorToColor(dest->Image().pixel(5, 5)), clRed);
    EXPECT_EQ(QColorToColor(dest->Image().pixel(2, 2)), clLime);
    // The explicit length keeps the zeros; without it the array would be empty and a different
    // failure would be tested.
    TBytesStream bad(QByteArray("\0\0\3\0\1\0", 6));
    EXPECT_THROW(icon->LoadFromStream(bad), EInvalidGraphic);
}

// A PNG chunk: length, type, data and the CRC-32 of type and data.
QByteArray PngChunk(const char* type, const QByteArray& data) {
    // The CRC covers type and data but not the length field. Without data, as for IEND, the length
    // is 0 and the chunk 12 bytes.
    QByteArray body = QByteArray(type, 4) + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : body) {
        // Where char is signed, a byte such as 0x89 would otherwise widen to 0xFFFFFF89 and
        // disturb the upper 24 bits.
        crc ^= static_cast<quint8>(byte);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied only when a 1 is shifted out.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(data.size()), chunk.data());
    chunk += body;
    QByteArray tail(4, '\0');
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, tail.data());
    return chunk + tail;
}

// A valid black one-bit PNG of that size, small as a file however large its picture.
QByteArray BlackPng(quint32 width, quint32 height) {
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 1; // bit depth; grey, deflate, no filter, no interlace
    // A row is one filter byte plus pixels packed eight to a byte: 40 pixels take 1 + 5 = 6 bytes,
    // and 30 rows 180. The cast widens before the multiplication, so large pictures do not wrap at
    // 32 bits.
    const QByteArray rows(static_cast<qsizetype>((width + 7) / 8 + 1) * height, '\0');
    // qCompress puts a four-byte length before the zlib data, but IDAT takes the zlib data alone,
    // so mid(4) drops it.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
           PngChunk("IDAT", qCompress(rows).mid(4)) + PngChunk("IEND", {});
}

TEST(PngImage, APictureLargerThanTheReadersTakeIsRefusedAsTooLarge) {
    TOwned<TPngImage> png(NewObject<TPngImage>());
    TBytesStream small(BlackPng(40, 30));
    png->LoadFromStream(small);
    EXPECT_EQ(png->Width(), 40);

    // Four bytes a pixel just beyond the readers' limit.
    const quint32 width = 20000;
    // The limit is in megabytes. With 256, for example, 268435456 / 4 / 20000 gives 3355 whole
    // rows; 10 more make 3365, which need 269200000 bytes.
    const quint32 height =
        static_cast<quint32>(QImageReader::allocationLimit() * 1024 * 1024 / 4 / width + 10);
    TBytesStream large(BlackPng(width, height));
    // Written as try and catch because the message is checked too; a load that succeeds must then
    // be reported by hand.
    try {
        png->LoadFromStream(large);
        ADD_FAILURE() << "taken";
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("PNG image is too large (20000 x %1 pixels)").arg(height));
    }
    EXPECT_EQ(png->Width(), 40) << "the picture before stays";

    // The first 40 bytes hold the 8-byte signature, the whole 25-byte IHDR chunk and 7 bytes of
    // IDAT: the size can be read, the pixels cannot.
    TBytesStream damaged(BlackPng(40, 30).left(40));
    EXPECT_THROW(png->LoadFromStream(damaged), EInvalidGraphic);
}

TEST(ImageList, MasksAndTransparentColour) {
    TOwned<TImageList> list(NewObject<TImageList>(nullptr));
    // The size is set before images are added, because changing it empties the list.
    list->SetWidth(4);
    list->SetHeight(4);
    // Two images side by side: red on white, then blue on white.
    TOwned<TBitmap> strip(MakeBitmap(8, 4, clWhite));
    strip->Canvas()->Brush()->SetColor(clRed);
    strip->Canvas()->FillRect(Rect(1, 1, 3, 3));
    strip->Canvas()->Brush()->SetColor(clBlue);
    strip->Canvas()->FillRect(Rect(5, 1, 7, 3));
    // The strip is twice as wide as one image, so it is cut in two; the result is the index of the
    // first.
    EXPECT_EQ(list->AddMasked(strip.get(), clWhite), 0);
    EXPECT_EQ(list->Count(), 2);
    TOwned<TBitmap> mask(MakeBitmap(4, 4, clWhite));
    mask->Canvas()->Brush()->SetColor(clBlack);
    // Black in the mask means draw and white means leave out, so the yellow image shows only its
    // left two columns.
    mask->Canvas()->FillRect(Rect(0, 0, 2, 4));
    TOwned<TBitmap> plain(MakeBitmap(4, 4, clYellow));
    EXPECT_EQ(list->Add(plain.get(), mask.get()), 2);

    TOwned<TBitmap> dest(MakeBitmap(12, 4, clLime));
    // Image i lands at x = 4 * i. So (5, 1) is pixel (1, 1) of image 1, (8, 0) the drawn left edge
    // of image 2 and (11, 0) its masked right edge.
    for (int i = 0; i < 3; ++i)
        list->Draw(dest->Canvas(), 4 * i, 0, i);
    list->Draw(dest->Canvas(), 0, 0, 7); // out of range: nothing
    const QImage& img = dest->Image();
    EXPECT_EQ(QColorToColor(img.pixel(0, 0)), clLime);
    EXPECT_EQ(QColorToColor(img.pixel(1, 1)), clRed);
    EXPECT_EQ(QColorToColor(img.pixel(5, 1)), clBlue);
    EXPECT_EQ(QColorToColor(img.pixel(8, 0)), clYellow);
    EXPECT_EQ(QColorToColor(img.pixel(11, 0)), clLime);
    list->SetWidth(8); // a new size empties the list
    EXPECT_EQ(list->Count(), 0);
}
