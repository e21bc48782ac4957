// Pages and page requests.
#include "fixtures.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/errors.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/rtti.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/pages/page.h"
#include "report/model/pages/pagerequest.h"

#include <gtest/gtest.h>

// The outline command belongs to the engine; the page knows it by its class name.
class TppOutlineDrawCommand : public TppDrawCommand {
    // The page matches this class name as text, so renaming the class here would let a second
    // outline command through unnoticed.
    RL_CLASS(TppOutlineDrawCommand, TppDrawCommand)
public:
    explicit TppOutlineDrawCommand(TComponent* owner) : TppDrawCommand(owner) {}
};
RL_DEFINE_CLASS(TppOutlineDrawCommand) {}

namespace {

// The caller gets a page without an owner and must hold it in TOwned or free it. The first-page
// flag follows from the number, but the last-page flag does not: NewPage(5, 5) is not a last page
// unless true is passed as well. Only the absolute number and count are set, so PageNo and
// PageCount keep their initial values.
TppPage* NewPage(int no, int count, bool last = false) {
    auto* page = NewObject<TppPage>(nullptr);
    page->SetAbsolutePageNo(no);
    page->SetAbsolutePageCount(count);
    page->SetFirstPage(no == 1);
    page->SetLastPage(last);
    return page;
}

// The refusal has to come before the page changes anything. The counts of commands and children
// and the refused command's page and owner are checked after the exception, so a page that took
// the command over first and threw afterwards would fail.
TEST(Page, ASecondOutlineCommandIsRefusedAndThePageStaysAsItWas) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    auto* first = NewObject<TppOutlineDrawCommand>(page.get());
    first->SetPage(page.get());
    auto* text = NewObject<TppDrawText>(page.get());
    text->SetPage(page.get());
    EXPECT_EQ(page->GetOutlineDrawCommand(), first);

    // This command starts without an owner and TOwned frees it. That works only because the page
    // refuses it; had the page become its owner, both would free it.
    TOwned<TppOutlineDrawCommand> second(NewObject<TppOutlineDrawCommand>(nullptr));
    try {
        second->SetPage(page.get());
        // FAIL leaves the test at once, so an accepted command is not followed by the checks
        // below.
        FAIL() << "accepted";
    } catch (const EOutlineError& e) {
        EXPECT_EQ(e.Message(), "TppPage.AddDrawCommand: Cannot add more than one draw outline "
                               "command per page.");
    }
    // The two are the first outline command and the text. The outline limit does not apply to
    // other kinds of commands.
    EXPECT_EQ(page->GetDrawCommandCount(), 2);
    EXPECT_EQ(page->GetChildCount(), 2);
    EXPECT_EQ(second->Page(), nullptr);
    EXPECT_EQ(second->Owner(), nullptr);
}

// SetPage alone does the joining: it appends to the page's list, makes the page the parent and
// makes it the owner. The command's earlier owner does not matter, so one command starts with none
// and the other with a different page.
TEST(Page, CommandsJoinInOrderAndThePageTakesThemOver) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    TOwned<TppPage> other(NewObject<TppPage>(nullptr));
    auto* a = NewObject<TppDrawText>(nullptr);
    auto* b = NewObject<TppDrawLine>(other.get());
    a->SetPage(page.get());
    b->SetPage(page.get());
    ASSERT_EQ(page->GetDrawCommandCount(), 2);
    EXPECT_EQ(page->GetDrawCommand(0), a);
    EXPECT_EQ(page->GetDrawCommand(1), b);
    EXPECT_EQ(a->Owner(), page.get());
    EXPECT_EQ(b->Owner(), page.get());
    // The old owner must let go of the command. If it stayed in both component lists, two pages
    // would free it.
    EXPECT_EQ(other->ComponentCount(), 0);
    EXPECT_EQ(b->Parent(), page.get());

    // Moving a command to another page takes it off the first.
    b->SetPage(other.get());
    EXPECT_EQ(page->GetDrawCommandCount(), 1);
    EXPECT_EQ(other->GetDrawCommand(0), b);
    EXPECT_EQ(b->Owner(), other.get());

    // Removed, it is neither the page's child nor owned by it, and not freed.
    page->RemoveDrawCommand(a);
    // Zero, because the line command already left for the other page above.
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_EQ(a->Page(), nullptr);
    EXPECT_EQ(a->Owner(), nullptr);
    // After the removal nobody owns the command, so the test must free it itself.
    a->Free();
}

