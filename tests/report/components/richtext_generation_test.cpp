// Rich text components generated page by page: a long text split over pages at the
// character where the first line that did not fit begins, pages regenerated from the
// page-state cache, a component that does not stretch, keep-together, a first line that
// does not fit where the component starts or on any page, data-aware text, mail merge
// through the report's pipeline, and one page drawn and compared with its reference.
#include "image_devices.h"
#include "richtext_report.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/richtext/richedit.h"
#include "platform/richtext/richeditattributes.h"
#include "report/components/richtext/rtfengine.h"
#include "report/foundation/borders.h"
#include "report/foundation/errors.h"
#include "report/foundation/printer.h"
#include "report/foundation/units.h"
#include "report/model/pages/page.h"
#include "tests/support/reference_image.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

// A pipeline whose field values cannot be read as text.
class TUnreadablePipeline : public TppTestPipeline {
    // Stands in for a field that fails while a report is being generated: each call of
    // GetFieldAsString throws, and the rest behaves as in TppTestPipeline.
    RL_CLASS(TUnreadablePipeline, TppTestPipeline)
public:
    explicit TUnreadablePipeline(TComponent* owner) : TppTestPipeline(owner) {}
    QString GetFieldAsString(const QString& fieldName) override {
        throw EDataError(QStringLiteral("%1 cannot be read.").arg(fieldName));
    }
};

RL_DEFINE_CLASS(TUnreadablePipeline) {}

namespace {

// The plain text of an RTF text, paragraph ends as CR.
QString PlainOf(const QByteArray& rtf) {
    // A paragraph end is a single character here, so an index into this text is also a character
    // position in a command's range. The tests rely on that when they look up the character before
    // a page's start.
    return LoadedRichEdit(rtf)->Text();
}

// A canvas at the fake printer's resolution, for measuring as the component does.
class PrinterCanvas {
public:
    // Nothing is drawn on the image, so its size does not matter. The 600 per inch has to stay the
    // printer's resolution, or the tests would measure other line heights than the component did.
    PrinterCanvas() : image_(8, 8, QImage::Format_RGB32) {
        canvas_.reset(NewObject<TCanvas>(&image_, 600, 600));
    }
    // Releases the handle while the image still exists. The image is declared first for the same
    // reason: it is made before the canvas and destroyed after it.
    ~PrinterCanvas() { canvas_->ReleaseHandle(); }
    TCanvas* get() const { return canvas_.get(); }

private:
    QImage image_;
    TOwned<TCanvas> canvas_;
};

// The value is in thousandths of a millimetre, whatever its name says; axis 0 is across and 1 is
// down. It needs a shared printer in place. At 600 per inch, 10000 is 236.2 pixels and gives 236.
int PrinterPixels(int mm, int axis) {
    return static_cast<int>(
        std::nearbyint(ppMMThousandthsToUnits(mm, utPrinterPixels, axis, ppGetSharedPrinter())));
}

// Converts the edges, not the width and height, since rounding could make the two differ: a top of
// 12000 and a bottom of 22000 give 283 and 520, a height of 237, while 10000 alone gives 236.
TRect PrinterRect(const TRect& mm) {
    return TRect{PrinterPixels(mm.Left, 0), PrinterPixels(mm.Top, 1), PrinterPixels(mm.Right, 0),
                 PrinterPixels(mm.Bottom, 1)};
}

class RichTextGeneration : public RichTextReportTest {};

struct SplitCase {
    const char* name;
    int lines;
    int pages;
};

// Lets googletest name a failing case instead of dumping its bytes. It is found through the type's
// namespace, so it has to stay beside SplitCase.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextSplit : public RichTextReportTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(RichTextSplit, EachPageGoesOnFromTheLineThePageBeforeCouldNotHold) {
    const SplitCase& c = GetParam();
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    const QByteArray rtf = NumberedLines(c.lines);
    AddRichText(detail, "Rich1", 0, rtf);
    const QString text = PlainOf(rtf);
    const TOwned<TCustomRichEdit> edit = LoadedRichEdit(rtf);
    const PrinterCanvas canvas;

