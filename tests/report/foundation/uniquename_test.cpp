// Default names and user names from the owner's indexes against a plain reading of every
// name, over random creations, renames, moves and frees.

#include "fixtures.h"

#include "report/foundation/utils.h"

#include <QStringList>

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

// Stores any user name, as a stream may; UniqueUserNameIn is asked of it directly.
class TppNamed : public TppRelative {
    RL_CLASS(TppNamed, TppRelative)
public:
    // For a TppFixedNamed this body runs while the object is still a TppNamed, so the virtual
    // GetUserName does not yet reach the override below. An answer the owner remembers from this
    // moment must not outlive construction.
    explicit TppNamed(TComponent* owner) : TppRelative(owner) {
        // Asks while the object is not whole, as a constructor may.
        if (owner) FindUserNameInOwner(QStringLiteral("Named2"), owner);
    }
    using TppCommunicator::StoreUserName;
    using TppCommunicator::UniqueUserNameIn;
};
RL_DEFINE_CLASS(TppNamed) {}

// A user name fixed by the class, as a band's is.
class TppFixedNamed : public TppNamed {
    RL_CLASS(TppFixedNamed, TppNamed)
public:
    explicit TppFixedNamed(TComponent* owner) : TppNamed(owner) {}
    // Whatever SetUserName or StoreUserName puts in the object, a search by user name has to find
    // "Named2" here.
    QString GetUserName() const override { return QStringLiteral("Named2"); }
};
RL_DEFINE_CLASS(TppFixedNamed) {}