TEST(Page, ClickableCommandsHaveTheirOwnList) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    // An index outside the list gives null, even on a page that has no clickable commands at all.
    EXPECT_EQ(page->GetClickable(0), nullptr);
    auto* plain = NewObject<TppDrawText>(page.get());
    plain->SetPage(page.get());
    auto* clickable = NewObject<TppDrawText>(page.get());
    // The flag is set before the command joins the page, so it is already known when the page
    // files the command in its lists.
    clickable->SetClickable(true);
    clickable->SetPage(page.get());
    ASSERT_EQ(page->GetClickableCount(), 1);
    EXPECT_EQ(page->GetClickable(0), clickable);
    // Removal has to clear both lists. A command left in the clickable list would be a dangling
    // pointer after the Free below.
    page->RemoveDrawCommand(clickable);
    EXPECT_EQ(page->GetClickableCount(), 0);
    EXPECT_EQ(page->GetClickable(0), nullptr);
    clickable->Free();
}

// Here the command is freed directly, without RemoveDrawCommand, so its destruction itself must
// take it off the page. The page outlives it and is still asked for its lists afterwards.
TEST(Page, FreeingACommandTakesItOffItsPage) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    auto* var = NewObject<TppDrawVar>(page.get());
    var->SetVarType(vtPageNo);
    var->SetPage(page.get());
    // A page number variable counts as updateable, and it is the only command here, so the answer
    // must turn to false once it is gone.
    EXPECT_TRUE(page->HasUpdateables());
    var->Free();
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_FALSE(page->HasUpdateables());
}