    const std::vector<PageRange> ranges = Generate();

    ASSERT_EQ(ranges.size(), static_cast<size_t>(c.pages));
    // The ranges together must cover the text from its first character to its size. The last
    // page's end is the size itself, one past the last character, while the earlier pages end on
    // the last character they print.
    EXPECT_EQ(ranges.front().start, 0);
    EXPECT_EQ(ranges.back().end, static_cast<int>(text.size()));
    for (size_t i = 0; i < ranges.size(); ++i) {
        const PageRange& r = ranges[i];
        SCOPED_TRACE(::testing::Message() << "page " << r.page);
        EXPECT_EQ(r.page, static_cast<int>(i) + 1);
        // Compared with the text as a rich edit saves it rather than with the bytes handed in,
        // because saving writes the RTF anew. Pages differ in their range, not in the text they
        // carry.
        EXPECT_EQ(r.rtf, edit->SaveRtf()) << "every page carries the whole text";
        EXPECT_EQ(r.bounds.Top, 10000);
        if (i > 0) {
            // No character lost or repeated, and the page starts with a whole line.
            EXPECT_EQ(r.start, ranges[i - 1].end + 1);
            // The character before the start is the last one of the page before. It has to be a
            // paragraph end, which shows that the break fell between two lines and not inside one.
            EXPECT_EQ(text[r.start - 1], QLatin1Char('\r'));
            EXPECT_TRUE(text.mid(r.start).startsWith(QStringLiteral("Line ")));
        }
        if (i + 1 == ranges.size()) {
            EXPECT_LT(r.bounds.Bottom, Engine()->pageBottom) << "the last page stretches as needed";
            continue;
        }
        // The page is full: its range fits the room to the page bottom, the next line not.
        EXPECT_NEAR(r.bounds.Bottom, Engine()->pageBottom, 50);
        // Starts from where the text was printed and extends it to the page bottom, which gives
        // all the room that page had.
        TRect room = PrinterRect(r.bounds);
        room.Bottom = PrinterPixels(Engine()->pageBottom, 1);
        // The next paragraph end after this page's range, so the second measurement below offers
        // exactly one more line. FormatRange gives the first position it could not place, so r.end
        // + 1 means that the extra line did not fit even in part.
        const int nextLineEnd = static_cast<int>(text.indexOf(QLatin1Char('\r'), r.end + 1));
        EXPECT_GE(TppRTFEngine::FormatRange(edit.get(), canvas.get(), false, {r.start, r.end}, room,
                                            nullptr),
                  r.end);
        EXPECT_EQ(TppRTFEngine::FormatRange(edit.get(), canvas.get(), false, {r.start, nextLineEnd},
                                            room, nullptr),
                  r.end + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, RichTextSplit,
                         ::testing::Values(SplitCase{"OnePage", 20, 1},
                                           SplitCase{"TwoPages", 60, 2},
                                           SplitCase{"ThreePages", 120, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextGeneration, APageGeneratedAgainFromTheCacheTakesTheSameRange) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    AddRichText(detail, "Rich1", 0, NumberedLines(120));
    const std::vector<PageRange> ranges = Generate();
    ASSERT_EQ(ranges.size(), 3u);

    // Goes out of order on purpose. Each page must start from the state saved for it, and not from
    // wherever the page generated just before left the component.
    for (int page : {2, 3, 1}) {
        SCOPED_TRACE(::testing::Message() << "page " << page);
        std::vector<PageRange> again;
        Engine()->pageDone = [&](TppPage* p) {
            auto* c = dynamic_cast<TppDrawRichText*>(p->GetDrawCommand(0));
            ASSERT_NE(c, nullptr);
            // Only the range is compared, so the RTF and the bounds stay empty.
            again.push_back({page, c->StartCharPos(), c->EndCharPos(), {}, {}});
        };
        Engine()->Regenerate(page);
        // The handler refers to the local list, which ends with this round of the loop, so it must
        // not stay set.
        Engine()->pageDone = nullptr;
        // An ASSERT inside the handler leaves only the handler, so a page without the command is
        // caught here, before again[0] is read.
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].start, ranges[static_cast<size_t>(page - 1)].start);
        EXPECT_EQ(again[0].end, ranges[static_cast<size_t>(page - 1)].end);
    }
}

TEST_F(RichTextGeneration, WithoutStretchTheWholeTextIsClippedToTheComponent) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    const QByteArray rtf = NumberedLines(120);
    AddRichText(detail, "Rich1", 2000, rtf, false);