namespace {

// What the names say, read one by one: base (any case), then plain digits above 0.
std::vector<int> PlainNumbers(TComponent* owner, const QString& base, TComponent* component) {
    std::vector<int> used;
    for (TComponent* c : owner->ComponentList()) {
        // The component's own number does not stand in its way, and neither do objects outside its
        // class: a plain TComponent is measured against everything in the owner, a TppProbe
        // against probes and their descendants alone.
        if (c == component || !c->InheritsFrom(component->ClassType())) continue;
        if (!c->Name().startsWith(base, Qt::CaseInsensitive)) continue;
        const QString rest = c->Name().mid(base.size());
        // The bare base, such as "Label" for "Label", carries no number.
        bool ok = !rest.isEmpty();
        for (QChar ch : rest)
            if (!ch.isDigit()) ok = false;
        // Leading zeros are read through, so "Label07" counts as 7, while "Label00" gives 0 and is
        // dropped below. A number too large for int makes toInt clear ok and is left out as well.
        const int n = ok ? rest.toInt(&ok) : 0;
        if (ok && n > 0) used.push_back(n);
    }
    // Duplicates stay: "Label1" and "Label01" give 1 twice, and the index must report both.
    std::sort(used.begin(), used.end());
    return used;
}

// Takes the lowest free number: with 1, 2 and 4 in use the answer is 3, and with none in use it is
// 1. The base keeps the case it was passed in, even though the numbers were gathered without
// regard to case.
QString PlainUniqueName(TComponent* owner, const QString& base, TComponent* component) {
    const std::vector<int> numbers = PlainNumbers(owner, base, component);
    const std::set<int> used(numbers.begin(), numbers.end());
    int n = 1;
    while (used.count(n))
        ++n;
    return base + QString::number(n);
}

TEST(UniqueName, DefaultNamesMatchAPlainReadingOfEveryName) {
    // "Label" and "label" must see the same numbers. "Lab" begins every "Label" name, but the
    // rest, such as "el3", is no number. "Label1" reads "Label12" as 2. No stem made below starts
    // with "ppProbe", so its answer stays at 1.
    const QString bases[] = {QStringLiteral("Label"), QStringLiteral("label"),
                             QStringLiteral("Lab"), QStringLiteral("Label1"),
                             QStringLiteral("ppProbe")};
    // The index is made on the first question: from the start, or over many names.
    const struct {
        unsigned seed;
        int firstQuery;
    } runs[] = {{1u, 0}, {2u, 0}, {3u, 300}, {4u, 500}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.seed);
        const unsigned seed = run.seed;
        // The standard fixes what mt19937 yields for a seed, and pick takes a plain remainder, so
        // a step named in a failure can be reached again. Adding or reordering a pick changes
        // everything after it.
        std::mt19937 random(seed);
        // A count of 0 would divide by zero, which is why the list is checked for emptiness before
        // one of its members is drawn.
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        TOwned<TComponent> other(NewObject<TComponent>(nullptr));
        auto name = [&] {
            static const char* const stems[] = {"Label", "LABEL", "label", "Lab", "Labels", "x"};
            QString n = QString::fromLatin1(stems[pick(6)]);
            // One name in four is the bare stem, one has a leading zero ("Label00" to "Label08")
            // and two have a plain number from 0 to 29, few enough for clashes to be frequent.
            switch (pick(4)) {
            case 0:
                return n;
            case 1:
                return n + QStringLiteral("0") + QString::number(pick(9));
            default:
                return n + QString::number(pick(30));
            }
        };
        auto rename = [&](TComponent* c) {
            try {
                // One call in eight clears the name, so components without a name take part too.
                c->SetName(pick(8) ? name() : QString());
            } catch (const Exception&) { // a name the owner holds already
            }
        };
        for (int step = 0; step < 600; ++step) {
            const auto& list = owner->ComponentList();
            // Drawn before the step changes anything and used again by the questions after the
            // switch, so a step that frees it has to clear the pointer.
            TComponent* some = list.empty()
                                   ? nullptr
                                   : list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
            switch (pick(7)) {
            case 0:
            case 1: {
                // Made without an owner, so a clash with a name in the owner shows up at
                // InsertComponent and not at the rename.
                TComponent* made = pick(2) ? static_cast<TComponent*>(NewObject<TppProbe>(nullptr))
                                           : NewObject<TComponent>(nullptr);
                rename(made);
                try {
                    owner->InsertComponent(made);
                } catch (const Exception&) {
                    // After a refused insertion no owner will release the component, so it is
                    // freed here.
                    made->Free();
                }
                break;
            }
            case 2:
                if (some) rename(some);
                break;
            case 3:
                if (some) some->Free();
                // The questions below would otherwise read a freed object.
                some = nullptr;
                break;
            case 4:
                if (some) {
                    // The name is cleared between the two owners: the first must forget it on
                    // removal, and the second cannot refuse a component without one, so nothing is
                    // caught here.
                    owner->RemoveComponent(some);
                    some->SetName(QString());
                    other->InsertComponent(some);
                }
                break;
            case 5:
                // Back from the other owner with its name, or refused for a name held here.
                if (!other->ComponentList().empty()) {
                    TComponent* back = other->ComponentList().front();
                    // Renamed while the other owner still holds it, so the first owner learns the
                    // new name from the insertion and not from a rename.
                    rename(back);
                    other->RemoveComponent(back);
                    try {
                        owner->InsertComponent(back);
                    } catch (const Exception&) {
                        // This cannot clash: the component left this owner with the same name a
                        // moment ago, and nothing has been added here since.
                        other->InsertComponent(back);
                    }
                }
                break;
            // One step in seven changes nothing, so the index must give the same answers when
            // asked again.
            default:
                break;
            }
            if (step < run.firstQuery) continue;
            // These two are in no owner, so they test the filter by class; the component drawn
            // from the list also tests that its own name is left out.
            TOwned<TComponent> plain(NewObject<TComponent>(nullptr));
            TOwned<TppProbe> probe(NewObject<TppProbe>(nullptr));
            for (const QString& base : bases) {
                for (TComponent* c : {plain.get(), static_cast<TComponent*>(probe.get()), some}) {
                    // A component just moved to the other owner is not null but no longer belongs
                    // to the list under test.
                    if (!c || (c == some && c->Owner() != owner.get())) continue;
                    // The index may give the numbers in any order; sorting makes them comparable
                    // with the plain reading.
                    std::vector<int> numbers = owner->NameNumbers(base, c->ClassType(), c);
                    std::sort(numbers.begin(), numbers.end());
                    ASSERT_EQ(numbers, PlainNumbers(owner.get(), base, c))
                        << "step " << step << " base " << base.toStdString();
                    ASSERT_EQ(ppGetUniqueName(owner.get(), base, c),
                              PlainUniqueName(owner.get(), base, c))
                        << "step " << step << " base " << base.toStdString();
                }
            }
        }
    }
}

// Several objects may share a user name; the first in list order wins, and the index must return
// that same object, not merely an equal name. Plain components have no user name and are passed
// over.
TppCommunicator* PlainFindUserName(const QString& name, TComponent* owner) {
    for (TComponent* c : owner->ComponentList())
        if (auto* comm = dynamic_cast<TppCommunicator*>(c);
            comm && comm->GetUserName().compare(name, Qt::CaseInsensitive) == 0)
            return comm;
    return nullptr;
}

// The lowest number that neither a like component's name nor another's user name holds.
QString PlainUniqueUserName(TComponent* owner, TComponent* component) {
    const QString base = ppClassNameWithoutPrefix(component);
    // Component names count by number and within the component's class, so a component named
    // "Named01" takes 1.
    const std::vector<int> numbers = PlainNumbers(owner, base, component);
    for (int n = 1;; ++n) {
        if (std::count(numbers.begin(), numbers.end(), n)) continue;
        const QString candidate = base + QString::number(n);
        bool held = false;
        // User names count by their whole text and for communicators of any class, so a user name
        // "Named01" does not take 1. With base "Named", a like component named "Named1" and
        // another's user name "named2", the result is "Named3".
        for (TComponent* c : owner->ComponentList())
            if (auto* comm = dynamic_cast<TppCommunicator*>(c);
                comm && c != component &&
                comm->GetUserName().compare(candidate, Qt::CaseInsensitive) == 0)
                held = true;
        if (!held) return candidate;
    }
}