TEST(Page, AssignMakesADeepCopyOfEveryCommand) {
    // A plain pointer, because the source is freed by hand in the middle of the test.
    TppPage* source = NewPage(3, 10, false);
    source->SetDocumentName(QStringLiteral("Receipt"));
    source->SetPageNo(2);
    source->SetPrintDateTime(45000.5);
    source->PrinterSetup()->SetCopies(3);
    auto* text = NewObject<TppDrawText>(source);
    text->SetText(QStringLiteral("Amount"));
    text->SetPage(source);
    auto* shape = NewObject<TppDrawShape>(source);
    shape->SetShapeType(stEllipse);
    shape->SetPage(source);

    TOwned<TppPage> copy(NewObject<TppPage>(nullptr));
    copy->Assign(source);
    // The source goes before anything is compared. A copy that shared its commands or printer
    // setup with the source would now be reading freed memory.
    source->Free();

    EXPECT_EQ(copy->AbsolutePageNo(), 3);
    EXPECT_EQ(copy->AbsolutePageCount(), 10);
    EXPECT_EQ(copy->PageNo(), 2);
    EXPECT_EQ(copy->DocumentName(), "Receipt");
    EXPECT_EQ(copy->PrintDateTime(), 45000.5);
    EXPECT_EQ(copy->PrinterSetup()->Copies(), 3);
    ASSERT_EQ(copy->GetDrawCommandCount(), 2);
    // The casts show that the copies have the classes of their originals and stand in the same
    // order, not just that there are two of them.
    auto* t = dynamic_cast<TppDrawText*>(copy->GetDrawCommand(0));
    auto* s = dynamic_cast<TppDrawShape*>(copy->GetDrawCommand(1));
    ASSERT_NE(t, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(t->Text(), "Amount");
    EXPECT_EQ(s->ShapeType(), stEllipse);
    // The copied commands belong to the new page, both as owner and as page, and so are freed with
    // it.
    EXPECT_EQ(t->Owner(), copy.get());
    EXPECT_EQ(t->Page(), copy.get());

    TOwned<TppPageRequest> request(NewObject<TppPageRequest>());
    // A page refuses a source of another class with an exception. A page request, by contrast,
    // ignores one, as the last test of requests shows.
    EXPECT_THROW(copy->Assign(request.get()), EConvertError);
}

// Clear resets some properties and keeps others. The values set first differ from the ones
// expected after a reset, so a property that was wrongly kept or wrongly reset shows up.
TEST(Page, ClearKeepsColourFirstPagePassDateAndSetup) {
    // Page 1 of 4 marked as first and last at once, so that both flags are true before Clear and
    // only the last-page flag has to fall.
    TOwned<TppPage> page(NewPage(1, 4, true));
    page->SetColor(255);
    page->SetPassSetting(psTwoPass);
    page->SetFinal(true);
    page->SetCalculation(true);
    page->SetPageCount(4);
    page->PrinterSetup()->SetCopies(2);
    NewObject<TppDrawText>(page.get())->SetPage(page.get());
    page->Clear();
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_EQ(page->AbsolutePageNo(), 0);
    EXPECT_EQ(page->PageCount(), 0);
    EXPECT_FALSE(page->LastPage());
    EXPECT_FALSE(page->Final());
    EXPECT_FALSE(page->Calculation());
    // The flag is kept as it was and not worked out again from the page number, which is 0 by now.
    EXPECT_TRUE(page->FirstPage());
    EXPECT_EQ(page->Color(), 255);
    EXPECT_EQ(page->PassSetting(), psTwoPass);
    EXPECT_EQ(page->PrinterSetup()->Copies(), 2);
}

TEST(Page, DescriptionsInTheCurrentLanguage) {
    // NewPage sets only the absolute numbers, so the 3 and the 10 in the texts come from those and
    // not from PageNo and PageCount. The expected words hold only while the current language is
    // English.
    TOwned<TppPage> page(NewPage(3, 10));
    EXPECT_EQ(page->GetDescription(), "Page 3 of 10");
    EXPECT_EQ(page->GetShortDescription(), "Page 3");
}

TEST(Page, UpdatingRecomputesPageNumbersAndRedrawsWhatChanged) {
    TOwned<TppPage> page(NewPage(3, 10));
    // The page count variable follows PageCount, not the absolute count, so the relative numbers
    // have to be set here too.
    page->SetPageNo(3);
    page->SetPageCount(10);
    auto* count = NewObject<TppDrawVar>(page.get());
    count->SetVarType(vtPageCount);
    count->SetPage(page.get());
    auto* date = NewObject<TppDrawVar>(page.get());
    date->SetVarType(vtDate);
    // A fixed old date: if updating recomputed the date variable as well, this text would be
    // replaced and the check below would fail.
    date->SetText(QStringLiteral("1.1.2020"));
    date->SetPage(page.get());
    TOwned<TRecordingDevice> device(NewObject<TRecordingDevice>(nullptr));

    // Without a device the texts are still brought up to date, but nothing is drawn.
    page->UpdateDrawCommands(nullptr);
    EXPECT_EQ(count->Text(), "10");
    EXPECT_TRUE(device->calls.isEmpty());
    page->SetPageCount(12);
    page->UpdateDrawCommands(device.get());
    EXPECT_EQ(count->Text(), "12");
    EXPECT_EQ(date->Text(), "1.1.2020");
    // Exactly one redraw: the count went from 10 to 12, while the date kept its text and is not
    // drawn again.
    EXPECT_EQ(device->calls, QStringList{"redraw TppDrawVar"});
}

// Calls the method through the type information, as a script would: find the class's description,
// get a parameter list, fill in the address of the argument, call.
TEST(Page, ByNameRemoveDrawCommand) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    auto* text = NewObject<TppDrawText>(page.get());
    text->SetPage(page.get());
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(page->ClassType());
    ASSERT_NE(rtti, nullptr);
    TraPropDescription d;
    ASSERT_TRUE(rtti->GetPropDescription(page->ClassType(), "RemoveDrawCommand", d));
    EXPECT_EQ(d.DataType, daMethod);
    auto params = rtti->GetParams(QStringLiteral("RemoveDrawCommand"));
    ASSERT_TRUE(params);
    // The parameter list takes the address of a TObject pointer, so the command is first converted
    // into a variable of that type. The variable must live until the call is done.
    TObject* arg = text;
    params->SetParamValueAddress(0, &arg);
    EXPECT_TRUE(rtti->CallMethod(page.get(), QStringLiteral("RemoveDrawCommand"), params.get()));
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    // Removed by name has the same effect as removed directly: the page no longer owns the
    // command, and the test frees it.
    text->Free();
}

