/*
 * Checks how TList and TStringList behave when edited, sorted, searched, turned into text and
 * saved. Items and objects are addresses inside one static array, so the tests compare pointers
 * and never look behind them. Many tests walk a table of cases: a fresh list is built, one
 * operation runs, and the resulting lines, message or event log is compared with the expected
 * value. RecordingList logs the item notifications of a TList, while ChangeLog hooks the change
 * events of a TStringList and is attached after the starting entries, which would otherwise be
 * logged too.
 */
#include "platform/core/lists.h"

#include "platform/core/exceptions.h"
#include "platform/core/streams.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Distinct pointers that are never dereferenced.
int cells[8];
void* P(int i) {
    return &cells[i];
}
// The result is an address under another type, so nothing may call through it or delete it. A list
// that owns such objects therefore needs a deleter that merely records them.
TObject* Obj(int i) {
    return reinterpret_cast<TObject*>(&cells[i]);
}

QStringList Lines(const TStrings& list) {
    return list.ToStringList();
}

// Runs f and returns the message of the E it throws. An exception of another type passes through
// and fails the test; a call that throws nothing yields a marker that equals none of the expected
// messages.
template <class E, class F> QString MessageOf(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}

// ---------------------------------------------------------------------------------------
// TList

class RecordingList : public TList {
public:
    // Clear has to run here, while the Notify override below is still in force: once the base
    // destructor runs, virtual calls no longer reach this class.
    ~RecordingList() override { Clear(); }
    std::vector<std::pair<void*, TListNotification>> log;

protected:
    void Notify(void* item, TListNotification action) override { log.emplace_back(item, action); }
};

