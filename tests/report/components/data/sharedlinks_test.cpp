// Two references from one report object to another share the notification link between
// them: one of them letting go leaves the other's claim, so freeing the object it points at
// still reaches it, which forgets the object. Each kind of pair, on the real report; the
// layout is then written as Save writes it and generated.

#include "variable_report.h"

#include "report/components/data/dbcalc.h"
#include "report/components/data/dbtext.h"
#include "report/components/layout/region.h"
#include "report/components/subreport/subreport.h"
#include "report/components/text/label.h"
#include "report/components/text/memo.h"
#include "report/engine/autosearch/autosearchfield.h"
#include "report/model/data/dataview.h"
#include "report/model/groups/group.h"
#include "report/model/template/customtemplate.h"

#include <functional>

namespace {

class SharedLinks;

// A pair of references: made by Arrange, which answers the object they point at and what
// takes the first reference away; Forgotten tells, once that object is freed, whether the
// holder of the second forgot it.
struct SharedCase {
    const char* Name;
    std::function<TObject*(SharedLinks&, std::function<void()>& dropFirst)> Arrange;
    std::function<bool(SharedLinks&)> Forgotten;
};

void PrintTo(const SharedCase& c, std::ostream* os) {
    *os << c.Name;
}

class SharedLinks : public VariableReportTest, public ::testing::WithParamInterface<SharedCase> {
public:
    // For the cases, which arrange the report from outside.
    using DataReportTest::AddCalc;
    using DataReportTest::AddText;
    using DataReportTest::pipeline;
    using DataReportTest::report;
    using DataTest::form;
    using VariableReportTest::Add;
    using VariableReportTest::Counter;

protected:
    void SetUp() override {
        VariableReportTest::SetUp();
        Records(4, 2);
        detail = Detail(8000);
        group = AddGroup("Group", "Client");
    }

public:
    // The group breaks on the component's text from now on.
    void BreakOn(const char* name) {
        group->SetBreakType(btCustomField);
        group->SetBreakName(QString::fromLatin1(name));
        ASSERT_EQ(group->BreakName(), QString::fromLatin1(name));
        ASSERT_TRUE(group->GetBreakComponent());
        EXPECT_TRUE(group->IsLinkedWith(group->GetBreakComponent()));
    }
    // Another text the group's break can move to.
    void MoveBreakAway() {
        Add<TppLabel>(detail, "Elsewhere", 120000);
        group->SetBreakName(QStringLiteral("Elsewhere"));
    }
    template <class T> T* Named(const char* name) const {
        return dynamic_cast<T*>(form->FindComponent(QString::fromLatin1(name)));
    }