// A round trip through a memory stream. The properties set here must come back, along with the
// commands in their order, with their classes and their link to the page.
TEST(Page, StreamsWithItsCommandsAndPrinterSetup) {
    TOwned<TppPage> page(NewPage(2, 5, false));
    page->SetFinal(true);
    page->SetControlGroupBreakNo(4);
    page->SetLanguageIndex(3);
    page->SetPassSetting(psTwoPass);
    page->PrinterSetup()->SetDocumentName(QStringLiteral("Receipt"));
    auto* text = NewObject<TppDrawText>(page.get());
    text->SetText(QStringLiteral("Original"));
    text->SetPage(page.get());
    auto* line = NewObject<TppDrawLine>(page.get());
    // 0.75 has an exact binary form, so the weight can be compared for equality after the trip.
    line->SetWeight(0.75f);
    line->SetPage(page.get());

    TMemoryStream stream;
    WriteComponentToStream(stream, page.get());
    // Writing leaves the position at the end of the data, so without this step the reader would
    // find nothing.
    stream.SetPosition(0);
    // The reader creates the component from the class name in the stream and returns it as a plain
    // TComponent. The cast below checks that it really is a page.
    TOwned<TComponent> read(ReadComponentFromStream(stream));
    auto* back = dynamic_cast<TppPage*>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->AbsolutePageNo(), 2);
    EXPECT_EQ(back->AbsolutePageCount(), 5);
    EXPECT_TRUE(back->Final());
    EXPECT_EQ(back->ControlGroupBreakNo(), 4);
    EXPECT_EQ(back->LanguageIndex(), 3);
    EXPECT_EQ(back->PassSetting(), psTwoPass);
    // No colour was set above, so this is the one a new page starts with.
    EXPECT_EQ(back->Color(), 16777215);
    EXPECT_EQ(back->PrinterSetup()->DocumentName(), "Receipt");
    ASSERT_EQ(back->GetDrawCommandCount(), 2);
    EXPECT_EQ(dynamic_cast<TppDrawText*>(back->GetDrawCommand(0))->Text(), "Original");
    EXPECT_EQ(dynamic_cast<TppDrawLine*>(back->GetDrawCommand(1))->Weight(), 0.75f);
    // The link from command to page must point to the page just read, not to the one that was
    // written.
    EXPECT_EQ(back->GetDrawCommand(1)->Page(), back);
}

// --- page requests ----------------------------------------------------------------------------

TppPageRequest* Request(TppPageSettingType setting, int requested = 1, const QStringList& list = {},
                        TppPageRangeType range = prAll) {
    // The new request has no owner; the callers put it into TOwned. The strings are added to a
    // list that is still empty, so the list ends up equal to the argument.
    auto* r = NewObject<TppPageRequest>();
    r->SetPageSetting(setting);
    r->SetPageRequested(requested);
    r->PageList()->AddStrings(list);
    r->SetPageRange(range);
    return r;
}

