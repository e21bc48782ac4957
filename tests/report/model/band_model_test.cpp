// Bands and components as a model: streamed and read back, the save list rebuilt on
// reading, positions set with and without a band, anchors, z-order, band types of group
// bands, and shifting relative to another component.

#include "band_fixtures.h"

#include "platform/core/exceptions.h"
#include "report/foundation/errors.h"
#include "report/foundation/registries.h"
#include "report/foundation/units.h"
#include "report/model/components/classutils.h"

#include <vector>

namespace {

// Adds a lookup by name to BandTest, for objects that a test did not make itself but got by
// reading a form.
class BandModel : public BandTest {
protected:
    // Returns null both when the name is missing and when the object is of another type, so tests
    // check the pointer before they use it.
    template <class T> T* Find(TComponent* root, const char* name) {
        return dynamic_cast<T*>(root->FindComponent(QString::fromLatin1(name)));
    }
};

TEST_F(BandModel, BandsAndComponentsReadBackAsTheyWereStreamed) {
    // The lengths set here all differ, so a property written or read under another's name shows up
    // as a wrong number below.
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000, phDynamic);
    detail->SetmmBottomOffset(2500);
    detail->SetmmPrintPosition(40000);
    detail->SetSave(true);
    detail->SetVisible(false);
    TtsMemo* first = AddMemo(detail, "First", 1000, 3);
    first->SetmmBottomOffset(2000);
    first->SetmmOverFlowOffset(1500);
    first->SetmmStopPosition(150000);
    TtsMemo* second = AddMemo(detail, "Second", 25000, 2);
    // A link between two components. After reading it must lead to the copy of First in the new
    // form, not to this one.
    second->SetShiftRelativeTo(first);
    TtsBox* box = AddBox(detail, "Box1", 12000, 3000, 7000, 4000);
    box->SetUserName(QStringLiteral("Total"));

    const QByteArray text = ToText(form.get());
    // A second form with objects of its own; the first stays alive beside it. That is why
    // everything below is found again by name and compared with the copies.
    TOwned<TPipelineForm> read = ReadForm(text);

    auto* band = Find<TtsBand>(read.get(), "Detail1");
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->mmHeight(), 30000);
    EXPECT_EQ(band->mmBottomOffset(), 2500);
    EXPECT_EQ(band->mmPrintPosition(), 40000);
    EXPECT_TRUE(band->Save());
    EXPECT_FALSE(band->Visible());
    ASSERT_EQ(band->GetObjectCount(), 3);
    auto* readFirst = Find<TtsMemo>(read.get(), "First");
    auto* readSecond = Find<TtsMemo>(read.get(), "Second");
    auto* readBox = Find<TtsBox>(read.get(), "Box1");
    EXPECT_EQ(band->GetObjects(0), readFirst);
    EXPECT_EQ(band->GetObjects(2), readBox);
    EXPECT_EQ(readFirst->mmBottomOffset(), 2000);
    EXPECT_EQ(readFirst->mmOverFlowOffset(), 1500);
    EXPECT_EQ(readFirst->mmStopPosition(), 150000);
    EXPECT_EQ(readFirst->Lines(), 3);
    EXPECT_TRUE(readFirst->Stretch());
    EXPECT_EQ(readSecond->ShiftRelativeTo(), readFirst);
    // The link is checked from the other end too: the target has to list the component that shifts
    // with it, exactly once.
    ASSERT_EQ(readFirst->ShifterCount(), 1);
    EXPECT_EQ(readFirst->Shifters(0), readSecond);
    EXPECT_EQ((std::vector<int>{readBox->mmLeft(), readBox->mmTop(), readBox->mmWidth(),
                                readBox->mmHeight()}),
              (std::vector<int>{12000, 3000, 7000, 4000}));
    EXPECT_EQ(readBox->Band(), band);
    EXPECT_EQ(readBox->BandType(), ppbtDetail);
    EXPECT_EQ(readBox->GetUserName(), QStringLiteral("Total"));
    // Written again, the layout reads the same.
    EXPECT_EQ(ToText(read.get()), text);
}