TEST(TListTest, EditsKeepOrderAndNotifyNonNilItems) {
    RecordingList list;
    EXPECT_EQ(list.Add(P(0)), 0);
    EXPECT_EQ(list.Add(nullptr), 1);
    list.Insert(0, P(1));
    list.Insert(3, P(2));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list[0], P(1));
    EXPECT_EQ(list.First(), P(1));
    EXPECT_EQ(list.Last(), P(2));
    EXPECT_EQ(list.IndexOf(nullptr), 2);
    EXPECT_EQ(list.IndexOf(P(5)), -1);

    list.log.clear();
    EXPECT_EQ(list.Remove(P(0)), 1);
    EXPECT_EQ(list.Remove(P(0)), -1);
    EXPECT_EQ(list.Extract(P(2)), P(2));
    EXPECT_EQ(list.Extract(P(2)), nullptr);
    // Overwriting a slot is reported as the old item deleted, then the new one added. Move then
    // gives nil, P(3) and Exchange turns that back into P(3), nil; neither is reported, because no
    // item enters or leaves.
    list.SetItems(0, P(3));
    list.Move(0, 1);
    list.Exchange(0, 1);
    using L = std::vector<std::pair<void*, TListNotification>>;
    EXPECT_EQ(list.log,
              (L{{P(0), lnDeleted}, {P(2), lnExtracted}, {P(1), lnDeleted}, {P(3), lnAdded}}));
    EXPECT_EQ(list[0], P(3));
    EXPECT_EQ(list[1], nullptr);

    list.log.clear();
    list.Clear();
    EXPECT_EQ(list.log, (L{{P(3), lnDeleted}}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
}

TEST(TListTest, IndexErrorsNameTheIndex) {
    struct Case {
        const char* what;
        std::function<void(TList&)> op;
        const char* message;
    };
    // The list under test holds three items, so reads accept 0 to 2, while Insert also accepts 3
    // as the append position and first refuses 4. For Exchange the message must carry the index at
    // fault, 7, not the valid 0.
    const Case cases[] = {
        {"get past end", [](TList& l) { l.Items(3); }, "List index out of bounds (3)"},
        {"get negative", [](TList& l) { l.Items(-1); }, "List index out of bounds (-1)"},
        {"set past end", [](TList& l) { l.SetItems(3, nullptr); }, "List index out of bounds (3)"},
        {"insert past end", [](TList& l) { l.Insert(4, nullptr); }, "List index out of bounds (4)"},
        {"delete past end", [](TList& l) { l.Delete(3); }, "List index out of bounds (3)"},
        {"exchange second", [](TList& l) { l.Exchange(0, 7); }, "List index out of bounds (7)"},
        {"move target", [](TList& l) { l.Move(0, 3); }, "List index out of bounds (3)"},
        {"capacity below count", [](TList& l) { l.SetCapacity(2); },
         "List capacity out of bounds (2)"},
        {"negative count", [](TList& l) { l.SetCount(-1); }, "List count out of bounds (-1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TList list;
        for (int i = 0; i < 3; ++i)
            list.Add(P(i));
        EXPECT_EQ(MessageOf<EListError>([&] { c.op(list); }), QString::fromUtf8(c.message));
        EXPECT_EQ(list.Count(), 3);
    }
    TList empty;
    EXPECT_EQ(MessageOf<EListError>([&] { empty.First(); }), "List index out of bounds (0)");
    EXPECT_EQ(MessageOf<EListError>([&] { empty.Last(); }), "List index out of bounds (-1)");
}

TEST(TListTest, CountPackSortAndAssign) {
    TList list;
    // New slots are filled with nil. After the edits below the list is nil, P(2), nil, P(4), nil,
    // P(1), and Pack closes the gaps without reordering: P(2), P(4), P(1).
    list.SetCount(3);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_GE(list.Capacity(), 3);
    list.SetItems(1, P(2));
    list.Add(P(4));
    list.Add(nullptr);
    list.Add(P(1));
    list.Pack();
    ASSERT_EQ(list.Count(), 3);

    // Sort by the slot index, descending.
    list.Sort([](void* a, void* b) {
        // A negative result puts a first. For a = P(4) and b = P(2) the difference is 2 - 4 = -2,
        // so the higher slot leads.
        return static_cast<int>(static_cast<int*>(b) - static_cast<int*>(a));
    });
    EXPECT_EQ(std::vector<void*>(list.begin(), list.end()), (std::vector<void*>{P(4), P(2), P(1)}));

    TList copy;
    copy.Add(P(7));
    copy.Assign(list);
    EXPECT_EQ(std::vector<void*>(copy.begin(), copy.end()), (std::vector<void*>{P(4), P(2), P(1)}));
    list.SetCount(1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], P(4));
}

// ---------------------------------------------------------------------------------------
// TStringList: sorting, duplicates, case

TEST(TStringListTest, SortedAddFollowsDuplicatesRule) {
    struct Case {
        TDuplicates duplicates;
        bool caseSensitive;
        QStringList expected;
        bool raises;
    };
    // The words arrive as cherry, Banana, apple, banana. Without case the last one equals Banana,
    // and the duplicates rule decides whether it is ignored, kept or refused. With case the two
    // differ, so even dupError accepts both, and capitals sort before small letters.
    const Case cases[] = {
        {dupIgnore, false, {"apple", "Banana", "cherry"}, false},
        {dupAccept, false, {"apple", "banana", "Banana", "cherry"}, false}, // before its equal
        {dupError, false, {"apple", "Banana", "cherry"}, true},
        {dupIgnore, true, {"Banana", "apple", "banana", "cherry"}, false},
        {dupError, true, {"Banana", "apple", "banana", "cherry"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "duplicates " << c.duplicates << " case " << c.caseSensitive);
        TStringList list;
        list.SetSorted(true);
        list.SetDuplicates(c.duplicates);
        list.SetCaseSensitive(c.caseSensitive);
        bool raised = false;
        for (const char* s : {"cherry", "Banana", "apple", "banana"}) {
            try {
                list.Add(QString::fromUtf8(s));
            } catch (const EStringListError& e) {
                raised = true;
                EXPECT_EQ(e.Message(), "String list does not allow duplicates");
            }
        }
        EXPECT_EQ(raised, c.raises);
        EXPECT_EQ(Lines(list), c.expected);
    }
}

TEST(TStringListTest, AddOnSortedListReturnsPositionAndIgnoredDuplicateItsIndex) {
    TStringList list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add("m"), 0);
    EXPECT_EQ(list.Add("z"), 1);
    // Inserting at 0 shifts m to 1 and z to 2, which is why the next call returns 1 and not the 0
    // that m was first given.
    EXPECT_EQ(list.Add("a"), 0);
    EXPECT_EQ(list.Add("M"), 1); // dupIgnore: where "m" already is
    EXPECT_EQ(list.Count(), 3);
}

TEST(TStringListTest, SortingKeepsObjectsWithTheirText) {
    TStringList list;
    list.AddObject("pear", Obj(0));
    list.AddObject("Apple", Obj(1));
    list.AddObject("fig", Obj(2));
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), (QStringList{"Apple", "fig", "pear"}));
    EXPECT_EQ(list.Objects(0), Obj(1));
    EXPECT_EQ(list.Objects(1), Obj(2));
    EXPECT_EQ(list.Objects(2), Obj(0));
    EXPECT_EQ(list.IndexOfObject(Obj(0)), 2);
    EXPECT_EQ(list.IndexOfObject(Obj(5)), -1);
    // Added into place with its object.
    list.AddObject("banana", Obj(3));
    EXPECT_EQ(list.IndexOf("BANANA"), 1);
    EXPECT_EQ(list.Objects(1), Obj(3));
}

