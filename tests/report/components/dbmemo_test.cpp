// Data-aware memos: the text of a field or of the OnGetMemo event while the report prints,
// lines left alone without either, and repeated values printed once.

#include "component_fixtures.h"

#include "platform/core/lists.h"
#include "report/components/text/dbmemo.h"
#include "report/foundation/eventids.h"
#include "report/model/draw/drawtext.h"

#include <gtest/gtest.h>

namespace {

// Checks where a data-aware memo on a detail band gets its text: from a pipeline field, from an
// event handler, or from its own lines. The tests move the pipeline themselves, then either ask
// the memo for its text or generate a page and look at the command it left there. The suppression
// test goes without a page and drives the memo's generation steps by hand, record by record.
class DBMemo : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000, phDynamic);
        // The first two rows are equal and the third differs, which gives the suppression test
        // both a repeat and a change.
        pipeline = Make("plNotes", {{"Notes"}},
                        {{Variant(QStringLiteral("Deposit held in trust"))},
                         {Variant(QStringLiteral("Deposit held in trust"))},
                         {Variant(QStringLiteral("Balance on settlement"))}});
        memo = Add<TppDBMemo>(detail, "Notes", 0, 0, 80000, 10000);
        memo->SetDataPipeline(pipeline);
        memo->SetDataField(QStringLiteral("Notes"));
    }

    // Prints whatever record the pipeline stands on, so the caller must position it first. A memo
    // that made no command gives "(none)", which keeps that case apart from an empty text.
    QString Printed() {
        auto* text = CommandOf<TppDrawText>(Generate(), memo);
        return text ? text->WrappedText()->Text() : QStringLiteral("(none)");
    }

    TtsBand* detail = nullptr;
    TppTestPipeline* pipeline = nullptr;
    TppDBMemo* memo = nullptr;
};

TEST_F(DBMemo, PrintsTheFieldOfTheCurrentRecord) {
    EXPECT_TRUE(memo->IsDataAware());
    EXPECT_EQ(memo->DefaultPropName(), "DataField");
    pipeline->First();
    pipeline->Next();
    pipeline->Next();
    EXPECT_EQ(Printed(), "Balance on settlement\r\n");
    EXPECT_EQ(memo->GetText(), "Balance on settlement\r\n");
}

TEST_F(DBMemo, OnGetMemoSuppliesTheLinesWhileTheReportPrints) {
    struct TSupply : TObject {
        int calls = 0;
        void Supply(TObject*, TStrings* lines) {
            ++calls;
            lines->Add(QStringLiteral("Received from"));
            lines->Add(QStringLiteral("J. Citizen"));
        }
    } supply;
    memo->OnGetMemo = TppMemoEvent(&supply, &TSupply::Supply);
    memo->IncludeDesignState(pppcDesigning);
    // Not while designing: the lines stay empty.
    EXPECT_EQ(memo->GetText(), "");
    EXPECT_EQ(supply.calls, 0);
    EXPECT_EQ(Printed(), "Received from\r\nJ. Citizen\r\n");
    // Only that the handler ran is checked, as generating a page may ask for the text more than
    // once.
    EXPECT_GT(supply.calls, 0);
}

TEST_F(DBMemo, WithoutAutoDisplayOrHandlerItsLinesStayAsTheyAre) {
    memo->SetAutoDisplay(false);
    memo->SetText(QStringLiteral("Typed in"));
    EXPECT_EQ(memo->GetText(), "Typed in\r\n");
    // With AutoDisplay on again the field wins: the typed line is replaced by the first record's
    // text.
    memo->SetAutoDisplay(true);
    pipeline->First();
    EXPECT_EQ(memo->GetText(), "Deposit held in trust\r\n");
}

TEST_F(DBMemo, ARepeatedValueIsPrintedOnceAndAgainWhenItChanges) {
    memo->SetSuppressRepeatedValues(true);
    EXPECT_TRUE(memo->ResetAtInit());
    memo->Init();
    TppCustomEngine* engine = report->Engine();
    std::vector<bool> printed;
    pipeline->First();
    for (int record = 0; record < 3; ++record) {
        if (record > 0) pipeline->Next();
        // The engine has moved to the record.
        engine->SendEventToSubscribers(engine, ppevTraversal, nullptr);
        // A suppressed record leaves this flag false, so it is set again each time; otherwise the
        // third record could not be told from the second.
        memo->SetDrawComponent(true);
        memo->StartGeneration();
        memo->GenerateContent();
        printed.push_back(memo->DrawComponent());
        if (!memo->DrawComponent()) {
            EXPECT_EQ(memo->SpaceUsed(), 0);
        }
    }
    EXPECT_EQ(printed, std::vector<bool>({true, false, true}));
    EXPECT_TRUE(memo->AlreadyPrinted());
    EXPECT_EQ(memo->PriorValue(), "Balance on settlement\r\n");

    // A reset prints the next value even when it repeats.
    memo->Reset();
    // The pipeline still stands on the third record, whose text equals PriorValue. Without the
    // Reset it would be suppressed like the second record.
    engine->SendEventToSubscribers(engine, ppevTraversal, nullptr);
    memo->SetDrawComponent(true);
    memo->GenerateContent();
    EXPECT_TRUE(memo->DrawComponent());
}

} // namespace