TEST_F(BandModel, ReadingRebuildsTheSaveListInStoredOrder) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    // Made in the order Third, First, Second, so the order of creation differs from saveOrder and
    // can't pass for it.
    for (auto [name, order] :
         {std::pair{"Third", 2}, std::pair{"First", 0}, std::pair{"Second", 1}}) {
        auto* text = NewObject<TtsSaveText>(form.get());
        text->SetName(QString::fromLatin1(name));
        // Set before SetBand, so the order is known when the text joins the band. The same goes
        // for save below.
        text->saveOrder = order;
        text->SetBand(detail);
    }
    auto* unsaved = NewObject<TtsSaveText>(form.get());
    unsaved->SetName(QStringLiteral("Unsaved"));
    unsaved->save = false;
    unsaved->SetBand(detail);
    // Four texts stand on the band but only three count: the one with save off is left out of the
    // list.
    ASSERT_EQ(detail->GetSaveCount(), 3);

    TOwned<TPipelineForm> read = ReadForm(ToText(form.get()));

    auto* band = Find<TtsBand>(read.get(), "Detail1");
    ASSERT_EQ(band->GetSaveCount(), 3);
    // Order 0, 1, 2 as stored, whatever order the objects were read in.
    EXPECT_EQ(band->GetSaves(0)->Name(), QStringLiteral("First"));
    EXPECT_EQ(band->GetSaves(1)->Name(), QStringLiteral("Second"));
    EXPECT_EQ(band->GetSaves(2)->Name(), QStringLiteral("Third"));
}

TEST_F(BandModel, LegacyShiftWithParentAnchorsToTheBottom) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    AddBox(detail, "Box1", 0, 0, 1000, 1000);
    QByteArray text = ToText(form.get());
    const int at = text.indexOf("object Box1: TtsBox");
    ASSERT_GE(at, 0) << text.toStdString();
    // Puts the old property on the line right after the object's heading, as the first of Box1's
    // properties. The search for the line end starts at the heading, so the + 1 lands at the start
    // of the next line.
    text.insert(text.indexOf('\n', at) + 1, "ShiftWithParent = True\n");

    TOwned<TPipelineForm> read = ReadForm(text);

    // The bottom anchor takes the place of the top one, and the left anchor stays.
    EXPECT_EQ(Find<TtsBox>(read.get(), "Box1")->Anchors(), (TppAnchors{atLeft, atBottom}));
}

TEST_F(BandModel, BandTypeAndGroupNumberFollowTheBand) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    TtsGroup::Make(report, QStringLiteral("Outer"));
    // Made second, so it lies inside Outer and has number 1. A box on its footer takes that number
    // from the band.
    TtsGroup* inner = TtsGroup::Make(report, QStringLiteral("Inner"));
    TtsBox* box = AddBox(inner->FooterBand(), "Box1", 0, 0, 1000, 1000);
    EXPECT_EQ(box->BandType(), ppbtGroupFooter);
    EXPECT_EQ(box->GroupNo(), 1);

    // Both answers come from the band the box stands on at the moment: on the detail the type
    // changes at once, and -1 says that it belongs to no group.
    box->SetBand(detail);
    EXPECT_EQ(box->BandType(), ppbtDetail);
    EXPECT_EQ(box->GroupNo(), -1);
}

// Position setters: a component without a band keeps what it is given (never below 0), one
// on a band stays inside the band's width.
struct PositionCase {
    const char* name;
    bool onBand;
    int left;
    int expectedLeft; // -1: the band's width
};