    TppBand* detail = nullptr;
    TppGroup* group = nullptr;
};

// A variable counting records and reset by the group, whose break is the variable's text.
TObject* VariableResetByItsGroup(SharedLinks& t, TppVarEventType calc) {
    TppVariable* total = t.Counter(t.detail, "Total", calc, veGroupEnd);
    if (calc == veGroupEnd) total->SetCalcComponent(t.group);
    total->SetResetComponent(t.group);
    t.BreakOn("Total");
    return t.group;
}

bool VariableForgot(SharedLinks& t) {
    auto* total = t.Named<TppVariable>("Total");
    return total->ResetComponent() == nullptr && total->CalcComponent() != t.group;
}

TObject* TextResetByItsGroup(SharedLinks& t, TppDBText* text) {
    text->SetResetGroup(t.group);
    t.BreakOn(text->Name().toLatin1().constData());
    return t.group;
}

bool TextForgot(SharedLinks& t, const char* name) {
    return t.Named<TppDBText>(name)->ResetGroup() == nullptr;
}

TEST_P(SharedLinks, FreeingTheObjectReachesTheReferenceLeft) {
    std::function<void()> dropFirst;
    TObject* target = GetParam().Arrange(*this, dropFirst);
    ASSERT_NE(target, nullptr);
    if (dropFirst) dropFirst();
    target->Free();
    EXPECT_TRUE(GetParam().Forgotten(*this));
    // What Save and Print read of every reference.
    EXPECT_FALSE(ToText(form.get()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SharedLinks,
    ::testing::Values(
        // The group goes with the report (at the end of the program) or from the Groups
        // dialog: it breaks on the variable it resets.
        SharedCase{"VariableResetByTheGroupBreakingOnIt",
                   [](SharedLinks& t, std::function<void()>&) {
                       return VariableResetByItsGroup(t, veTraversal);
                   },
                   VariableForgot},
        SharedCase{"VariableResetByAGroupWhoseBreakMoved",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       drop = [&t] { t.MoveBreakAway(); };
                       return VariableResetByItsGroup(t, veTraversal);
                   },
                   VariableForgot},
        SharedCase{"VariableCalculatedAndResetByAGroupWhoseBreakMoved",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       drop = [&t] { t.MoveBreakAway(); };
                       return VariableResetByItsGroup(t, veGroupEnd);
                   },
                   VariableForgot},
        SharedCase{"DataTextResetByAGroupWhoseBreakMoved",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       drop = [&t] { t.MoveBreakAway(); };
                       return TextResetByItsGroup(t, t.AddText(t.detail, "ClientText", "Client"));
                   },
                   [](SharedLinks& t) { return TextForgot(t, "ClientText"); }},
        SharedCase{"DataTextResetByTheGroupBreakingOnIt",
                   [](SharedLinks& t, std::function<void()>&) {
                       return TextResetByItsGroup(t, t.AddText(t.detail, "ClientText", "Client"));
                   },
                   [](SharedLinks& t) { return TextForgot(t, "ClientText"); }},
        SharedCase{"CalcResetByAGroupWhoseBreakMoved",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       drop = [&t] { t.MoveBreakAway(); };
                       return TextResetByItsGroup(t, t.AddCalc(t.detail, "Sum", dcSum, "Amount"));
                   },
                   [](SharedLinks& t) { return TextForgot(t, "Sum"); }},
        // The component base's reset group and the variable's own: one subscription.
        SharedCase{"VariableResetByTheGroupAlsoItsComponentResetGroup",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       TppVariable* total = t.Counter(t.detail, "Total", veTraversal, veGroupEnd);
                       total->SetResetComponent(t.group);
                       total->SetResetGroup(t.group);
                       drop = [&t, total] {
                           total->SetResetGroup(nullptr);
                           // Its reset still hears the group.
                           bool listening = false;
                           for (int i = 0; i < t.group->EventSubscriberCount(); ++i)
                               listening |= t.group->GetEventSubscriber(i) == total;
                           EXPECT_TRUE(listening);
                       };
                       return t.group;
                   },
                   VariableForgot},
        // The variable's data pipeline and the pipeline it calculates on.
        SharedCase{"VariableCalculatedOnItsDataPipelineLeft",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       TppVariable* total =
                           t.Counter(t.detail, "Total", veDataPipelineTraversal, veReportEnd);
                       total->SetDataPipeline(t.pipeline);
                       total->SetCalcComponent(t.pipeline);
                       drop = [total] { total->SetDataPipeline(nullptr); };
                       return t.pipeline;
                   },
                   [](SharedLinks& t) {
                       return t.Named<TppVariable>("Total")->CalcComponent() == nullptr;
                   }},
        // The report's pipeline and the pipeline of its template's database settings.
        SharedCase{"ReportPipelineWhenTheTemplateLetsGo",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       TppTemplateDBSettings* settings = t.report->Template()->DatabaseSettings();
                       settings->SetDataPipeline(t.pipeline);
                       drop = [settings] { settings->SetDataPipeline(nullptr); };
                       return t.pipeline;
                   },
                   [](SharedLinks& t) { return t.report->DataPipeline() == nullptr; }},
        SharedCase{"TemplatePipelineWhenTheReportLetsGo",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       t.report->Template()->DatabaseSettings()->SetDataPipeline(t.pipeline);
                       drop = [&t] { t.report->SetDataPipeline(nullptr); };
                       return t.pipeline;
                   },
                   [](SharedLinks& t) {
                       return t.report->Template()->DatabaseSettings()->DataPipeline() == nullptr;
                   }},
        // A sub-report shifting below the memo that also expands it.
        SharedCase{"SubReportShiftingBelowItsDrillDownComponent",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       auto* memo = t.Add<TppMemo>(t.detail, "Memo");
                       auto* sub = NewObject<TppSubReport>(t.form.get());
                       sub->SetName(QStringLiteral("Sub"));
                       sub->SetBand(t.detail);
                       sub->MainReportChanged();
                       sub->SetPrintBehavior(pbChild);
                       sub->SetShiftRelativeTo(memo);
                       sub->SetDrillDownComponent(memo);
                       EXPECT_EQ(sub->DrillDownComponent(), memo);
                       drop = [sub] { sub->SetDrillDownComponent(nullptr); };
                       return memo;
                   },
                   [](SharedLinks& t) {
                       return t.Named<TppSubReport>("Sub")->ShiftRelativeTo() == nullptr;
                   }},
        // A memo in a region shifting below that region, then taken out of it.
        SharedCase{"MemoShiftingBelowTheRegionItLeaves",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       auto* region = NewObject<TppRegion>(t.form.get());
                       region->SetName(QStringLiteral("Region"));
                       region->SetBand(t.detail);
                       region->SetBounds(0, 0, 100000, 20000);
                       auto* memo = t.Add<TppMemo>(t.detail, "Memo");
                       memo->SetRegion(region);
                       memo->SetShiftRelativeTo(region);
                       drop = [memo] {
                           memo->SetRegion(nullptr);
                           EXPECT_EQ(memo->ShiftRelativeTo(), nullptr);
                       };
                       return memo;
                   },
                   [](SharedLinks& t) {
                       auto* region = t.Named<TppRegion>("Region");
                       return region->ShifterCount() == 0 && region->GetObjectCount() == 0;
                   }},
        // A search field's pipeline that is also the object it is linked to.
        SharedCase{"SearchFieldPipelineAlsoItsLinkedObject",
                   [](SharedLinks& t, std::function<void()>& drop) {
                       auto* field = NewObject<TppAutoSearchField>(t.form.get());
                       field->SetName(QStringLiteral("Search"));
                       field->SetDataPipeline(t.pipeline);
                       field->SetLinkedObject(t.pipeline);
                       drop = [field] { field->SetLinkedObject(nullptr); };
                       return t.pipeline;
                   },
                   [](SharedLinks& t) {
                       return t.Named<TppAutoSearchField>("Search")->DataPipeline() == nullptr;
                   }},
        // A data view whose report is also the object it is linked to.
        SharedCase{
            "DataViewReportAlsoItsLinkedObject",
            [](SharedLinks& t, std::function<void()>& drop) {
                auto* view = NewObject<TTestDataView>(t.form.get());
                view->SetName(QStringLiteral("View"));
                view->SetReport(t.report);
                view->SetLinkedObject(t.report);
                drop = [view] { view->SetLinkedObject(nullptr); };
                TppCustomReport* report = t.report;
                t.report = nullptr;
                return report;
            },
            [](SharedLinks& t) { return t.Named<TdaDataView>("View")->Report() == nullptr; }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Variables resetting on a group that goes reset as if no group had been chosen: they
// count on over the whole report.
TEST_F(SharedLinks, AVariableWhoseResetGroupWentResetsAsIfNoneWasChosen) {
    TppVariable* total = Counter(detail, "Total", veTraversal, veGroupEnd);
    total->SetResetComponent(group);
    Print();
    EXPECT_EQ(AllTexts("Total"), QStringLiteral("1,2,1,2"));
    group->Free();
    Print();
    EXPECT_EQ(AllTexts("Total"), QStringLiteral("1,2,3,4"));
}

// A master's list of its details claims the link once per detail, however often a run
// starts, and gives the claim back with the detail.
TEST_F(SharedLinks, AMasterClaimsItsDetailsOnceAndLetsThemGo) {
    TppTestPipeline* detailRecords = Make("plLines", {{"Client", dtString}}, {});
    detailRecords->SetMasterDataPipeline(pipeline);
    for (int run = 0; run < 3; ++run)
        pipeline->ResetState({detailRecords});
    EXPECT_LE(pipeline->NotifyLinkClaims(detailRecords), 2);
    detailRecords->SetMasterDataPipeline(nullptr);
    EXPECT_FALSE(pipeline->IsLinkedWith(detailRecords));
    EXPECT_EQ(pipeline->DetailList(), nullptr);
}

} // namespace