    const std::vector<PageRange> ranges = Generate();

    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].end, static_cast<int>(PlainOf(rtf).size()));
    // The top is the band's 10000 plus the component's 2000, and the height is still the 10000 it
    // was given. All 120 lines are in the range although they do not fit, so the cut happens when
    // the command is drawn.
    EXPECT_EQ(ranges[0].bounds, (TRect{10000, 12000, 130000, 22000}));
}

struct KeepCase {
    const char* name;
    bool keepTogether;
    int lines;
    std::vector<int> pages; // the page of each part
};

void PrintTo(const KeepCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextKeepTogether : public RichTextReportTest,
                             public ::testing::WithParamInterface<KeepCase> {};

// Checks on which pages the parts land and, whatever the case, that the parts still join without
// losing or repeating a character.
TEST_P(RichTextKeepTogether, MovesWholeToTheNextPageOnce) {
    const KeepCase& c = GetParam();
    // 20 mm left on the first page below the header; the page has started.
    AddBand(TtsHeaderBand::StaticClass(), "Header1", 170000);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    AddRichText(detail, "Rich1", 0, NumberedLines(c.lines))->SetKeepTogether(c.keepTogether);
    Engine()->SetPageStarted(true);

    const std::vector<PageRange> ranges = Generate();

    std::vector<int> pages;
    for (const PageRange& r : ranges)
        pages.push_back(r.page);
    EXPECT_EQ(pages, c.pages);
    ASSERT_FALSE(ranges.empty());
    EXPECT_EQ(ranges.front().start, 0);
    for (size_t i = 1; i < ranges.size(); ++i)
        EXPECT_EQ(ranges[i].start, ranges[i - 1].end + 1);
}

// The 20 lines fit on one page, so keeping them together moves them to page 2 as a whole. The 60
// lines need two pages even from the top, as the split test shows; they may move once and must
// then split over pages 2 and 3, because moving again would never help.
INSTANTIATE_TEST_SUITE_P(
    Rich, RichTextKeepTogether,
    ::testing::Values(KeepCase{"SplitsWithoutIt", false, 20, {1, 2}},
                      KeepCase{"MovesWhole", true, 20, {2}},
                      // Too long for any page: moved once, then split as usual.
                      KeepCase{"SplitsAfterMovingOnce", true, 60, {2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextGeneration, AFirstLineTooTallForTheRoomLeftStartsOnTheNextPage) {
    // 5 mm left below the header; the line is 24 points high.
    AddBand(TtsHeaderBand::StaticClass(), "Header1", 185000);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 1000, phDynamic);
    // \fs48 is 24 points, about 8.5 mm, so not even the first line fits in the 5 mm that are left.
    const QByteArray rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\fs48 Total due\par Paid})";
    AddRichText(detail, "Rich1", 0, rtf);

    const std::vector<PageRange> ranges = Generate();

    // A single range also means that page 1 got no empty command before the text moved on. The
    // start of 0 shows that the failed attempt did not use up any characters.
    ASSERT_EQ(ranges.size(), 1u) << "printed once, not dropped";
    EXPECT_EQ(ranges[0].page, 2);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].end, static_cast<int>(PlainOf(rtf).size()));
    EXPECT_EQ(ranges[0].bounds.Top, 10000);
}

struct TallLineCase {
    const char* name;
    const char* rtf;
};

void PrintTo(const TallLineCase& c, std::ostream* os) {
    *os << c.name;
}

class RichTextTallLine : public RichTextReportTest,
                         public ::testing::WithParamInterface<TallLineCase> {};