// Takes the report and form from BandTest and one PositionCase for each run.
class Positions : public BandTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(Positions, ClampLeftToTheBand) {
    const PositionCase& c = GetParam();
    // Owns the box only in the case without a band, where it has no owner to free it. With a band
    // it stays empty, and box is a plain pointer to something owned elsewhere.
    TOwned<TtsBox> loose;
    TtsBox* box;
    // Made in both cases, though a loose box has nothing to do with it; its width is read only
    // when the expected value is -1.
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    if (c.onBand) {
        box = AddBox(detail, "Box1", 0, 0, 1000, 1000);
    } else {
        loose.reset(NewObject<TtsBox>(nullptr));
        box = loose.get();
    }
    box->SetmmLeft(c.left);
    // The lower limit holds with and without a band: a negative top or width becomes 0 in each
    // case.
    box->SetmmTop(-4);
    box->SetmmWidth(-1);
    EXPECT_EQ(box->mmLeft(), c.expectedLeft < 0 ? detail->GetmmWidth() : c.expectedLeft);
    EXPECT_EQ(box->mmTop(), 0);
    EXPECT_EQ(box->mmWidth(), 0);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Component, Positions,
                         ::testing::Values(PositionCase{"NoBandKeepsTheValue", false, 900000,
                                                        900000},
                                           PositionCase{"NoBandNotBelowZero", false, -5, 0},
                                           PositionCase{"OnBandInside", true, 12000, 12000},
                                           PositionCase{"OnBandBeyondTheWidth", true, 9000000, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A length a stored layout holds beyond what its setter keeps is read as the setter keeps
// it; one the band's page has no room for is kept.
struct StoredLength {
    const char* name;
    const char* object;
    const char* key;
    const char* stored;
    int read;
};

class StoredLengths : public BandTest, public ::testing::WithParamInterface<StoredLength> {};

TEST_P(StoredLengths, AreReadWithinWhatTheirSetterKeeps) {
    const StoredLength& c = GetParam();
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 30000);
    AddBox(detail, "Box1", 12000, 3000, 7000, 4000);
    QByteArray text = ToText(form.get());
    // The search for the property starts from this object's heading, because both objects have an
    // mmHeight and the first one in the text might belong to the other.
    const qsizetype object = text.indexOf(QByteArray("object ") + c.object + ":");
    ASSERT_GE(object, 0) << text.toStdString();
    const QByteArray key = QByteArray(c.key) + " = ";
    const qsizetype from = text.indexOf(key, object) + key.size();
    // Catches a missing key. indexOf then gives -1, so from is one less than the key's length: for
    // "mmLeft = ", 9 characters long, it is 8.
    ASSERT_GE(from, key.size()) << text.toStdString();
    // Replaces only the value, up to the end of its line, and leaves the rest of the layout as
    // written.
    text.replace(from, text.indexOf('\n', from) - from, c.stored);

    TOwned<TPipelineForm> read = ReadForm(text);

    TObject* found = read->FindComponent(QString::fromLatin1(c.object));
    ASSERT_NE(found, nullptr);
    int value = 0;
    const QByteArray name = c.key;
    // Only the names used in the table are told apart; any other name falls through to the height.
    // A row for a new property needs a branch here, or it would compare the wrong value.
    if (auto* band = dynamic_cast<TppBand*>(found)) {
        value = name == "mmPrintPosition" ? band->mmPrintPosition() : band->mmHeight();
    } else {
        auto* box = dynamic_cast<TtsBox*>(found);
        ASSERT_NE(box, nullptr);
        value = name == "mmLeft"    ? box->mmLeft()
                : name == "mmTop"   ? box->mmTop()
                : name == "mmWidth" ? box->mmWidth()
                                    : box->mmHeight();
    }
    EXPECT_EQ(value, c.read);
}

// Below zero reads as 0, whether slightly or at the end of the 32-bit range. Above, the page does
// not matter but the greatest length does: 500000 is kept, while 2147483647 comes down to
// ppMaxMMLength. A band height of 25 shows that no smallest height above 0 is forced.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StoredLengths,
    ::testing::Values(
        StoredLength{"BandBelowZero", "Detail1", "mmHeight", "-50000", 0},
        StoredLength{"BandOfAnyPositiveHeight", "Detail1", "mmHeight", "25", 25},
        StoredLength{"PrintPositionAboveThePage", "Detail1", "mmPrintPosition", "-2147483648", 0},
        StoredLength{"LeftBelowZero", "Box1", "mmLeft", "-7000", 0},
        StoredLength{"TopBelowZero", "Box1", "mmTop", "-1", 0},
        StoredLength{"WidthBelowZero", "Box1", "mmWidth", "-2147483647", 0},
        StoredLength{"HeightBelowZero", "Box1", "mmHeight", "-3.5", 0},
        StoredLength{"LeftBeyondThePageKept", "Box1", "mmLeft", "500000", 500000},
        StoredLength{"LeftBeyondAnyPaper", "Box1", "mmLeft", "2147483647", ppMaxMMLength}),
    [](const auto& info) { return std::string(info.param.name); });

// While designing, a band laid out again (its anchors applied) leaves a component that its
// page has no room for where it stands; one the user moves is held to the band.
TEST_F(BandModel, ABandLaidOutAgainMovesNoComponentOutsideIt) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 10000);
    TtsBox* far = AddBox(detail, "Far", 0, 0, 1000, 1000);
    far->IncludeDesignState(pppcDesigning);
    // Names the base class so that the box's own SetBounds is not the one called. That one holds
    // the box to the band, as the end of the test shows, and would never let it get outside.
    far->TppPrintable::SetBounds(detail->GetmmWidth() + 50000, 25000, 1000, 1000);
    detail->Reset();
    // Growing the band lays it out again. The box must keep both its left and its top, although
    // each lies outside the band.
    detail->ChangeHeight(12000);
    EXPECT_EQ(far->mmLeft(), detail->GetmmWidth() + 50000);
    EXPECT_EQ(far->mmTop(), 25000);
    // Its own left given again is no move either.
    far->SetmmLeft(far->mmLeft());
    EXPECT_EQ(far->mmLeft(), detail->GetmmWidth() + 50000);

    // A real move, through the box's own SetBounds, is held to the band: left comes back to the
    // band's width, and top from 26000 to the band's new height, 12000.
    far->SetBounds(detail->GetmmWidth() + 60000, 26000, 1000, 1000);
    EXPECT_EQ(far->mmLeft(), detail->GetmmWidth());
    EXPECT_EQ(far->mmTop(), 12000);
}