TEST(TStringListTest, ChangingCaseSensitivityResortsSortedList) {
    TStringList list;
    list.AddStrings(QStringList{"b", "a", "C", "B"});
    list.SetSorted(true);
    // Stable: "b" stays before "B".
    EXPECT_EQ(Lines(list), (QStringList{"a", "b", "B", "C"}));
    EXPECT_EQ(list.IndexOf("c"), 3);

    // Order and lookup must follow the same case rule, so changing it sorts the list again. Find
    // then reports where a missing text would go: Ba falls between B and C, hence index 1.
    list.SetCaseSensitive(true);
    EXPECT_EQ(Lines(list), (QStringList{"B", "C", "a", "b"}));
    EXPECT_EQ(list.IndexOf("c"), -1);
    EXPECT_EQ(list.IndexOf("C"), 1);
    int index = -1;
    EXPECT_FALSE(list.Find("Ba", index));
    EXPECT_EQ(index, 1);
}

TEST(TStringListTest, FindReturnsFirstOfEqualEntriesWhenDuplicatesAccepted) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    // Sorted without case this gives a, the four spellings of k at 1 to 4, and z at 5. Find must
    // return the start of the equal run, and for the absent m the insert position 5.
    for (const char* s : {"k", "a", "k", "K", "z", "k"})
        list.AddObject(QString::fromUtf8(s), nullptr);
    int index = -1;
    ASSERT_TRUE(list.Find("k", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(list.Find("m", index));
    EXPECT_EQ(index, 5);
    EXPECT_EQ(list.IndexOf("K"), 1);
}

TEST(TStringListTest, UnsortedListSearchesByCaseSetting) {
    TStringList list;
    list.AddStrings(QStringList{"Straße", "ÉTÉ", "x"});
    EXPECT_EQ(list.IndexOf("été"), 1);
    EXPECT_EQ(list.IndexOf("straße"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("été"), -1);
    EXPECT_EQ(list.IndexOf("ÉTÉ"), 1);
}

TEST(TStringListTest, SortedListRefusesPositionalEdits) {
    struct Case {
        const char* what;
        std::function<void(TStringList&)> op;
    };
    // The indexes are valid for the two entries, so it is the sorted state that refuses the call
    // and not the position. Such edits could break the order that lookups rely on.
    const Case cases[] = {
        {"insert", [](TStringList& l) { l.Insert(0, "q"); }},
        {"insert object", [](TStringList& l) { l.InsertObject(1, "q", nullptr); }},
        {"put", [](TStringList& l) { l.SetStrings(0, "q"); }},
        {"move", [](TStringList& l) { l.Move(0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList list;
        list.SetSorted(true);
        list.AddStrings(QStringList{"a", "b"});
        EXPECT_EQ(MessageOf<EStringListError>([&] { c.op(list); }),
                  "Operation not allowed on sorted list");
        EXPECT_EQ(Lines(list), (QStringList{"a", "b"}));
    }
}

TEST(TStringListTest, IndexErrorsNameTheIndex) {
    struct Case {
        const char* what;
        std::function<void(TStringList&)> op;
        int index;
    };
    // With two entries, 2 is the first bad index for reads and replacements, whereas Insert
    // accepts 2 as the append position and first refuses 3. Exchange and Move get a valid first
    // index, so the message must name the second.
    const Case cases[] = {
        {"get", [](TStringList& l) { l.Strings(2); }, 2},
        {"get negative", [](TStringList& l) { l.Strings(-1); }, -1},
        {"put", [](TStringList& l) { l.SetStrings(2, "x"); }, 2},
        {"object", [](TStringList& l) { l.Objects(5); }, 5},
        {"put object", [](TStringList& l) { l.SetObjects(2, nullptr); }, 2},
        {"delete", [](TStringList& l) { l.Delete(2); }, 2},
        {"insert", [](TStringList& l) { l.Insert(3, "x"); }, 3},
        {"exchange", [](TStringList& l) { l.Exchange(0, 2); }, 2},
        {"move", [](TStringList& l) { l.Move(0, 2); }, 2},
        {"names", [](TStringList& l) { l.Names(2); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList list;
        list.AddStrings(QStringList{"a", "b"});
        EXPECT_EQ(MessageOf<EStringListError>([&] { c.op(list); }),
                  QStringLiteral("List index out of bounds (%1)").arg(c.index));
        EXPECT_EQ(Lines(list), (QStringList{"a", "b"}));
    }
}

TEST(TStringListTest, MoveExchangeAndCustomSortCarryObjects) {
    TStringList list;
    list.AddObject("ccc", Obj(0));
    list.AddObject("a", Obj(1));
    list.AddObject("bb", Obj(2));
    list.Move(0, 2);
    EXPECT_EQ(Lines(list), (QStringList{"a", "bb", "ccc"}));
    EXPECT_EQ(list.Objects(2), Obj(0));
    list.Exchange(0, 2);
    EXPECT_EQ(Lines(list), (QStringList{"ccc", "bb", "a"}));
    EXPECT_EQ(list.Objects(0), Obj(0));

    // The order is now ccc, bb, a, dd. The comparer receives two indexes into the list, not
    // strings, and subtracts the length at i from the length at j: ccc against bb gives 2 - 3 =
    // -1, so the longer entry leads.
    list.Add("dd");
    // Longest first; equal lengths keep their order.
    list.CustomSort(
        [](TStringList& l, int i, int j) { return static_cast<int>(l[j].size() - l[i].size()); });
    EXPECT_EQ(Lines(list), (QStringList{"ccc", "bb", "dd", "a"}));
    EXPECT_EQ(list.Objects(1), Obj(2));
    EXPECT_EQ(list.Objects(3), Obj(1));
}

// ---------------------------------------------------------------------------------------
// Text forms

TEST(TStringListTest, TextSplitsAtEveryKindOfLineBreak) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    // CR LF counts as one break, a lone CR or LF as one each. So LF CR is two breaks and leaves an
    // empty line between a and b. A final break ends the last line without opening another, and
    // blanks and tabs stay in the line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {" x \t\r\n", {" x \t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.Add("old");
        list.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines);
    }
}

TEST(TStringListTest, TextEndsEveryLineWithCrLf) {
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.AddStrings(QStringList{"one", "", "three"});
    EXPECT_EQ(list.Text(), "one\r\n\r\nthree\r\n");
}

TEST(TStringListTest, CommaTextQuotesWhereNeededAndRoundTrips) {
    struct Case {
        QStringList lines;
        const char* text;
    };
    // A single empty string needs quotes, since empty text already stands for an empty list; with
    // two, the comma shows them. Blanks, tabs, commas and double quotes force quoting, inner
    // double quotes being doubled, but an equals sign or apostrophe does not.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "b"}, "a,b"},
        {{"a", "", "b"}, "a,,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"tab\there", "x=y"}, "\"tab\there\",x=y"},
        {{"\"", "'"}, "\"\"\"\",'"},
        {{" lead", "trail "}, "\" lead\",\"trail \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.AddStrings(c.lines);
        EXPECT_EQ(list.CommaText(), QString::fromUtf8(c.text));
        TStringList back;
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), c.lines);
    }
}

TEST(TStringListTest, CommaTextReadingSplitsAtCommasAndBlanksOutsideQuotes) {
    struct Case {
        const char* text;
        QStringList lines;
    };
    // A blank separates entries as a comma does, but blanks around a comma count as part of it, so
    // the second case gives two entries. A trailing comma adds an empty one, trailing blanks do
    // not. A closing quote ends its entry even with no separator after it, and without a closing
    // quote the entry runs to the end.
    const Case cases[] = {
        {"a b", {"a", "b"}},
        {"  a , b  ", {"a", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {"a, ,b", {"a", "", "b"}},
        {"\"a\"b,c", {"a", "b", "c"}},
        {"\"x\"\"y\" z", {"x\"y", "z"}},
        {"\"open ended", {"open ended"}},
        {"\"\",\"\"", {"", ""}},
        {"one\ttwo", {"one", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TStringList list;
        list.SetCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines);
    }
}

TEST(TStringListTest, DelimitedTextUsesTheListsDelimiterAndQuote) {
    TStringList list;
    // With these settings a,b stays bare, c;d is quoted, and it's is quoted with its apostrophe
    // doubled. CommaText ignores both settings. The reading list below needs the same two
    // characters before its text is set.
    list.SetDelimiter(';');
    list.SetQuoteChar('\'');
    list.AddStrings(QStringList{"a,b", "c;d", "it's"});
    EXPECT_EQ(list.DelimitedText(), "a,b;'c;d';'it''s'");
    EXPECT_EQ(list.CommaText(), "\"a,b\",c;d,it's");
    TStringList back;
    back.SetDelimiter(';');
    back.SetQuoteChar('\'');
    back.SetDelimitedText(list.DelimitedText());
    EXPECT_TRUE(back.Equals(list));
}

TEST(TStringListTest, NamesAndValues) {
    TStringList list;
    // The name ends at the first equals sign, so Path=a=b has the value a=b. The entry plain has
    // no equals sign and thus no name, while =anon has an empty name that Values can find.
    list.AddStrings(QStringList{"Width=10", "plain", "Path=a=b", "=anon"});
    EXPECT_EQ(list.Names(0), "Width");
    EXPECT_EQ(list.Names(1), "");
    EXPECT_EQ(list.ValueFromIndex(1), "");
    EXPECT_EQ(list.Values("width"), "10");
    EXPECT_EQ(list.Values("PATH"), "a=b");
    EXPECT_EQ(list.Values(""), "anon");
    EXPECT_EQ(list.Values("missing"), "");
    EXPECT_EQ(list.IndexOfName("path"), 2);
    EXPECT_EQ(list.IndexOfName("plain"), -1);

    list.SetValues("WIDTH", "20"); // replaced in place, under the name given
    list.SetValues("Height", "5");
    // An empty value removes the entry, and for a name that is not in the list it adds nothing.
    list.SetValues("Path", "");
    list.SetValues("nothing", "");
    EXPECT_EQ(Lines(list), (QStringList{"WIDTH=20", "plain", "=anon", "Height=5"}));

    list.SetValueFromIndex(3, "6");
    EXPECT_EQ(list[3], "Height=6");
    list.SetValueFromIndex(0, "");
    EXPECT_EQ(Lines(list), (QStringList{"plain", "=anon", "Height=6"}));
}

TEST(TStringListTest, AssignAddStringsAndEquals) {
    TStringList source;
    source.AddObject("b", Obj(0));
    source.AddObject("a", Obj(1));
    source.AddObject("B", Obj(2));

    TStringList sorted;
    sorted.SetSorted(true);
    sorted.Add("stale");
    // The old content goes and the entries arrive in source order. B comes last and is dropped as
    // equal to b, which is why that entry holds Obj(0) and not Obj(2).
    sorted.Assign(source);
    // The target's own rules apply: sorted, duplicates ignored without case.
    EXPECT_EQ(Lines(sorted), (QStringList{"a", "b"}));
    EXPECT_EQ(sorted.Objects(1), Obj(0));

    TStringList plain;
    plain.Assign(source);
    EXPECT_TRUE(plain.Equals(source));
    // Adding a list to itself must stop at the three entries present at the start; a loop over the
    // live count would never end.
    plain.AddStrings(plain);
    EXPECT_EQ(Lines(plain), (QStringList{"b", "a", "B", "b", "a", "B"}));
    EXPECT_EQ(plain.Objects(5), Obj(2));

    TStringList other;
    // These entries carry no objects, yet Equals turns true once the strings agree, so objects
    // play no part in the comparison.
    other.AddStrings(QStringList{"b", "A", "B"});
    EXPECT_FALSE(other.Equals(source)); // exact comparison
    other.SetStrings(1, "a");
    EXPECT_TRUE(other.Equals(source));
    other.Add("x");
    EXPECT_FALSE(other.Equals(source));
}

// ---------------------------------------------------------------------------------------
// Change events

class ChangeLog {
public:
    // Both handlers capture this, so the log must stay alive and uncopied while the list is
    // edited. The count in brackets is read as the event fires, which shows whether it came before
    // or after the edit.
    explicit ChangeLog(TStringList& list) : list_(list) {
        list.SetChangeSender(sender());
        list.SetOnChanging(TNotifyEvent::FromFunction([this](TObject* s) {
            EXPECT_EQ(s, sender());
            events += "changing(" + std::to_string(list_.Count()) + ") ";
        }));
        list.SetOnChange(TNotifyEvent::FromFunction([this](TObject* s) {
            EXPECT_EQ(s, sender());
            events += "change(" + std::to_string(list_.Count()) + ") ";
        }));
    }
    static TObject* sender() { return Obj(7); }
    std::string events;

private:
    TStringList& list_;
};

TEST(TStringListTest, ChangeEventsOutsideAndInsideUpdates) {
    struct Case {
        const char* what;
        std::function<void(TStringList&)> op;
        const char* events;
    };
    // The list starts with two entries. An edit fires changing with the old count, then change
    // with the new one. Inside an update, changing waits for the first edit and change for the
    // outermost EndUpdate: the nested case passes through counts 2, 3, 4, 3 but logs just 2 and 3.
    // An update without edits is silent, and so is an edit refused for its index.
    const Case cases[] = {
        {"add", [](TStringList& l) { l.Add("x"); }, "changing(2) change(3) "},
        {"delete", [](TStringList& l) { l.Delete(0); }, "changing(2) change(1) "},
        {"put object", [](TStringList& l) { l.SetObjects(0, Obj(1)); }, "changing(2) change(2) "},
        {"clear", [](TStringList& l) { l.Clear(); }, "changing(2) change(0) "},
        {"set text", [](TStringList& l) { l.SetText("p\nq\nr"); }, "changing(2) change(3) "},
        {"comma text", [](TStringList& l) { l.SetCommaText("p,q,r,s"); }, "changing(2) change(4) "},
        {"nested update",
         [](TStringList& l) {
             l.BeginUpdate();
             l.Add("x");
             l.BeginUpdate();
             l.Add("y");
             l.EndUpdate();
             l.Delete(0);
             l.EndUpdate();
         },
         "changing(2) change(3) "},
        {"update without change",
         [](TStringList& l) {
             l.BeginUpdate();
             l.BeginUpdate();
             l.EndUpdate();
             l.EndUpdate();
         },
         ""},
        {"two updates",
         [](TStringList& l) {
             l.BeginUpdate();
             l.Add("x");
             l.EndUpdate();
             l.BeginUpdate();
             l.EndUpdate();
             l.BeginUpdate();
             l.Delete(0);
             l.EndUpdate();
         },
         "changing(2) change(3) changing(3) change(2) "},
        {"failed edit", [](TStringList& l) { EXPECT_ANY_THROW(l.Delete(9)); }, ""},
        {"unsorted sort", [](TStringList& l) { l.Sort(); }, "changing(2) change(2) "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStringList list;
        list.AddStrings(QStringList{"b", "a"});
        ChangeLog log(list);
        c.op(list);
        EXPECT_EQ(log.events, c.events);
    }
}

TEST(TStringListTest, IgnoredDuplicateAndRejectedDuplicateChangeNothing) {
    TStringList list;
    list.SetSorted(true);
    list.Add("a");
    ChangeLog log(list);
    list.Add("A");
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add("a"), EStringListError);
    // Inside an update the refused add must not mark the list as changed, or EndUpdate would
    // report a change that never happened.
    list.BeginUpdate();
    EXPECT_THROW(list.Add("a"), EStringListError);
    list.EndUpdate();
    EXPECT_EQ(log.events, "");
}

TEST(TStringListTest, UpdateStaysBalancedWhenSettingTextRaises) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    ChangeLog log(list);
    // The lines go in one by one, so a and b are in place when the second a raises; hence
    // change(2). The update opened by SetText must still be closed, or later edits would fire no
    // change event.
    EXPECT_THROW(list.SetText("a\nb\na"), EStringListError);
    EXPECT_EQ(list.UpdateCount(), 0);
    EXPECT_EQ(log.events, "changing(0) change(2) ");
}

// ---------------------------------------------------------------------------------------
// Owned objects

TEST(TStringListTest, OwnedObjectsAreFreedOnDeleteClearAndDestruction) {
    std::vector<TObject*> freed;
    {
        TStringList list;
        list.SetOwnsObjects(true);
        list.SetObjectDeleter([&](TObject* o) { freed.push_back(o); });
        for (int i = 0; i < 5; ++i)
            list.AddObject(QString::number(i), Obj(i));
        list.Add("no object");
        // The objects now run 1, 2, 3, 4, 0, none, and Exchange makes that 2, 1, 3, 4, 0, none.
        // Entries merely change places, so nothing may be freed.
        list.Move(0, 4);
        list.Exchange(0, 1);
        EXPECT_TRUE(freed.empty());
        list.Delete(1);
        EXPECT_EQ(freed, (std::vector<TObject*>{Obj(1)}));
        list.SetObjects(0, Obj(6)); // replacing does not free
        EXPECT_EQ(freed.size(), 1u);
        // With ownership off, deleting the entry that holds Obj(6) frees nothing. Once it is on
        // again, Delete frees Obj(3), and Clear frees Obj(4) and Obj(0) in list order, with no
        // deleter call for the entry without an object.
        list.SetOwnsObjects(false);
        list.Delete(0);
        EXPECT_EQ(freed.size(), 1u);
        list.SetOwnsObjects(true);
        list.Delete(0);
        EXPECT_EQ(freed, (std::vector<TObject*>{Obj(1), Obj(3)}));
        freed.clear();
        list.Clear();
        EXPECT_EQ(freed, (std::vector<TObject*>{Obj(4), Obj(0)}));
        EXPECT_EQ(list.Count(), 0);
        freed.clear();
        list.AddObject("last", Obj(5));
    }
    EXPECT_EQ(freed, (std::vector<TObject*>{Obj(5)}));
}

TEST(TStringListTest, ObjectsAreNotFreedWithoutOwnership) {
    std::vector<TObject*> freed;
    {
        TStringList list;
        list.SetObjectDeleter([&](TObject* o) { freed.push_back(o); });
        list.AddObject("a", Obj(0));
        list.Delete(0);
        list.AddObject("b", Obj(1));
        list.Clear();
        list.AddObject("c", Obj(2));
    }
    EXPECT_TRUE(freed.empty());
}

// ---------------------------------------------------------------------------------------
// Streams and files

TEST(TStringListTest, StreamRoundTripIsUtf8WithCrLf) {
    TStringList list;
    list.AddStrings(QStringList{"Größe", "€ 5", ""});
    TMemoryStream stream;
    list.SaveToStream(stream);
    // No byte order mark is written. The literal is split before the e because e is a hex digit
    // and would be taken into the escape in front of it.
    EXPECT_EQ(stream.Bytes(), QByteArray("Gr\xC3\xB6\xC3\x9F"
                                         "e\r\n\xE2\x82\xAC 5\r\n\r\n"));
    stream.SetPosition(0);
    TStringList back;
    back.LoadFromStream(stream);
    EXPECT_TRUE(back.Equals(list));
}

TEST(TStringListTest, LoadingAcceptsByteOrderMarksAndStartsAtThePosition) {
    struct Case {
        const char* what;
        QByteArray bytes;
        qint64 position;
        QStringList lines;
    };
    // The UTF-16 cases pass an explicit length, since their zero bytes would otherwise cut the
    // data short: 8 bytes are the mark and three characters, 6 bytes the mark and two. Position 5
    // lies just after the bar, so the text before it is not read.
    const Case cases[] = {
        {"utf-8 bom", QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\nx"), 0, {"été", "x"}},
        {"utf-16le bom",
         QByteArray("\xFF\xFE"
                    "a\0\n\0\xE9\0",
                    8),
         0,
         {"a", "é"}},
        {"utf-16be bom", QByteArray("\xFE\xFF\0b\0\r", 6), 0, {"b"}},
        {"from position", QByteArray("skip|one\r\ntwo"), 5, {"one", "two"}},
        {"empty", QByteArray(), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TBytesStream stream(c.bytes);
        stream.SetPosition(c.position);
        TStringList list;
        list.Add("old");
        list.LoadFromStream(stream);
        EXPECT_EQ(Lines(list), c.lines);
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

TEST(TStringListTest, FileRoundTripAndMissingFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("lines.txt");
    TStringList list;
    list.AddStrings(QStringList{"first", "zweite Zeile"});
    list.SaveToFile(path);
    list.Clear();
    // Less text than the first save wrote, so bytes left over from the old file would show up when
    // it is read back.
    list.Add("shorter");
    list.SaveToFile(path); // replaces, not overwrites in place
    TStringList back;
    back.LoadFromFile(path);
    EXPECT_EQ(Lines(back), (QStringList{"shorter"}));
    EXPECT_THROW(back.LoadFromFile(dir.filePath("missing.txt")), EFOpenError);
    EXPECT_EQ(Lines(back), (QStringList{"shorter"}));
}

} // namespace
