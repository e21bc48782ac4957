// Default names from the collected name numbers against a plain reading of every name,
// over random creations, renames, moves and frees.

#include "fixtures.h"

#include "report/foundation/utils.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// What the names say, read one by one: base (any case), then plain digits above 0.
std::vector<int> PlainNumbers(TComponent* owner, const QString& base, TComponent* component) {
    std::vector<int> used;
    for (TComponent* c : owner->ComponentList()) {
        if (c == component || !c->InheritsFrom(component->ClassType())) continue;
        if (!c->Name().startsWith(base, Qt::CaseInsensitive)) continue;
        const QString rest = c->Name().mid(base.size());
        bool ok = !rest.isEmpty();
        for (QChar ch : rest)
            if (!ch.isDigit()) ok = false;
        const int n = ok ? rest.toInt(&ok) : 0;
        if (ok && n > 0) used.push_back(n);
    }
    std::sort(used.begin(), used.end());
    return used;
}

QString PlainUniqueName(TComponent* owner, const QString& base, TComponent* component) {
    const std::vector<int> numbers = PlainNumbers(owner, base, component);
    const std::set<int> used(numbers.begin(), numbers.end());
    int n = 1;
    while (used.count(n))
        ++n;
    return base + QString::number(n);
}

TEST(UniqueName, DefaultNamesMatchAPlainReadingOfEveryName) {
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
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        TOwned<TComponent> owner(NewObject<TComponent>(nullptr));
        TOwned<TComponent> other(NewObject<TComponent>(nullptr));
        auto name = [&] {
            static const char* const stems[] = {"Label", "LABEL", "label", "Lab", "Labels", "x"};
            QString n = QString::fromLatin1(stems[pick(6)]);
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
                c->SetName(pick(8) ? name() : QString());
            } catch (const Exception&) { // a name the owner holds already
            }
        };
        for (int step = 0; step < 600; ++step) {
            const auto& list = owner->ComponentList();
            TComponent* some = list.empty()
                                   ? nullptr
                                   : list[static_cast<size_t>(pick(static_cast<int>(list.size())))];
            switch (pick(7)) {
            case 0:
            case 1: {
                TComponent* made = pick(2) ? static_cast<TComponent*>(NewObject<TppProbe>(nullptr))
                                           : NewObject<TComponent>(nullptr);
                rename(made);
                try {
                    owner->InsertComponent(made);
                } catch (const Exception&) {
                    made->Free();
                }
                break;
            }
            case 2:
                if (some) rename(some);
                break;
            case 3:
                if (some) some->Free();
                some = nullptr;
                break;
            case 4:
                if (some) {
                    owner->RemoveComponent(some);
                    some->SetName(QString());
                    other->InsertComponent(some);
                }
                break;
            case 5:
                // Back from the other owner with its name, or refused for a name held here.
                if (!other->ComponentList().empty()) {
                    TComponent* back = other->ComponentList().front();
                    rename(back);
                    other->RemoveComponent(back);
                    try {
                        owner->InsertComponent(back);
                    } catch (const Exception&) {
                        other->InsertComponent(back);
                    }
                }
                break;
            default:
                break;
            }
            if (step < run.firstQuery) continue;
            TOwned<TComponent> plain(NewObject<TComponent>(nullptr));
            TOwned<TppProbe> probe(NewObject<TppProbe>(nullptr));
            for (const QString& base : bases) {
                for (TComponent* c : {plain.get(), static_cast<TComponent*>(probe.get()), some}) {
                    if (!c || (c == some && c->Owner() != owner.get())) continue;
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

} // namespace