TEST_F(BandModel, AnchorsKeepTheDistanceToTheEdgesWhenTheBandGrows) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TtsBox* top = AddBox(detail, "Top", 0, 5000, 1000, 1000);
    TtsBox* bottom = AddBox(detail, "Bottom", 0, 15000, 1000, 1000);
    bottom->SetAnchors(TppAnchors{atLeft, atBottom});
    TtsBox* full = AddBox(detail, "Full", 0, 0, 1000, 1000);
    full->SetParentHeight(true);
    // Comes after the boxes and anchors are in place and before the height changes, so the layout
    // starts from these positions.
    detail->Reset();

    // Opposite edges together are refused.
    top->SetAnchors(TppAnchors{atTop, atBottom});
    top->SetAnchors(TppAnchors{atLeft, atRight});
    // Both refused calls left the anchors as they were, the pair a new box starts with.
    EXPECT_EQ(top->Anchors(), (TppAnchors{atLeft, atTop}));

    // The band grows by 10000. The box anchored to the top stays at 5000, the one anchored to the
    // bottom keeps its 5000 to the lower edge (20000 - 15000) and moves to 25000, and the full one
    // takes the whole new height.
    detail->ChangeHeight(30000);
    EXPECT_EQ(top->mmTop(), 5000);
    EXPECT_EQ(bottom->mmTop(), 25000);
    EXPECT_EQ(full->mmHeight(), 30000);
    // With ParentHeight the height follows the band alone.
    full->SetmmHeight(500);
    EXPECT_EQ(full->mmHeight(), 30000);
}

