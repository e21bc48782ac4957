// What the kinds' controls do beyond their pictures: memo lines moved closer, the page
// break's height lock, a refused bar code marked without a word to the user and without a
// change to what prints.

#include "controls_fixtures.h"

#include "designer/core/controls/kindcontrols.h"
#include "report/components/barcode/barcode.h"
#include "report/components/barcode/dbbarcode.h"
#include "report/components/barcode/drawbarcode.h"
#include "report/components/layout/pagebreak.h"
#include "report/components/richtext/richtext.h"
#include "report/foundation/eventids.h"
#include "tests/platform/ui/ui_test_support.h"
#include "tests/support/test_pipeline.h"

namespace {

struct SqueezeCase {
    const char* Why;
    int Height, LineHeight, Lines, Squeeze;
};

TEST(MemoSqueeze, LinesMoveCloserOnlyWhenMoreThanFitAndAllStayInside) {
    const SqueezeCase cases[] = {
        {"all fit", 100, 16, 6, 0},
        {"the last fits when the count is rounded", 90, 16, 6, 0}, // 5.625 rounds to 6
        {"one more than fit", 100, 16, 7, 2},                      // (112 - 100) / 7 = 1.71
        {"twice as many", 100, 20, 10, 10},                        // (200 - 100) / 10
        {"4.5 lines fit: rounded to even", 90, 20, 6, 5},          // (120 - 90) / 6
        {"a squeeze of 4.5 rounds to 4", 62, 20, 4, 4},            // (80 - 62) / 4
        {"a squeeze of 5.5 rounds to 6", 58, 20, 4, 6},            // (80 - 58) / 4
        {"no lines", 100, 16, 0, 0},
    };
    for (const SqueezeCase& c : cases) {
        const int s = TppCustomMemoControl::Squeeze(c.Height, c.LineHeight, c.Lines);
        EXPECT_EQ(s, c.Squeeze) << c.Why;
        // The last line's top lies inside the control.
        if (c.Lines > 0) {
            EXPECT_LT((c.Lines - 1) * (c.LineHeight - s), c.Height) << c.Why;
        }
    }
}

class KindBehaviour : public DesignControlTest {};

TEST_F(KindBehaviour, APageBreaksHeightStaysLockedWhateverItsParentSizing) {
    auto* pageBreak = Add<TppPageBreak>("ppPageBreak1", 0, 10000, 40000, 2000);
    TppDesignControl* control = Control(pageBreak);
    // A page break spans its band.
    EXPECT_EQ(control->BoundsLocks(), ppblLeft | ppblWidth | ppblHeight);
    // Parent sizing recomputes the locks from the component; the height lock stays.
    pageBreak->SetParentWidth(false);
    EXPECT_EQ(control->BoundsLocks(), ppblHeight);
    pageBreak->SetParentWidth(true);
    EXPECT_EQ(control->BoundsLocks(), ppblLeft | ppblWidth | ppblHeight);
}

TEST_F(KindBehaviour, ARefusedBarCodeIsFramedDashedSilentlyAndPrintsAsBefore) {
    AnsweringMessages user;
    // A data-aware EAN-13 whose field holds letters.
    auto* codes = NewObject<TppTestPipeline>(form);
    codes->SetName(QStringLiteral("plCodes"));
    codes->AddField(QStringLiteral("Code"));
    codes->SetRecords({{Variant(QStringLiteral("NOT DIGITS"))}});
    codes->Open();
    auto* refused = Add<TppDBBarCode>("ppDBBarCode1", 0, 0, 40000, 15000);
    refused->SetBarCodeType(bcEAN_13);
    refused->SetDataPipeline(codes);
    refused->SetDataField(QStringLiteral("Code"));
    refused->IncludeDesignState(pppcShowData); // the designer shows the data
    ASSERT_EQ(refused->GetData(), QStringLiteral("NOT DIGITS"));
    auto* good = Add<TppBarCode>("ppBarCode1", 0, 20000, 40000, 15000);
    good->SetBarCodeType(bcCode39);
    good->SetData(QStringLiteral("RL-2024"));
    user.requests.clear();

    const QImage drawing = Draw(refused);
    // The dashed frame around the control: dark pixels along the top row and left column.
    EXPECT_GT(InkIn(drawing, Rect(0, 0, drawing.width(), 1)), drawing.width() / 4);
    EXPECT_GT(InkIn(drawing, Rect(0, 0, 1, drawing.height())), drawing.height() / 4);

    // Drawing the good one in the designer leaves what prints as it was.
    TOwned<TppDrawBarCode> before(NewObject<TppDrawBarCode>(nullptr));
    before->SetBusy(true);
    good->PaintDrawCommand(nullptr, before.get());
    Draw(good);
    TOwned<TppDrawBarCode> after(NewObject<TppDrawBarCode>(nullptr));
    after->SetBusy(true);
    good->PaintDrawCommand(nullptr, after.get());
    EXPECT_TRUE(after->CodeOK());
    EXPECT_EQ(after->Data(), before->Data());
    EXPECT_EQ(after->Pattern(), before->Pattern());
    EXPECT_TRUE(good->CodeOk());
    EXPECT_TRUE(user.requests.empty());
}

TEST_F(KindBehaviour, ATransparentRichTextShowsItsTextAndNoCaptionBehindIt) {
    auto* text = Add<TppRichText>("ppRichText1", 0, 0, 50000, 10000);
    // Text on the right half only, where no caption would be hidden by it.
    text->SetRichText(QStringLiteral("{\\rtf1\\ansi\\qr Total\\par}"));
    const QImage opaque = Draw(text);
    text->SetTransparent(true);
    const QImage transparent = Draw(text);
    const TRect left = Rect(1, 1, opaque.width() / 2, opaque.height() - 1);
    EXPECT_EQ(InkIn(opaque, left), 0);
    EXPECT_EQ(InkIn(transparent, left), 0);
    EXPECT_GT(
        InkIn(transparent, Rect(opaque.width() / 2, 1, opaque.width() - 1, opaque.height() - 1)),
        20);
}

} // namespace
