/*
 * Puts communicators through their links, numbered events, designer calls and user names, and
 * reads the effects from probes that record what they were told. Links and subscriptions share one
 * count of claims per pair of objects, and freeing an object tells its links so that no pointer to
 * it stays behind. Two parameterised groups pin the order of deliveries while a receiver changes
 * the list being walked. The user name tests go through SetName, SetUserName, Loaded and
 * ChangeOwner, where the names held by other components of the same owner decide the outcome.
 */
#include "fixtures.h"

#include <gtest/gtest.h>

namespace {

struct Owner {
    TOwned<TComponent> owner{NewObject<TComponent>(nullptr)};
    // Objects belong to the root component and go with it unless a test frees them earlier. Naming
    // goes through SetName, so a TppLabel named "ppLabel1" also gets the user name "Label1" here.
    template <class T> T* Make(const char* name) {
        T* obj = NewObject<T>(owner.get());
        obj->SetName(QString::fromLatin1(name));
        return obj;
    }
};

// Each reference between two objects claims their one link; the link lasts until the last
// claim is given back, from either side.
TEST(NotifyLinks, ALinkLastsWhileAnyReferenceClaimsIt) {
    Owner o;
    auto* a = o.Make<TppProbe>("A");
    auto* b = o.Make<TppProbe>("B");
    a->AddNotifyLink(b);
    a->AddNotifyLink(b);
    b->AddNotifyLink(a);
    EXPECT_EQ(a->NotifyLinkCount(), 1);
    EXPECT_EQ(b->NotifyLinkCount(), 1);
    // Two claims from a and one from b make three, and both sides read the same number.
    EXPECT_EQ(a->NotifyLinkClaims(b), 3);
    EXPECT_EQ(b->NotifyLinkClaims(a), 3);
    // Two of the three claims are given back, one from each side; the link must stand until the
    // last removal below.
    b->RemoveNotifyLink(a);
    a->RemoveNotifyLink(b);
    EXPECT_TRUE(a->IsLinkedWith(b));
    EXPECT_TRUE(b->IsLinkedWith(a));
    b->RemoveNotifyLink(a);
    EXPECT_EQ(a->NotifyLinkCount(), 0);
    EXPECT_EQ(b->NotifyLinkCount(), 0);
    EXPECT_EQ(a->GetNotifyLink(0), nullptr);
    // A claim that was never made takes nothing away.
    a->AddNotifyLink(b);
    // Unlinking itself or null matches no claim, so the count stays at 1.
    a->RemoveNotifyLink(a);
    b->RemoveNotifyLink(nullptr);
    EXPECT_EQ(a->NotifyLinkClaims(b), 1);
}

// A subscription claims the link once, beside the references that claim it themselves: either
// may go first and the other still hears of the object's end.
TEST(NotifyLinks, ASubscriptionAndAReferenceShareTheLinkWithoutCuttingIt) {
    for (bool subscriptionGoesFirst : {false, true}) {
        SCOPED_TRACE(subscriptionGoesFirst);
        Owner o;
        auto* group = o.Make<TppProbe>("Group");
        auto* text = o.Make<TppProbe>("Text");
        // This takes one claim on the pair and AddNotifyLink below a second, so either removal
        // leaves one.
        group->AddEventSubscriber(text);
        text->AddNotifyLink(group);
        if (subscriptionGoesFirst)
            group->RemoveEventSubscriber(text);
        else
            text->RemoveNotifyLink(group);
        EXPECT_TRUE(text->IsLinkedWith(group));
        group->Free();
        // One entry: text is told once of the freed group, with operation 0.
        EXPECT_EQ(text->ops, std::vector<int>{0});
        EXPECT_EQ(text->NotifyLinkCount(), 0);
    }
}

// Told that an object is gone, a communicator drops the whole link, whatever its claims, and
// the other side's entry with it.
TEST(NotifyLinks, TheEndOfAnObjectDropsEveryClaimOnBothSides) {
    Owner o;
    auto* a = o.Make<TppProbe>("A");
    auto* b = o.Make<TppProbe>("B");
    a->AddNotifyLink(b);
    a->AddNotifyLink(b);
    b->AddEventSubscriber(a);
    // Notify is called by hand instead of freeing b, so that b is still there to be examined.
    // Three claims are open at this point, two links and one subscription, and this one call ends
    // them.
    a->Notify(b, ppopRemove);
    EXPECT_FALSE(a->IsLinkedWith(b));
    EXPECT_FALSE(b->IsLinkedWith(a));
    EXPECT_EQ(b->EventSubscriberCount(), 0);
}

TEST(NotifyLinks, FreeingAnObjectTellsItsLinksAndLeavesTheirSubscriberLists) {
    Owner o;
    auto* report = o.Make<TppProbe>("Report");
    auto* a = o.Make<TppProbe>("A");
    auto* b = o.Make<TppProbe>("B");
    // The mask lets an event through: a subscriber whose bit is not set is passed over.
    a->EventMask().set(ppevStartPage);
    b->EventMask().set(ppevStartPage);
    report->AddEventSubscriber(a);
    report->AddEventSubscriber(b);
    a->Free();
    EXPECT_EQ(report->ops, std::vector<int>{0});
    EXPECT_EQ(report->EventSubscriberCount(), 1);
    // Sent after a is gone: the walk must find b alone in the list and not the freed a.
    report->SendEventToSubscribers(report, ppevStartPage, nullptr);
    EXPECT_EQ(b->heard, std::vector<int>{ppevStartPage});
    // b is told the report goes, so it does not keep a dangling link.
    report->Free();
    EXPECT_EQ(b->NotifyLinkCount(), 0);
    EXPECT_EQ(b->ops, std::vector<int>{0});
}

TEST(NotifyLinks, OnNotifyFiresForOperationZeroOnly) {
    Owner o;
    auto* a = o.Make<TppCommunicator>("A");
    auto* b = o.Make<TppCommunicator>("B");
    std::vector<int> seen;
    a->SetOnNotify(TppNotifyEvent::FromFunction(
        [&](TObject*, TppCommunicator*, int op) { seen.push_back(op); }));
    a->AddNotifyLink(b);
    // Operation 3 goes out to b's links and must leave OnNotify silent; the 0 that Free sends must
    // fire it.
    ppNotifyAllLinks(b, b, 3);
    EXPECT_TRUE(seen.empty());
    b->Free();
    EXPECT_EQ(seen, std::vector<int>{0});
}

// The delivery walk: who hears one event when receivers change the list meanwhile.
struct Walk {
    // Must stay the first member: members are initialised in declaration order and the probes
    // below are made through it.
    Owner o;
    TppProbe* sender = o.Make<TppProbe>("S");
    TppProbe* a = o.Make<TppProbe>("A");
    TppProbe* b = o.Make<TppProbe>("B");
    TppProbe* c = o.Make<TppProbe>("C");
    TppProbe* d = o.Make<TppProbe>("D");
    QStringList log;
    int added = 0;
    Walk() {
        // All four are ready to hear ppevEndPage and write to one shared log, so the log shows the
        // order between receivers. None is subscribed yet; a case picks its own.
        for (TppProbe* p : {a, b, c, d}) {
            p->EventMask().set(ppevEndPage);
            p->log = &log;
        }
    }
};

struct WalkCase {
    const char* name;
    // Sets up the subscribers and the one-shot action of a receiver.
    std::function<void(Walk&)> arrange;
    // Names in order of delivery; a name appears twice when its subscriber is told twice.
    QStringList expected;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

void Once(TppProbe* p, std::function<void()> action) {
    // The flag sits behind a shared pointer because std::function copies its target, and the
    // copies must agree that the action has run.
    auto done = std::make_shared<bool>(false);
    p->onEvent = [done, action](TppProbe*) {
        if (*done) return;
        *done = true;
        // The flag is set first: the action changes the list being walked, which can bring the
        // same receiver its event again.
        action();
    };
}

class DeliveryWalk : public ::testing::TestWithParam<WalkCase> {};

// The expected logs fit a walk that keeps its place in the list when the number of subscribers
// changed during a delivery, moves one place on when it did not, and gives nobody the event a
// third time.
TEST_P(DeliveryWalk, DeliversInTheOrderTheWalkDefines) {
    Walk w;
    GetParam().arrange(w);
    w.sender->SendEventToSubscribers(w.sender, ppevEndPage, nullptr);
    // Only the log is read after the walk, because a case may have freed the sender.
    EXPECT_EQ(w.log, GetParam().expected);
}

QStringList L(std::initializer_list<const char*> names) {
    QStringList l;
    for (const char* n : names)
        l << QString::fromLatin1(n);
    return l;
}

void Subscribe(Walk& w, std::initializer_list<TppProbe*> list) {
    for (TppProbe* p : list)
        w.sender->AddEventSubscriber(p);
}

// At every delivery to adder, a new subscriber N1, N2, ... with the sort key; a walk that
// never ends stops growing after a while, so that the test fails instead of hanging.
void AddAtEveryDelivery(Walk& w, TppProbe* adder, const QString& key) {
    // w is captured by reference and key by value: w outlives the walk, while key may be a
    // temporary of the caller.
    adder->onEvent = [&w, key](TppProbe*) {
        if (w.log.size() > 50) return;
        auto* added = NewObject<TppProbe>(w.o.owner.get());
        added->SetName(QStringLiteral("N%1").arg(++w.added));
        added->EventMask().set(ppevEndPage);
        added->log = &w.log;
        added->sortKey = key;
        // Mask, log and key are set before this call, since the running walk can reach the new
        // subscriber.
        w.sender->AddEventSubscriber(added);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Communicator, DeliveryWalk,
    ::testing::Values(WalkCase{"Plain",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                               },
                               L({"A", "B", "C"})},
                      WalkCase{"SelfUnsubscribeDoesNotSkipTheNext",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                                   // B leaves place 1 and C moves into it; going on to place 2
                                   // would skip C.
                                   Once(w.b, [&w] { w.sender->RemoveEventSubscriber(w.b); });
                               },
                               L({"A", "B", "C"})},
                      WalkCase{"AddingRepeatsTheCurrentSubscriber",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b});
                                   // The count goes from 2 to 3 while A is at place 0, so place 0
                                   // is delivered again, then B and the new D.
                                   Once(w.a, [&w] { w.sender->AddEventSubscriber(w.d); });
                               },
                               L({"A", "A", "B", "D"})},
                      WalkCase{"RemovingALaterOneRepeatsTheCurrentSubscriber",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                                   // Removing C also changes the count, so A hears the event again
                                   // although its own place is the same.
                                   Once(w.a, [&w] { w.sender->RemoveEventSubscriber(w.c); });
                               },
                               L({"A", "A", "B"})},
                      WalkCase{"RemovingTheLastSubscriptionEndsTheWalk",
                               [](Walk& w) {
                                   Subscribe(w, {w.a});
                                   // The list is empty afterwards, so there is no place left to
                                   // deliver to.
                                   Once(w.a, [&w] { w.sender->RemoveEventSubscriber(w.a); });
                               },
                               L({"A"})},
                      WalkCase{"FreeingALaterLinkedObject",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                                   // Freeing B takes it out of the sender's list as well, which
                                   // leaves A and C and repeats A.
                                   Once(w.a, [&w] { w.b->Free(); });
                               },
                               L({"A", "A", "C"})},
                      WalkCase{"FreeingAnEarlierLinkedObject",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                                   // A was at place 0 and B at 1; without A, C is at 1, so C is
                                   // heard next and B is not repeated.
                                   Once(w.b, [&w] { w.a->Free(); });
                               },
                               L({"A", "B", "C"})},
                      // Each addition repeats the adder once more; the walk still ends.
                      WalkCase{"AddingAtEveryDeliveryEnds",
                               [](Walk& w) {
                                   // A adds N1, hears the event again and adds N2. A third
                                   // delivery to A would go on adding, so the walk passes to N1
                                   // and N2, which add nothing.
                                   Subscribe(w, {w.a});
                                   AddAtEveryDelivery(w, w.a, QString());
                               },
                               L({"A", "A", "N1", "N2"})},
                      WalkCase{"AddingInFrontAtEveryDeliveryEnds",
                               [](Walk& w) {
                                   // A has an empty key and stays in front. B at place 1 adds N1
                                   // before itself, so place 1 is now N1; B at place 2 then adds
                                   // N2, which takes place 2. B has been told twice by then and
                                   // the walk ends.
                                   w.b->sortKey = QString::asprintf("%8d", 5);
                                   Subscribe(w, {w.a, w.b});
                                   AddAtEveryDelivery(w, w.b, QString::asprintf("%8d", 1));
                               },
                               L({"A", "B", "N1", "B", "N2"})},
                      WalkCase{"FreeingTheSenderEndsTheWalk",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b});
                                   // B is still subscribed when the sender goes; the walk must
                                   // stop there and not go on to B.
                                   Once(w.a, [&w] { w.sender->Free(); });
                               },
                               L({"A"})},
                      WalkCase{"MaskDecides",
                               [](Walk& w) {
                                   Subscribe(w, {w.a, w.b, w.c});
                                   // B keeps its subscription, but its mask bit is cleared after
                                   // subscribing, so the mask counts at delivery and not at
                                   // subscription.
                                   w.b->EventMask().reset(ppevEndPage);
                               },
                               L({"A", "C"})}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