TEST_F(BandModel, ZOrderMovesWithinTheBand) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TtsBox* a = AddBox(detail, "A", 0, 0, 1000, 1000);
    TtsBox* b = AddBox(detail, "B", 0, 0, 1000, 1000);
    TtsBox* c = AddBox(detail, "C", 0, 0, 1000, 1000);
    // Lists the names in the band's own order, which runs from back to front: the first is at the
    // back, the last in front.
    auto order = [&] {
        QStringList names;
        for (int i = 0; i < detail->GetObjectCount(); ++i)
            names << detail->GetObjects(i)->Name();
        return names.join(QLatin1Char(' '));
    };
    a->BringToFront();
    EXPECT_EQ(order(), QStringLiteral("B C A"));
    a->SendToBack();
    EXPECT_EQ(order(), QStringLiteral("A B C"));
    // An index beyond the last object means the last place, so A goes from 0 to the end of the
    // three.
    detail->MoveObject(0, 7);
    EXPECT_EQ(order(), QStringLiteral("B C A"));
    EXPECT_EQ(b->GetIndex(), 0);
    EXPECT_EQ(b->GetNextSibling(), c);
    // The object in front has no next sibling, so a walk along the siblings ends with null.
    EXPECT_EQ(a->GetNextSibling(), nullptr);

    // Freeing a component takes it out of the band.
    c->Free();
    EXPECT_EQ(order(), QStringLiteral("B A"));
}

TEST_F(BandModel, IndexOfObjectAnswersTheOrderAfterEveryChange) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TtsBand* other = AddBand(TtsDetailBand::StaticClass(), "Detail2", 20000);
    std::vector<TtsBox*> boxes;
    for (const char* name : {"A", "B", "C", "D", "E"})
        boxes.push_back(AddBox(detail, name, 0, 0, 1000, 1000));
    // Stands on another band, so detail must answer -1 for it until it joins at the end.
    TtsBox* elsewhere = AddBox(other, "F", 0, 0, 1000, 1000);
    // Each object's index, asked in the band's order, backwards and from the middle out:
    // the answer remembered from the last question must never be taken for a moved one.
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        const int n = detail->GetObjectCount();
        std::vector<int> orders[3];
        for (int i = 0; i < n; ++i) {
            orders[0].push_back(i);
            orders[1].push_back(n - 1 - i);
            // Steps out from the middle, alternately up and down. With five objects the order is
            // 2, 3, 1, 4, 0; adding n before the remainder keeps the result from being negative.
            orders[2].push_back((n / 2 + (i % 2 ? i / 2 + 1 : -(i / 2)) + n) % n);
        }
        for (const std::vector<int>& order : orders)
            for (int i : order)
                EXPECT_EQ(detail->IndexOfObject(detail->GetObjects(i)), i);
        // The last check runs after this box has joined detail, where -1 would no longer be right;
        // the loop above then covers it like the others.
        if (elsewhere->Band() != detail) {
            EXPECT_EQ(detail->IndexOfObject(elsewhere), -1);
        }
    };
    check("adding");
    boxes[0]->BringToFront();
    check("bring to front");
    boxes[4]->SendToBack();
    check("send to back");
    detail->MoveObject(1, 3);
    check("move");
    // Asked just before the object is freed, so that the remembered answer belongs to the very
    // object that goes away.
    detail->IndexOfObject(boxes[2]);
    boxes[2]->Free();
    check("free");
    elsewhere->SetBand(detail);
    check("another band's object joining");
}

