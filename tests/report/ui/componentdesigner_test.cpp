#include "report/ui/componentdesigner.h"

#include "report/foundation/reglist.h"

#include <QStringList>
#include <gtest/gtest.h>

// A null log switches the recording off, so a designer may live through list changes without one.
// The log belongs to the test and must outlive the designer's last notification.
class TTestComponentDesigner : public TppComponentDesigner {
    RL_CLASS(TTestComponentDesigner, TppComponentDesigner)
public:
    explicit TTestComponentDesigner(TComponent* owner) : TppComponentDesigner(owner) {}
    void RegisteredClassesChanged() override {
        if (log) log->push_back(Name());
    }
    void SetSelection(TppDesignerSelectionList*) override {}
    QStringList* log = nullptr;
};

RL_DEFINE_CLASS(TTestComponentDesigner) {}

namespace {

// A designer page class stands for itself in the list.
class TPageStandIn : public TObject {};

class DesignerRegistrations : public ::testing::Test {
protected:
    // The entries go before the pages, since the list holds pointers to them. Deleting from the
    // end keeps the remaining indexes valid.
    void TearDown() override {
        TppRegList* list = ppDesignerRegistrationList();
        while (list->Count() > 0)
            list->Delete(list->Count() - 1);
        for (TPageStandIn* p : pages)
            delete p;
    }
    // emplace_back returns the new element, so the page is kept for TearDown and handed out in one
    // step.
    TObject* Page() { return pages.emplace_back(new TPageStandIn); }
    std::vector<TPageStandIn*> pages;
};

TEST_F(DesignerRegistrations, EveryLivingDesignerHearsInCreationOrder) {
    QStringList log;
    TOwned<TTestComponentDesigner> first(NewObject<TTestComponentDesigner>(nullptr));
    first->SetName(QStringLiteral("First"));
    first->log = &log;
    TOwned<TTestComponentDesigner> second(NewObject<TTestComponentDesigner>(nullptr));
    second->SetName(QStringLiteral("Second"));
    second->log = &log;

    ppDesignerRegistrationList()->AddObject(QStringLiteral("TppReport"), Page());
    EXPECT_EQ(log, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));

    // Freeing the first designer must end its subscription; otherwise the Delete below would call
    // into a dead object. Index 0 is the TppReport entry added above.
    first.reset();
    log.clear();
    ppDesignerRegistrationList()->Delete(0);
    EXPECT_EQ(log, QStringList{QStringLiteral("Second")});
    second.reset();
    EXPECT_EQ(ppDesignerRegistrationList()->SubscriberCount(), 0);
}

TEST_F(DesignerRegistrations, RegistrationsOfAClassInListOrderAndExactCase) {
    TObject* a = Page();
    TObject* b = Page();
    // Of four entries, the second differs only in case and the third in name, so the first and the
    // last are found, in that order.
    TppRegList* list = ppDesignerRegistrationList();
    list->AddObject(QStringLiteral("TTestComponentDesigner"), a);
    list->AddObject(QStringLiteral("ttestcomponentdesigner"), Page());
    list->AddObject(QStringLiteral("TOther"), Page());
    list->AddObject(QStringLiteral("TTestComponentDesigner"), b);
    TList found;
    ppGetDesignerRegistrations(TTestComponentDesigner::StaticClass(), &found);
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Items(0), a);
    EXPECT_EQ(found.Items(1), b);
}

TEST_F(DesignerRegistrations, HelpSelectionAndReport) {
    TOwned<TTestComponentDesigner> designer(NewObject<TTestComponentDesigner>(nullptr));
    EXPECT_TRUE(designer->GetCanDesign());
    EXPECT_EQ(designer->GetStatusBar(), nullptr);

    // File, key and call go by reference, so a handler rewrites the caller's own variables: "Band"
    // becomes "Bands".
    QString file = QStringLiteral("report.hlp"), key = QStringLiteral("Band");
    bool call = true;
    designer->HelpRequest(nullptr, file, key, call); // no handler: unchanged
    EXPECT_TRUE(call);
    designer->OnHelp = TppHelpEvent::FromFunction([](TObject*, QString& f, QString& k, bool& c) {
        f = QStringLiteral("other.hlp");
        k += QStringLiteral("s");
        c = false;
    });
    designer->HelpRequest(nullptr, file, key, call);
    EXPECT_EQ(file, QStringLiteral("other.hlp"));
    EXPECT_EQ(key, QStringLiteral("Bands"));
    EXPECT_FALSE(call);

    TppDesignerSelectionList selection;
    TOwned<TComponent> report(NewObject<TComponent>(nullptr));
    selection.Add(report.get());
    TppDesignerSelectionList* heard = nullptr;
    designer->OnSelectionChange =
        TppSelectionChangeEvent::FromFunction([&](TppDesignerSelectionList* s) { heard = s; });
    designer->SelectionChanged(&selection);
    EXPECT_EQ(heard, &selection);
    EXPECT_EQ(heard->GetItem(0), report.get());

    designer->SetReport(report.get());
    EXPECT_EQ(designer->GetReport(), report.get());
    // The report is freed while the designer still refers to it, and the designer must drop the
    // pointer.
    report.reset();
    EXPECT_EQ(designer->GetReport(), nullptr);
}

} // namespace
