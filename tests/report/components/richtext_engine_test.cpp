// The report's rich text engine with the Liberation fonts: heights topped up by the descent
// the shared printer measures (none without a printer), and the rich edit routines.
#include "richtext_support.h"

#include "platform/core/exceptions.h"
#include "platform/core/lists.h"
#include "platform/graphics/canvas.h"
#include "report/components/richtext/rtfengine.h"

#include <QImage>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// A canvas that only measures, at a resolution.
class MeasureCanvas {
public:
    explicit MeasureCanvas(int ppi) : image_(8, 8, QImage::Format_RGB32) {
        canvas_.reset(NewObject<TCanvas>(&image_, ppi, ppi));
    }
    ~MeasureCanvas() { canvas_->ReleaseHandle(); }
    TCanvas* get() const { return canvas_.get(); }

private:
    QImage image_;
    TOwned<TCanvas> canvas_;
};

struct DescentCase {
    const char* name;
    int printerPpi; // 0: no printer installed
    QByteArray rtf;
    // At 600 pixels per inch: the largest font's size in pixels, and the descents on the
    // printer of the largest font and of the last one (Liberation Sans descends 0.212 of
    // its size, Liberation Serif 0.216).
    int maxLine;
    int maxDescent;
    int lastDescent;
};

void PrintTo(const DescentCase& c, std::ostream* os) {
    *os << c.name;
}

class RTFEngineDescent : public ::testing::TestWithParam<DescentCase> {};

TEST_P(RTFEngineDescent, HeightsTakeTheSharedPrintersDescent) {
    const DescentCase& c = GetParam();
    const TOwned<TCustomRichEdit> edit = LoadedRichEdit(c.rtf);
    const MeasureCanvas canvas(600);
    const TRect tall{0, 0, 3000, 3000};
    const TCharRange all{0, edit->GetTextLen()};
    int bare = 0;
    {
        const TSharedPrinterScope none(0);
        bare = TppRTFEngine::CalcUsedHeight(edit.get(), canvas.get(), tall, all);
    }
    const TSharedPrinterScope printer(c.printerPpi);
    ASSERT_EQ(ppGetSharedPrinter() != nullptr, c.printerPpi > 0);

    EXPECT_EQ(TppRTFEngine::CalcMaxLineHeight(edit.get(), canvas.get(), tall, all),
              c.maxLine + c.maxDescent);
    // Used heights are found to within a line of the last font and topped up by its descent.
    const int used = TppRTFEngine::CalcUsedHeight(edit.get(), canvas.get(), tall, all);
    EXPECT_EQ(used, bare + c.lastDescent);
    const TRichTextMeasure m = TppRTFEngine::MeasureRange(edit.get(), canvas.get(), tall, all);
    EXPECT_TRUE(m.Fits);
    EXPECT_EQ(m.Height, used);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, RTFEngineDescent,
    ::testing::Values(
        DescentCase{"NoPrinter", 0, R"({\rtf1{\fonttbl{\f0 Arial;}}\fs24 Total})", 100, 0, 0},
        DescentCase{"Printer600", 600, R"({\rtf1{\fonttbl{\f0 Arial;}}\fs24 Total})", 100, 21, 21},
        // The descent is the printer's, whatever the canvas measures at.
        DescentCase{"Printer300", 300, R"({\rtf1{\fonttbl{\f0 Arial;}}\fs24 Total})", 100, 11, 11},
        DescentCase{"TallestFontOfTheLine", 600,
                    R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}}\fs20 Paid \f1\fs36 )"
                    R"(in full\f0\fs20  today})",
                    150, 32, 18}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RTFEngine, UsedHeightOfSeveralLinesIsWithinOneLineAndTheDescent) {
    const TSharedPrinterScope printer(600);
    QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}}\fs24 )";
    for (int i = 0; i < 6; ++i)
        rtf += "Line " + QByteArray::number(i) + "\\par ";
    rtf += "last}";
    const TOwned<TCustomRichEdit> edit = LoadedRichEdit(rtf);
    const MeasureCanvas canvas(600);
    const TRect rect{0, 0, 3000, 3000};
    const TCharRange all{0, edit->GetTextLen()};
    const int used = TppRTFEngine::CalcUsedHeight(edit.get(), canvas.get(), rect, all);
    const int step = 100; // 12 points at 600 per inch
    const int descent = 21;
    // The seven lines fit in the height found less the descent, and not in one step less.
    TRect cut = rect;
    cut.Bottom = used - descent;
    EXPECT_GE(TppRTFEngine::FormatRange(edit.get(), canvas.get(), false, all, cut, nullptr),
              all.cpMax);
    cut.Bottom = used - descent - step;
    EXPECT_LT(TppRTFEngine::FormatRange(edit.get(), canvas.get(), false, all, cut, nullptr),
              all.cpMax);
}

// A rich edit class of an application's own.
class TOwnRichEdit : public TRichEdit {
    RL_CLASS(TOwnRichEdit, TRichEdit)
public:
    explicit TOwnRichEdit(TComponent* owner) : TRichEdit(owner) {}
};
RL_DEFINE_CLASS(TOwnRichEdit) {}

TEST(RichEditRoutines, TheClassInUseMakesEveryRichEdit) {
    EXPECT_EQ(ppGetRichEditClass(), TppRichEdit::StaticClass());
    TOwned<TCustomRichEdit> plain;
    {
        ppSetRichEditClass(TOwnRichEdit::StaticClass());
        auto restore = qScopeGuard([] { ppSetRichEditClass(TppRichEdit::StaticClass()); });
        plain.reset(ppCreateHiddenRichEdit(nullptr));
        EXPECT_EQ(plain->ClassType(), TOwnRichEdit::StaticClass());
        // A class that is no rich edit is refused, and the one in use stays.
        EXPECT_THROW(ppSetRichEditClass(TStringList::StaticClass()), EInvalidOperation);
        EXPECT_EQ(ppGetRichEditClass(), TOwnRichEdit::StaticClass());
    }
    EXPECT_EQ(ppGetRichEditLines(plain.get()), plain->Lines());
    EXPECT_EQ(ppGetRichEditLines(nullptr), nullptr);

    TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
    TCustomRichEdit* owned = ppCreateRichEdit(owner.get());
    EXPECT_EQ(owned->ClassType(), TppRichEdit::StaticClass());
    EXPECT_EQ(owned->Owner(), owner.get());
    ppSetRichEditClass(nullptr);
    EXPECT_EQ(ppGetRichEditClass(), TppRichEdit::StaticClass());
}

} // namespace
