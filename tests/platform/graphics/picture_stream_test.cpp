/*
 * Checks that a picture held by a component survives being written with that component and read
 * back, in both the binary and the text format. A small holder class publishes the picture as a
 * property; the component stream writes it from one holder and fills the picture that a second
 * holder already has.
 */
#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/streaming/componentstream.h"

#include <gtest/gtest.h>

namespace {

class TPictureHolder : public TComponent {
    RL_CLASS(TPictureHolder, TComponent)
public:
    explicit TPictureHolder(TComponent* owner) : TComponent(owner) {}
    ~TPictureHolder() override { picture_->Free(); }
    TPicture* Picture() const { return picture_; }
    // Copies the content and keeps the pointer, so the holder remains the one owner of picture_
    // and frees it once.
    void SetPicture(TPicture* value) { picture_->Assign(value); }

private:
    TPicture* picture_ = NewObject<TPicture>();
};

} // namespace

RL_DEFINE_CLASS(TPictureHolder) {
    b.Property("Picture", &TPictureHolder::Picture, &TPictureHolder::SetPicture);
}

TEST(PictureStream, TravelsInTheComponentStream) {
    for (TStreamFormat format : {sfBinary, sfText}) {
        TOwned<TPictureHolder> holder(NewObject<TPictureHolder>(nullptr));
        holder->SetName(QStringLiteral("Image1"));
        TBitmap* bmp = holder->Picture()->Bitmap();
        bmp->SetSize(3, 2);
        // Only one corner is coloured, so swapped rows or columns would show in the result.
        bmp->Canvas()->SetPixel(2, 1, clRed);
        TMemoryStream stream;
        WriteComponentToStream(stream, holder.get(), format);

        TOwned<TPictureHolder> back(NewObject<TPictureHolder>(nullptr));
        stream.SetPosition(0);
        ReadComponentFromStream(stream, back.get(), format);
        ASSERT_NE(dynamic_cast<TBitmap*>(back->Picture()->Graphic()), nullptr) << format;
        EXPECT_EQ(back->Picture()->Width(), 3);
        EXPECT_EQ(QColorToColor(back->Picture()->Bitmap()->Image().pixel(2, 1)), clRed);
    }
    // An empty picture writes no data.
    TOwned<TPictureHolder> empty(NewObject<TPictureHolder>(nullptr));
    TMemoryStream stream;
    WriteComponentToStream(stream, empty.get(), sfText);
    EXPECT_FALSE(stream.Bytes().contains("Picture.Data"));
}