// The setting chooses the pages and the range then narrows that choice: the list 1, 2, 4, 5 with
// even pages leaves 2 and 4.
TEST(PageRequest, WhichPagesMatch) {
    struct Case {
        const char* what;
        TppPageSettingType setting;
        // Matters only for a single page. It is moved into the report's range: of 5 pages, 9
        // becomes 5 and 0 becomes 1.
        int requested;
        QStringList list;
        TppPageRangeType range;
        int pageCount;
        // In rising order, because the pages are asked one after another. The list "4", "2"
        // therefore gives 2 and 4.
        std::vector<int> want;
    };
    const Case cases[] = {
        {"all pages", psAll, 1, {}, prAll, 5, {1, 2, 3, 4, 5}},
        {"odd pages of all", psAll, 1, {}, prOddPages, 5, {1, 3, 5}},
        {"even pages of a list", psPageList, 1, {"1", "2", "4", "5"}, prEvenPages, 5, {2, 4}},
        {"a list", psPageList, 1, {"4", "2"}, prAll, 5, {2, 4}},
        {"page 3", psSinglePage, 3, {}, prAll, 5, {3}},
        {"page 9 of 5 moves to the last page", psSinglePage, 9, {}, prAll, 5, {5}},
        {"page 0 moves to page 1", psSinglePage, 0, {}, prAll, 5, {1}},
        {"the first page", psFirstPage, 1, {}, prAll, 5, {1}},
        {"the last page", psLastPage, 1, {}, prAll, 5, {5}},
        {"a range matches nothing", psPageRange, 1, {"1", "5"}, prAll, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppPageRequest> r(Request(c.setting, c.requested, c.list, c.range));
        std::vector<int> got;
        for (int no = 1; no <= c.pageCount; ++no) {
            // NewPage does not work out the last-page flag, so it is passed in: of 5 pages, only
            // page 5 gets it.
            TOwned<TppPage> page(NewPage(no, c.pageCount, no == c.pageCount));
            if (r->IsRequestedPage(page.get())) got.push_back(no);
        }
        EXPECT_EQ(got, c.want);
    }
}

TEST(PageRequest, TheLastRequestedPage) {
    struct Case {
        const char* what;
        TppPageSettingType setting;
        int requested;
        QStringList list;
        int want;
    };
    const Case cases[] = {
        {"all: the report's last page", psAll, 1, {}, 5},
        {"a list: its last entry, not its highest number", psPageList, 1, {"4", "2"}, 2},
        {"a single page", psSinglePage, 3, {}, 3},
        {"the first page", psFirstPage, 1, {}, 1},
        {"the last page", psLastPage, 1, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Odd pages are asked for in all cases, yet the list case expects page 2. That is how the
        // test shows that the range is left out of this question.
        TOwned<TppPageRequest> r(Request(c.setting, c.requested, c.list, prOddPages));
        // Stays 0 if no page says it is the last one; if several did, the highest of them would
        // remain.
        int got = 0;
        for (int no = 1; no <= 5; ++no) {
            TOwned<TppPage> page(NewPage(no, 5, no == 5));
            if (r->IsLastRequestedPage(page.get())) got = no;
        }
        EXPECT_EQ(got, c.want) << "the page range is not applied";
    }
}

// Merge changes only the request it is called on. The result may cover more pages than the two
// requests together, but it must not lose one of them.
TEST(PageRequest, MergingWidensTheRequest) {
    struct Case {
        const char* what;
        TppPageSettingType mine;
        int myPage;
        QStringList myList;
        TppPageSettingType theirs;
        int theirPage;
        TppPageSettingType wantSetting;
        // The order counts. Page 2 merged into page 3 gives "3", "2", and since the last entry of
        // a list is the last requested page, page 2 would then be the one that ends the request.
        QStringList wantList;
    };
    // The first page can be written into a list as "1", so with page 4 it becomes "1", "4". The
    // last page is not turned into a number, so joining it with another page gives all pages. Two
    // lists are not joined either: the setting becomes all pages and the own list stays as it was.
    const Case cases[] = {
        {"page 2 into page 3: a list of 3 and 2",
         psSinglePage,
         3,
         {},
         psSinglePage,
         2,
         psPageList,
         {"3", "2"}},
        {"the same page changes nothing", psSinglePage, 3, {}, psSinglePage, 3, psSinglePage, {}},
        {"all pages into a single page", psSinglePage, 3, {}, psAll, 1, psAll, {}},
        {"a list into a list gives all", psPageList, 1, {"2"}, psPageList, 1, psAll, {"2"}},
        {"a page into a list is added once",
         psPageList,
         2,
         {"2", "3"},
         psSinglePage,
         4,
         psPageList,
         {"2", "3", "4"}},
        {"a listed page is not added again",
         psPageList,
         2,
         {"2", "3"},
         psSinglePage,
         3,
         psPageList,
         {"2", "3"}},
        {"the first page and page 1", psFirstPage, 1, {}, psSinglePage, 1, psFirstPage, {}},
        {"the first page and page 4", psFirstPage, 1, {}, psSinglePage, 4, psPageList, {"1", "4"}},
        {"the last page keeps a single page by asking for all",
         psLastPage,
         1,
         {},
         psSinglePage,
         2,
         psAll,
         {}},
        {"the last page and the first page", psLastPage, 1, {}, psFirstPage, 1, psAll, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppPageRequest> mine(Request(c.mine, c.myPage, c.myList));
        // The other request has an empty list and no odd or even filter in all of these cases.
        TOwned<TppPageRequest> theirs(Request(c.theirs, c.theirPage));
        mine->Merge(theirs.get());
        EXPECT_EQ(mine->PageSetting(), c.wantSetting);
        EXPECT_EQ(mine->PageList()->ToStringList(), c.wantList);
    }
}

TEST(PageRequest, AssignCopiesFromRequestsAndIgnoresAnythingElse) {
    TOwned<TppPageRequest> source(Request(psPageList, 4, {"4", "7"}, prEvenPages));
    TOwned<TppPageRequest> target(NewObject<TppPageRequest>());
    target->Assign(source.get());
    EXPECT_EQ(target->PageSetting(), psPageList);
    EXPECT_EQ(target->PageRequested(), 4);
    EXPECT_EQ(target->PageList()->ToStringList(), QStringList({"4", "7"}));
    EXPECT_EQ(target->PageRange(), prEvenPages);
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    // Nothing is thrown and nothing changes for a source that is not a request.
    EXPECT_NO_THROW(target->Assign(page.get()));
    EXPECT_EQ(target->PageSetting(), psPageList);
    target->Clear();
    EXPECT_EQ(target->PageSetting(), psAll);
    // The cleared page number is 1, the same value a request starts with in these tests, not 0.
    EXPECT_EQ(target->PageRequested(), 1);
    EXPECT_EQ(target->PageList()->Count(), 0);
}

} // namespace