TEST_F(BandModel, ShiftingRelativeToRefusesCyclesAndMakesTheTargetStretch) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    auto* a = NewObject<TtsMemo>(form.get());
    a->SetName(QStringLiteral("A"));
    a->SetBand(detail);
    auto* b = NewObject<TtsMemo>(form.get());
    b->SetName(QStringLiteral("B"));
    b->SetBand(detail);
    // Both must start out static, or the checks below could not tell that the assignment changed
    // them.
    ASSERT_FALSE(a->Stretch());
    ASSERT_EQ(detail->PrintHeight(), phStatic);

    // Setting the link changes its target as well: a has to stretch for b to be shifted by it, and
    // the band in turn becomes dynamic.
    b->SetShiftRelativeTo(a);
    EXPECT_TRUE(a->Stretch());
    EXPECT_EQ(detail->PrintHeight(), phDynamic);
    // A component that others shift below keeps stretching.
    a->SetStretch(false);
    EXPECT_TRUE(a->Stretch());

    // No target is always allowed, since that ends a link. b is refused because it already shifts
    // with a.
    EXPECT_TRUE(ppCanShiftRelativeTo(a, nullptr));
    EXPECT_FALSE(ppCanShiftRelativeTo(a, b));
    // The two short cycles: through b, which already depends on a, and from a to itself.
    for (TtsMemo* target : {b, a}) {
        try {
            a->SetShiftRelativeTo(target);
            // Reached only when the setter did not throw. FAIL ends the test by returning, so the
            // handler below does not catch it.
            FAIL() << "a cycle was accepted";
        } catch (const EInvalidPropertyError& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Cyclic assignment of ShiftRelativeTo property."));
        }
    }
    // The refused assignments left nothing behind: a still has no target.
    EXPECT_EQ(a->ShiftRelativeTo(), nullptr);

    // Freeing the target leaves the shifter without one.
    a->Free();
    EXPECT_EQ(b->ShiftRelativeTo(), nullptr);
}

TEST_F(BandModel, FreeingABandFreesItsComponentsLastFirst) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    AddBox(detail, "A", 0, 0, 1000, 1000);
    AddMemo(detail, "B", 0, 1);
    detail->Free();
    // Asked by name in the form, because the pointers to the components can't be used once the
    // band has been freed.
    EXPECT_EQ(form->FindComponent(QStringLiteral("A")), nullptr);
    EXPECT_EQ(form->FindComponent(QStringLiteral("B")), nullptr);
    EXPECT_EQ(report->BandCount(), 0);
}

} // namespace

namespace {

TEST_F(BandModel, NamesForTheDesignerLeaveOutWhatWouldMakeACycle) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 20000);
    TtsMemo* a = AddMemo(detail, "A", 0, 1);
    TtsMemo* b = AddMemo(detail, "B", 0, 1);
    AddMemo(detail, "C", 0, 1);
    AddBox(detail, "Box1", 0, 0, 1000, 1000);
    b->SetShiftRelativeTo(a);

    // a itself and b, which already shifts with a, would close a cycle, so neither is offered.
    // Box1 is not offered here either, though the plain list of the band's components below has
    // it.
    TStringList names;
    ppGetShiftRelativeToNames(a, &names, false);
    EXPECT_EQ(names.Text(), QStringLiteral("C\r\n"));
    names.Clear();
    ppGetBandComponentNames(a, &names, false);
    // The second list leaves out only the component asked about and keeps the band's order. Each
    // name ends with a carriage return and line feed, the last one too.
    EXPECT_EQ(names.Text(), QStringLiteral("B\r\nC\r\nBox1\r\n"));
}

TEST_F(BandModel, RegisteringOnThePaletteWithoutItsRegistryIsAClearError) {
    // The hook is global to the program, so it is kept here and put back at the end for the tests
    // that run later. EXPECT_THROW, unlike ASSERT_THROW, goes on after a failure, so the hook is
    // restored in that case as well.
    TppRegisterComponentProc saved = ppRegisterComponentHook;
    ppRegisterComponentHook = nullptr;
    EXPECT_THROW(ppRegisterComponent(TtsBox::StaticClass(), QStringLiteral("Standard Components"),
                                     0, 0, QString(), 172),
                 EComponentError);
    ppRegisterComponentHook = saved;
}

} // namespace