// ppNotifyAllLinks while a receiver changes the links: each link is told at most once,
// and a link that is gone before its turn is not told.
struct LinkWalkCase {
    const char* name;
    std::function<void(Walk& w)> act; // what C does when it is told
    QStringList expected;
};

void PrintTo(const LinkWalkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkWalk : public ::testing::TestWithParam<LinkWalkCase> {};

// Links are told from the last added to the first: A, B and C are linked in that order and C is
// told first.
TEST_P(LinkWalk, TellsEachLinkOnce) {
    Walk w;
    for (TppProbe* p : {w.a, w.b, w.c}) {
        // One claim each, so a single RemoveNotifyLink in a case cuts the link.
        w.sender->AddNotifyLink(p);
        p->notified = &w.log;
    }
    w.c->onNotify = [&w](TppProbe*) {
        // The log holds just C at that moment, so the case's change happens while B and A are
        // still waiting.
        if (w.log.size() == 1) GetParam().act(w);
    };
    ppNotifyAllLinks(w.sender, w.sender, ppopUserNameChange);
    EXPECT_EQ(w.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Communicator, LinkWalk,
    ::testing::Values(
        LinkWalkCase{"UnlinkingAnEarlierLink", [](Walk& w) { w.sender->RemoveNotifyLink(w.a); },
                     L({"C", "B"})},
        LinkWalkCase{"UnlinkingTheNextLink", [](Walk& w) { w.sender->RemoveNotifyLink(w.b); },
                     L({"C", "A"})},
        LinkWalkCase{"UnlinkingItself", [](Walk& w) { w.sender->RemoveNotifyLink(w.c); },
                     L({"C", "B", "A"})},
        LinkWalkCase{"FreeingAnEarlierLink", [](Walk& w) { w.a->Free(); }, L({"C", "B"})},
        LinkWalkCase{"LinkingAnother", [](Walk& w) { w.sender->AddNotifyLink(w.d); },
                     L({"C", "B", "A"})}),
    [](const ::testing::TestParamInfo<LinkWalkCase>& info) { return info.param.name; });

TEST(NumberedEvents, IdsAbove255ReachNobody) {
    Walk w;
    // With the whole mask set, only the range of the ids can keep the events away. 255 is the last
    // id that counts; 256 and -1 are dropped without an error.
    w.a->EventMask().set();
    Subscribe(w, {w.a});
    w.sender->SendEventToSubscribers(w.sender, 256, nullptr);
    w.sender->SendEventToSubscribers(w.sender, -1, nullptr);
    EXPECT_TRUE(w.log.isEmpty());
    EXPECT_FALSE(w.sender->HasEventSubscriberFor(256));
    EXPECT_TRUE(w.sender->HasEventSubscriberFor(255));
    EXPECT_FALSE(w.b->HasEventSubscriberFor(ppevEndPage));
}

TEST(NumberedEvents, SubscribingTwiceDeliversOnce) {
    Walk w;
    Subscribe(w, {w.a, w.a});
    EXPECT_EQ(w.sender->EventSubscriberCount(), 1);
    // One removal undoes both calls, the link included, so the second subscription took no claim
    // of its own.
    w.sender->RemoveEventSubscriber(w.a);
    EXPECT_EQ(w.sender->EventSubscriberCount(), 0);
    EXPECT_EQ(w.a->NotifyLinkCount(), 0);
}

TEST(NumberedEvents, SortKeysOrderSubscribersAndEmptyKeysComeFirst) {
    Walk w;
    // Keys are compared as text, so the numbers are padded with blanks to width 8: 2 then sorts
    // before 10, where an unpadded "10" would come before "2".
    w.c->sortKey = QString::asprintf("%8d", 2);
    w.b->sortKey = QString::asprintf("%8d", 10);
    w.a->sortKey = QString::asprintf("%8d", 1);
    Subscribe(w, {w.c, w.d, w.b, w.a});
    w.sender->SendEventToSubscribers(w.sender, ppevEndPage, nullptr);
    EXPECT_EQ(w.log, L({"D", "A", "C", "B"}));
}

TEST(NumberedEvents, OnEventNotifyReceivesTheSubscriberAndTheSender) {
    Owner o;
    auto* sender = o.Make<TppCommunicator>("S");
    auto* sub = o.Make<TppCommunicator>("T");
    sub->EventMask().set(ppevPageChange);
    TObject* gotSelf = nullptr;
    TppCommunicator* gotSender = nullptr;
    sub->SetOnEventNotify(TppEventNotifyEvent::FromFunction(
        [&](TObject* self, TppCommunicator* from, int id, TraParamList*) {
            // self is the subscriber whose handler runs, not the object that sent the event.
            gotSelf = self;
            gotSender = from;
            EXPECT_EQ(id, ppevPageChange);
        }));
    sender->AddEventSubscriber(sub);
    sender->SendEventToSubscribers(sender, ppevPageChange, nullptr);
    EXPECT_EQ(gotSelf, sub);
    EXPECT_EQ(gotSender, sender);
}

TEST(DesignState, ChangesAreReportedOnlyWhenSomethingChanges) {
    Owner o;
    auto* p = o.Make<TppProbe>("P");
    p->IncludeDesignState(1);
    // The second call adds no bit, so nothing is reported for it.
    p->IncludeDesignState(1);
    EXPECT_EQ(p->changed, std::vector<TppDesignState>{1});
    // 9 is bits 8 and 1, of which only 1 is set. Clearing it is a change, and the report carries
    // the requested 9, not the cleared 1. The same call made again finds neither bit and reports
    // nothing.
    p->ExcludeDesignState(9);
    EXPECT_EQ(p->changed, (std::vector<TppDesignState>{1, 9}));
    EXPECT_EQ(p->DesignState(), 0);
    p->ExcludeDesignState(9);
    EXPECT_EQ(p->changed.size(), 2u);
}

TEST(Designer, CallsGoNowhereWithoutADesigner) {
    Owner o;
    auto* p = o.Make<TppProbe>("P");
    auto* child = o.Make<TppProbe>("C");
    // The parent has no designer either, so the search ends at null and the three calls below
    // return without effect.
    child->SetParent(p);
    child->PropertyChanging(QStringLiteral("Caption"));
    child->PropertyChanged();
    child->NotifyDesigner(ppdmPropertyChange, ppDesignerMessageCode, child);
    EXPECT_EQ(child->GetDesigner(), nullptr);
}

TEST(Designer, PropertyChangeProtocolReachesTheDesignerAndRisesToTheParent) {
    Owner o;
    auto* designer = NewObject<TTestDesigner>(o.owner.get());
    auto* parent = o.Make<TppProbe>("P");
    auto* child = o.Make<TppProbe>("C");
    child->SetParent(parent);
    parent->SetComponentDesigner(designer);
    child->SetComponentDesigner(designer);
    child->PropertyChanging(QStringLiteral("Caption"));
    child->PropertyChanged();
    child->NotifyDesigner(ppdmPropertyChange, ppDesignerMessageCode, child);
    // PropertyChanged gives "modified" twice, for the child and for the parent above it;
    // PropertyChanging and NotifyDesigner reach the designer once.
    EXPECT_EQ(designer->calls, QStringList({"changing Caption", "modified", "modified",
                                            QStringLiteral("msg %1 %2 TppProbe")
                                                .arg(ppdmPropertyChange)
                                                .arg(ppDesignerMessageCode)}));
}

// User names.
struct NameCase {
    const char* name;
    QStringList taken; // user names of other components
    const char* before;
    const char* request;
    // Equal to before when the request must be refused.
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class UserNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(UserNames, SetUserNameFollowsTheRules) {
    const NameCase& c = GetParam();
    Owner o;
    int i = 0;
    for (const QString& t : c.taken) {
        auto* other = NewObject<TppLabel>(o.owner.get());
        other->SetName(QStringLiteral("ppOther%1").arg(++i));
        other->SetUserName(t);
        // Guards the set-up: if a taken name were itself refused or altered, the case would test
        // something else.
        ASSERT_EQ(other->GetUserName(), t);
    }
    auto* obj = o.Make<TppLabel>("ppLabel9");
    obj->SetUserName(QString::fromLatin1(c.before));
    auto* watcher = o.Make<TppProbe>("Watcher");
    // Linked after the starting name is set, so that ops shows what the request causes and not the
    // naming before it.
    obj->AddNotifyLink(watcher);
    obj->SetUserName(QString::fromLatin1(c.request));
    EXPECT_EQ(obj->GetUserName(), QString::fromLatin1(c.expected));
    // Operation 3 tells links of a new user name. A refused request must not send it: in
    // TakenWithDigitIsIgnored the name stays "Start" while the request differs, so changed must be
    // false.
    bool changed = std::find(watcher->ops.begin(), watcher->ops.end(), 3) != watcher->ops.end();
    EXPECT_EQ(changed, QString::fromLatin1(c.expected) != QString::fromLatin1(c.before) ||
                           QString::fromLatin1(c.request) == QString::fromLatin1(c.before));
}

INSTANTIATE_TEST_SUITE_P(
    Communicator, UserNames,
    ::testing::Values(
        NameCase{"Free", {}, "Start", "Total", "Total"},
        NameCase{"TakenWithDigitIsIgnored", {"label1"}, "Start", "Label1", "Start"},
        NameCase{"TakenGetsTheNextFreeSuffix", {"Total", "Total1"}, "Start", "Total", "Total2"},
        NameCase{"ZeroIsNotADigitSuffix", {"Line0"}, "Start", "Line0", "Line01"},
        NameCase{"InvalidIdentifierIsIgnored", {}, "Start", "1abc", "Start"},
        NameCase{"OwnNameInOtherCase", {}, "total", "Total", "Total"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(UserNames, RenameKeepsAUserNameInStepAndSendsTheNameChangeEvent) {
    Owner o;
    auto* label = o.Make<TppLabel>("ppLabel1");
    auto* watcher = o.Make<TppProbe>("Watcher");
    watcher->EventMask().set(ppevNameChange);
    label->AddEventSubscriber(watcher);
    label->SetUserName(QStringLiteral("Label1"));
    label->SetName(QStringLiteral("ppLabel7"));
    // "Label1" was ppLabel1 without its pp, so the user name follows the rename.
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Label7"));
    EXPECT_EQ(watcher->heard, std::vector<int>{ppevNameChange});

    label->SetUserName(QStringLiteral("Customer"));
    label->SetName(QStringLiteral("ppLabel8"));
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Customer"));
    // A user name unlike the component name stays, yet the rename still sends its event. The two
    // entries come from the two SetName calls; SetUserName adds none.
    EXPECT_EQ(watcher->heard, (std::vector<int>{ppevNameChange, ppevNameChange}));
}

TEST(UserNames, RenameWhileReadingLeavesUserNamesUnlessPasting) {
    Owner o;
    auto* label = o.Make<TppLabel>("ppLabel1");
    auto* watcher = o.Make<TppProbe>("Watcher");
    watcher->EventMask().set(ppevNameChange);
    label->AddEventSubscriber(watcher);
    label->SetUserName(QStringLiteral("Label1"));
    // Reading suppresses both effects of a rename, the new user name and the event.
    label->IncludeState(csReading);
    label->SetName(QStringLiteral("ppLabel2"));
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Label1"));
    EXPECT_TRUE(watcher->heard.empty());
    // Pasting re-creates objects whose user names follow their names even while reading.
    label->SetUserName(QStringLiteral("Label2"));
    // csReading is still on; pppcPasting overrides it. The user name was first brought back in
    // step with ppLabel2, since one out of step would not follow.
    label->IncludeDesignState(pppcPasting);
    label->SetName(QStringLiteral("ppLabel3"));
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Label3"));
    EXPECT_EQ(watcher->heard, std::vector<int>{ppevNameChange});
}

TEST(UserNames, InvalidRenameChangesNothing) {
    Owner o;
    auto* label = o.Make<TppLabel>("ppLabel1");
    o.Make<TppLabel>("ppLabel2");
    label->SetUserName(QStringLiteral("Label1"));
    // This name belongs to the other label of the same owner; the next one is no identifier
    // because it starts with a digit.
    EXPECT_THROW(label->SetName(QStringLiteral("ppLabel2")), EComponentError);
    EXPECT_THROW(label->SetName(QStringLiteral("9x")), EComponentError);
    EXPECT_EQ(label->Name(), QStringLiteral("ppLabel1"));
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Label1"));
}

TEST(UserNames, LoadedGivesADefaultOnlyToClassesThatPublishIt) {
    Owner o;
    auto* label = NewObject<TppLabel>(o.owner.get());
    auto* probe = NewObject<TppProbe>(o.owner.get());
    for (TppCommunicator* c :
         {static_cast<TppCommunicator*>(label), static_cast<TppCommunicator*>(probe)}) {
        // Under csLoading, SetName gives no user name; the default is left to Loaded, which takes
        // it from the component name.
        c->IncludeState(csLoading);
        c->SetName(c == label ? QStringLiteral("ppLabel4") : QStringLiteral("ppProbe4"));
        EXPECT_TRUE(c->GetUserName().isEmpty());
    }
    label->Loaded();
    probe->Loaded();
    EXPECT_EQ(label->GetUserName(), QStringLiteral("Label4"));
    EXPECT_TRUE(probe->GetUserName().isEmpty());
}

TEST(UserNames, DefaultAndUniqueNames) {
    Owner o;
    auto* l1 = o.Make<TppLabel>("ppLabel1");
    o.Make<TppLabel>("ppLabel3");
    o.Make<TppLabel>("ppLabelX");
    o.Make<TppShape>("ppLabel2"); // another class: does not count
    auto* fresh = NewObject<TppLabel>(o.owner.get());
    // Labels hold 1 and 3, and X is no number, so 2 is the lowest free one.
    EXPECT_EQ(l1->GetDefaultName(fresh), QStringLiteral("ppLabel2"));
    // Renaming gave the others the user names Label1, Label3, LabelX and Label2: the
    // unique user name skips numbers already in use as user names.
    EXPECT_EQ(l1->GetUniqueUserName(fresh), QStringLiteral("Label4"));
    // Without an owner there are no names to avoid, and counting starts at 1.
    TOwned<TppLabel> lone(NewObject<TppLabel>(nullptr));
    EXPECT_EQ(lone->GetDefaultName(lone.get()), QStringLiteral("ppLabel1"));
}

TEST(UserNames, ChildrenAskTheirParentAndShareTheOwnersNames) {
    Owner o;
    auto* band = o.Make<TppShape>("ppBand1");
    auto* label = o.Make<TppLabel>("ppLabel1");
    label->SetParent(band);
    band->SetUserName(QStringLiteral("Header"));
    // The label finds the band itself, so the search covers more than what lies inside the parent,
    // and it ignores case.
    EXPECT_EQ(label->FindUserName(QStringLiteral("HEADER")), band);
    EXPECT_FALSE(label->IsUserNameFree(QStringLiteral("Header")));
}

TEST(UserNames, ChangeOwnerRenamesAClashingUserNameSilently) {
    Owner from;
    Owner to;
    auto* moving = from.Make<TppLabel>("ppLabel1");
    moving->SetUserName(QStringLiteral("Amount"));
    auto* there = to.Make<TppLabel>("ppLabel5");
    there->SetUserName(QStringLiteral("amount"));
    auto* watcher = from.Make<TppProbe>("W");
    moving->AddNotifyLink(watcher);
    moving->ChangeOwner(to.owner.get());
    EXPECT_EQ(moving->Owner(), to.owner.get());
    // The clash with "amount" is settled from the component name, ppLabel1 to Label1, and not by
    // adding a suffix to Amount.
    EXPECT_EQ(moving->GetUserName(), QStringLiteral("Label1"));
    // Not even operation 3 is sent, unlike a change through SetUserName.
    EXPECT_TRUE(watcher->ops.empty());
}

TEST(UserNames, ChangeOwnerToAnOwnerHoldingTheNameStaysWithTheOldOwner) {
    Owner from;
    Owner to;
    auto* moving = from.Make<TppLabel>("ppLabel1");
    moving->SetUserName(QStringLiteral("Amount"));
    // Component names clash regardless of case, so PPLABEL1 blocks ppLabel1. The user names clash
    // too, and finding "Amount" kept below shows that the failed move leaves no half-done rename.
    to.Make<TppLabel>("PPLABEL1")->SetUserName(QStringLiteral("Amount"));
    EXPECT_THROW(moving->ChangeOwner(to.owner.get()), EComponentError);
    EXPECT_EQ(moving->Owner(), from.owner.get());
    EXPECT_EQ(moving->GetUserName(), QStringLiteral("Amount"));
    EXPECT_EQ(to.owner->ComponentCount(), 1);
}

TEST(PickList, ListsCommunicatorsOfTheClassByUserName) {
    Owner o;
    auto* a = o.Make<TppLabel>("ppLabel1");
    a->SetUserName(QStringLiteral("Amount"));
    o.Make<TppShape>("ppShape1");
    TppCommunicatorPickList list(a, TppLabel::StaticClass());
    // The label the list was made with is itself listed; the shape is of another class and is left
    // out.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Get(0), QStringLiteral("Amount"));
    EXPECT_EQ(list.GetObject(0), a);
    // Taking the communicator away empties the list at once, with no separate refresh.
    list.SetCommunicator(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