TEST(UniqueName, UserNamesMatchAPlainReadingOfEveryUserName) {
    // Stored user names need not be identifiers: the Kelvin sign equals "k" without
    // regard to case, and an empty name matches every object without one.
    const QStringList userNames = {
        QStringLiteral("Named1"),         QStringLiteral("named1"),
        QStringLiteral("NAMED3"),         QStringLiteral("Named2"),
        QStringLiteral("Named01"),        QStringLiteral("Named"),
        QStringLiteral("Label1"),         QString(),
        QStringLiteral("Kind1"),          QString::fromUtf8("\u212Aind1"),
        QString::fromUtf8("N\u00e4med1"), QStringLiteral("Named 4")};
    const QStringList names = {QStringLiteral("Named1"),        QStringLiteral("ppNamed2"),
                               QStringLiteral("NAMED3"),        QStringLiteral("Named4"),
                               QStringLiteral("ppFixedNamed1"), QString()};
    // The delay holds for the test's own questions. A TppNamed made in the owner asks one from its
    // constructor, even before step 300 of the third run.
    const struct {
        unsigned seed;
        int firstQuery;
    } runs[] = {{11u, 0}, {12u, 0}, {13u, 300}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.seed);
        std::mt19937 random(run.seed);
        auto pick = [&](qsizetype n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        TOwned<TComponent> other(NewObject<TComponent>(nullptr));
        // Half the names go through SetUserName and half straight into the store. Nothing is
        // caught, so SetUserName must cope with texts such as "Named 4" without throwing. Plain
        // components are left as they are.
        auto setUserName = [&](TComponent* c) {
            auto* named = dynamic_cast<TppNamed*>(c);
            if (!named) return;
            const QString name = userNames[pick(userNames.size())];
            if (pick(2))
                named->SetUserName(name);
            else
                named->StoreUserName(name);
        };
        for (int step = 0; step < 600; ++step) {
            const auto& list = owner->ComponentList();
            TComponent* some =
                list.empty() ? nullptr : list[static_cast<size_t>(pick(list.size()))];
            switch (pick(7)) {
            case 0:
            case 1: {
                // Made in the owner: filed before its class is whole.
                const int kind = pick(6);
                // Four kinds in six are TppNamed; the plain component has a name but no user name,
                // and the fixed one ignores what setUserName stores.
                TComponent* made = kind == 0   ? NewObject<TComponent>(owner.get())
                                   : kind == 1 ? NewObject<TppFixedNamed>(owner.get())
                                               : NewObject<TppNamed>(owner.get());
                setUserName(made);
                break;
            }
            case 2:
                if (some) setUserName(some);
                break;
            case 3:
                if (some) {
                    try {
                        some->SetName(names[pick(names.size())]);
                    } catch (const Exception&) { // a name the owner holds already
                    }
                }
                break;
            case 4:
                if (some) some->Free();
                some = nullptr;
                break;
            case 5:
                // The cast also yields null for an empty list, where nothing was drawn. After a
                // successful move the component's Owner is the other one, and the last loop passes
                // over it.
                if (auto* comm = dynamic_cast<TppCommunicator*>(some)) {
                    try {
                        comm->ChangeOwner(other.get());
                    } catch (const Exception&) {
                    }
                }
                break;
            default:
                if (!other->ComponentList().empty()) {
                    // Only the step above puts objects in the other owner, and it moves nothing
                    // but communicators, so the cast cannot give null.
                    auto* back = dynamic_cast<TppCommunicator*>(other->ComponentList().front());
                    try {
                        back->ChangeOwner(owner.get());
                    } catch (const Exception&) {
                    }
                }
                break;
            }
            if (step < run.firstQuery) continue;
            for (const QString& name : userNames)
                ASSERT_EQ(TppCommunicator::FindUserNameInOwner(name, owner.get()),
                          PlainFindUserName(name, owner.get()))
                    << "step " << step << " name " << name.toStdString();
            // Without an owner its constructor asks nothing and it enters no list. It serves as
            // the object to call UniqueUserNameIn on; the second argument decides the class and
            // whose names are left out.
            TOwned<TppNamed> fresh(NewObject<TppNamed>(nullptr));
            for (TComponent* c : {static_cast<TComponent*>(fresh.get()), some}) {
                if (!c || (c != fresh.get() && c->Owner() != owner.get())) continue;
                ASSERT_EQ(fresh->UniqueUserNameIn(owner.get(), c),
                          PlainUniqueUserName(owner.get(), c))
                    << "step " << step;
            }
        }
    }
}

} // namespace