TEST_P(RichTextTallLine, ALineTallerThanAnyPageEndsGenerationWithAnError) {
    // Leaves less than 50 mm for a line of 200 points, which is about 70 mm high, so a new page
    // never helps.
    Engine()->pageBottom = 50000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 1000, phDynamic);
    AddRichText(detail, "Rich1", 0, GetParam().rtf);
    try {
        Generate(50);
        // Reached only if no error came. FAIL returns from the test, so the page count below is
        // checked only after the expected error.
        FAIL() << "generation went on";
    } catch (const EPrintError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Rich1 places nothing")))
            << e.Message().toStdString();
    }
    // The error has to come soon after the allowed number of pages without progress, not after a
    // long run of empty ones.
    EXPECT_LE(Engine()->AbsolutePageNo(), ppMaxPagesWithoutProgress + 2);
}

// The second case prints two lines before it gets stuck, so the check for progress must also work
// for a text that has already placed something.
INSTANTIATE_TEST_SUITE_P(
    Rich, RichTextTallLine,
    ::testing::Values(TallLineCase{"First", R"({\rtf1{\fonttbl{\f0 Arial;}}\fs400 Big})"},
                      TallLineCase{"AfterLinesThatFit",
                                   R"({\rtf1{\fonttbl{\f0 Arial;}}\fs20 a\par b\par\fs400 Big})"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- data-aware text ------------------------------------------------------------------------

struct DataCase {
    const char* name;
    bool unreadable;
    bool autoDisplay;
    const char* handlerText; // none: no OnGetRichText handler
    const char* expected;    // the printed text; none: nothing printed
};

void PrintTo(const DataCase& c, std::ostream* os) {
    *os << c.name;
}

class DBRichTextGeneration : public RichTextReportTest,
                             public ::testing::WithParamInterface<DataCase> {};

TEST_P(DBRichTextGeneration, PrintsTheTextOfItsSource) {
    const DataCase& c = GetParam();
    // The form owns the pipeline, so the test does not free it.
    TppTestPipeline* notes = c.unreadable ? NewObject<TUnreadablePipeline>(form.get())
                                          : NewObject<TppTestPipeline>(form.get());
    notes->SetName(QStringLiteral("plNotes"));
    notes->AddField(QStringLiteral("Body"), dtMemo);
    notes->SetRecords(
        {{Variant(QStringLiteral(R"({\rtf1{\fonttbl{\f0 Arial;}}\b Paid\b0  in full})"))}});
    notes->Open();
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    auto* r = AddRichText<TppDBRichText>(detail, "DBRich1", 0, {});
    r->SetDataPipeline(notes);
    r->SetDataField(QStringLiteral("Body"));
    r->SetAutoDisplay(c.autoDisplay);
    // The handler keeps a reference to the test's parameter, which outlives the generation below.
    if (c.handlerText)
        r->OnGetRichText = TppRichTextEvent::FromFunction(
            [&c](TObject*, QString& text) { text = QString::fromLatin1(c.handlerText); });

    const std::vector<PageRange> ranges = Generate();

    // A component with nothing to show must add no command at all, not one with an empty text.
    if (!c.expected) {
        EXPECT_TRUE(ranges.empty());
        return;
    }
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(PlainOf(ranges[0].rtf), QString::fromLatin1(c.expected));
}

// A field that cannot be read prints a message in its place, and the report goes on. In the last
// case the field is readable and shown automatically, yet the handler's text is the one printed;
// it is plain text, not RTF.
INSTANTIATE_TEST_SUITE_P(
    Data, DBRichTextGeneration,
    ::testing::Values(DataCase{"Field", false, true, nullptr, "Paid in full"},
                      DataCase{"FieldThatCannotBeRead", true, true, nullptr,
                               "Error loading rich text."},
                      DataCase{"NoAutoDisplay", false, false, nullptr, nullptr},
                      DataCase{"Handler", false, true, "Handed over", "Handed over"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RichTextGeneration, MailMergePrintsTheDataAndKeepsTheTags) {
    TppTestPipeline* customers = Make("plCustomers", {{"Name"}, {"Amount", dtDouble}},
                                      {{Variant(QStringLiteral("Ann")), Variant(1250.5)}});
    // The tags name fields without a pipeline, so the report's own pipeline has to supply them.
    report->SetDataPipeline(customers);
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000, phDynamic);
    const QByteArray rtf = R"({\rtf1{\fonttbl{\f0 Arial;}}Dear \b <Name>\b0 , you paid )"
                           R"(<dbtext displayformat='#,0.00'>Amount</dbtext>.})";
    TppRichText* r = AddRichText(detail, "Rich1", 0, rtf);
    r->SetMailMerge(true);

    const std::vector<PageRange> ranges = Generate();

    ASSERT_EQ(ranges.size(), 1u);
    const QString merged = PlainOf(ranges[0].rtf);
    EXPECT_EQ(merged, QStringLiteral("Dear Ann, you paid 1,250.50."));
    // The range must be worked out after merging. The merged text has 28 characters, fewer than
    // the text with its tags.
    EXPECT_EQ(ranges[0].end, merged.size());
    EXPECT_EQ(r->PlainText(), PlainOf(rtf) + QLatin1Char('\r')) << "the stored text keeps its tags";
    // The merged field keeps the tag's formatting.
    const TOwned<TCustomRichEdit> printed = LoadedRichEdit(ranges[0].rtf);
    // Selects the three characters of the name, from position 5. The tag stood between \b and \b0,
    // so the value put in its place has to be bold.
    printed->SetSelStart(static_cast<int>(merged.indexOf(QLatin1String("Ann"))));
    printed->SetSelLength(3);
    EXPECT_TRUE(printed->SelAttributes()->Style().Contains(fsBold));
}

// --- one page drawn -----------------------------------------------------------------------------

TEST_F(RichTextGeneration, TheFirstPageOfASplitTextMatchesItsReference) {
    // A small page, with 25 mm between top and bottom, so that a few lines are enough to make the
    // text split.
    Engine()->left = 5000;
    Engine()->pageTop = 5000;
    Engine()->pageBottom = 30000;
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 1000, phDynamic);
    const QByteArray rtf =
        R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 Times New Roman;}})"
        R"({\colortbl ;\red200\green0\blue0;})"
        R"(\pard\qc\b\fs28 Trust Account Receipt\b0\par)"
        R"(\pard\fs20 Received from \i Ann Smith\i0  the sum of \ul\cf1 $1,250.00\ulnone\cf0 )"
        R"( for the deposit on Lot 12, to be held in trust until settlement.\par)"
        R"(\pard\qr\f1\fs22 Paid in full, thank you.\par)"
        R"(\pard\f0\fs20 Every further line goes on the next page.\par)"
        R"(Second line of the next page.})";
    // Added with the usual bounds, then narrowed to 70 mm and made 1 mm high. The height is only
    // where stretching starts from.
    TppRichText* r = AddRichText(detail, "Rich1", 0, rtf);
    r->SetBounds(0, 0, 70000, 1000);
    r->Border()->SetBorderPositions({bpLeft, bpTop, bpRight, bpBottom});
    // The background shows how far the text reaches: to the page bottom.
    r->SetColor(clSilver);

    // At 600 per inch this is about 80 by 50 mm, which leaves white paper below the page bottom of
    // 30 mm where text running too far would show.
    TOwned<TImagePrinterDevice> device(NewObject<TImagePrinterDevice>(1890, 1181, kPrinterPpi));
    int drawn = 0;
    const std::vector<PageRange> ranges = Generate(5, [&](TppPage* page) {
        // Draws the first page only. The device has one image, so a second page would be painted
        // over the first.
        if (drawn++ > 0) return;
        for (int i = 0; i < page->GetDrawCommandCount(); ++i)
            EXPECT_TRUE(page->GetDrawCommand(i)->Draw(device.get()));
    });

    // Without a second page the text would not have split, and the picture would show something
    // other than a full first page.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(device->page.borders.size(), 1);
    ExpectMatchesReference(device->page.Image(), QStringLiteral("richtext/component-page1.png"));
}

} // namespace
