// Draw commands: streaming through the component stream, comparison, updates of page
// numbers and look-ahead values, images and rotated text.
#include "fixtures.h"

#include "platform/core/lists.h"
#include "platform/core/streams.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/graphic.h"
#include "platform/graphics/graphics.h"
#include "platform/streaming/componentstream.h"
#include "platform/streaming/textform.h"
#include "report/foundation/borders.h"
#include "report/foundation/eventids.h"
#include "report/foundation/rtti.h"
#include "report/model/draw/drawimage.h"
#include "report/model/draw/drawshape.h"
#include "report/model/draw/drawtext.h"
#include "report/model/draw/rotatedtext.h"
#include "report/model/pages/page.h"

#include <QImage>
#include <functional>
#include <gtest/gtest.h>

// A text component as the draw commands see it: it publishes its display format.
class TTestTextComponent : public TComponent {
    // Gives the draw commands a component to refer to, with a Click handler that remembers its
    // sender so that a test can see which command was clicked.
    RL_CLASS(TTestTextComponent, TComponent)
public:
    explicit TTestTextComponent(TComponent* owner) : TComponent(owner) {}
    QString DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& value) { displayFormat_ = value; }
    void Click(TObject* sender) { clicked = sender; }
    TObject* clicked = nullptr;

private:
    QString displayFormat_;
};
RL_DEFINE_CLASS(TTestTextComponent) {
    // Publishing the property lets a draw command find the format by name, without knowing this
    // class.
    b.Property("DisplayFormat", &TTestTextComponent::DisplayFormat,
               &TTestTextComponent::SetDisplayFormat);
}

namespace {

// Every published property of a and b holds the same value; sub-objects compared the same
// way, lists by their text.
void ExpectSamePublished(TObject* a, TObject* b, const QString& path = {}) {
    // A failed ASSERT leaves only this call, not the test that made it, so the caller goes on with
    // its remaining checks.
    ASSERT_NE(a, nullptr) << path.toStdString();
    ASSERT_NE(b, nullptr) << path.toStdString();
    ASSERT_EQ(a->ClassType(), b->ClassType()) << path.toStdString();
    // Lists are settled here by their whole text. The cast of b needs no check of its own because
    // both classes were just found equal.
    if (auto* la = dynamic_cast<TStrings*>(a)) {
        EXPECT_EQ(la->Text(), dynamic_cast<TStrings*>(b)->Text()) << path.toStdString();
        return;
    }
    for (const TPropInfo* p : a->ClassType()->Properties()) {
        const QString name = path + p->Name;
        SCOPED_TRACE(name.toStdString());
        switch (p->Kind()) {
        case tkClass:
            // A sub-object that a does not store, such as an invisible border, is skipped, since
            // it is not written and b cannot have received it. Passing the name on makes a failure
            // read like "Font.Size".
            if (p->IsStored(a) && GetObjectProp(a, p))
                ExpectSamePublished(GetObjectProp(a, p), GetObjectProp(b, p), name + ".");
            break;
        case tkFloat:
            EXPECT_EQ(GetFloatProp(a, p), GetFloatProp(b, p));
            break;
        case tkString:
        case tkLString:
        case tkWString:
        case tkUString:
            EXPECT_EQ(GetStrProp(a, p), GetStrProp(b, p));
            break;
        // Handlers and variants are not compared here; tests that care about OnClick check it
        // themselves.
        case tkMethod:
        case tkVariant:
            break;
        default:
            // What remains, such as integers, enumerations, sets and colours, is compared by
            // ordinal value.
            EXPECT_EQ(GetOrdProp(a, p), GetOrdProp(b, p));
        }
    }
}

// Writes the command to memory and reads it back as a new object, which the caller must free. The
// result is null if something other than a draw command comes back.
TppDrawCommand* RoundTrip(TppDrawCommand* command) {
    TMemoryStream stream;
    WriteComponentToStream(stream, command);
    // Writing leaves the position at the end, so without this step the reader would find no data.
    stream.SetPosition(0);
    return dynamic_cast<TppDrawCommand*>(ReadComponentFromStream(stream));
}

// Gives the command in text form, so that a test can look for a property that was written or left
// out. The command is first written as binary and then converted, so it takes the same writing
// path as RoundTrip.
QString AsText(TppDrawCommand* command) {
    TMemoryStream binary;
    WriteComponentToStream(binary, command);
    binary.SetPosition(0);
    TMemoryStream text;
    ObjectBinaryToText(binary, text);
    return QString::fromUtf8(text.Bytes());
}

// Sets what the kinds of command have in common: bounds, the clickable flag and a border with two
// sides and a weight of its own.
void FillBase(TppDrawCommand* c) {
    c->SetBounds(1000, 2000, 30000, 4000);
    c->SetClickable(true);
    c->Border()->SetBorderPositions({bpLeft, bpBottom});
    c->Border()->SetWeight(1.5f);
}

// Every published text field away from its default.
void FillText(TppDrawText* t) {
    FillBase(t);
    t->SetText(QStringLiteral("Sales Trust Account Receipt Number"));
    t->Font()->SetName(QStringLiteral("Arial"));
    t->Font()->SetSize(12);
    t->Font()->SetStyle({fsBold});
    t->SetColor(clYellow);
    t->SetTransparent(true);
    t->SetTextAlignment(taFullJustified);
    t->SetForceJustifyLastLine(true);
    t->SetWordWrap(true);
    t->WrappedText()->AddStrings(QStringList{"Sales Trust", "Account"});
    t->TabStopPositions()->AddStrings(QStringList{"1000", "2500"});
    t->SetIsMemo(true);
    t->SetLeading(250);
    t->SetAutoSize(true);
    // The angle and both origin values are set together, so the rotated origin has something to
    // carry through the stream.
    t->SetAngle(90);
    t->SetRotatedOriginLeft(120);
    t->SetRotatedOriginTop(4000);
    t->SetBandSave(true);
    t->SetBandSaveNo(2);
    t->SetComponentSave(true);
    t->SetComponentSaveNo(15);
    t->SetSaveLength(30);
}

TEST(DrawCommands, EveryKindStreamsBackFieldByField) {
    struct Case {
        const char* what;
        // Optional: a case that leaves it out gets an empty function, which the loop tests before
        // calling.
        std::function<TppDrawCommand*()> make;
        // What the published properties do not show.
        std::function<void(TppDrawCommand*)> check;
    };
    const Case cases[] = {
        {"text",
         [] {
             auto* t = NewObject<TppDrawText>(nullptr);
             FillText(t);
             return t;
         },
         [](TppDrawCommand* c) {
             auto* t = dynamic_cast<TppDrawText*>(c);
             EXPECT_EQ(t->RotatedOriginLeft(), 120);
             EXPECT_EQ(t->RotatedOriginTop(), 4000);
             // The text was given taFullJustified, which has no match among the legacy alignments
             // and reads there as taLeftJustify.
             EXPECT_EQ(t->Alignment(), taLeftJustify);
             EXPECT_EQ(t->Border()->Weight(), 1.5f);
         }},
        {"system variable",
         [] {
             auto* v = NewObject<TppDrawVar>(nullptr);
             v->SetVarType(vtPageSetDesc);
             v->SetText(QStringLiteral("Page 1 of 2"));
             return v;
         }},
        {"calculation",
         [] {
             auto* c = NewObject<TppDrawCalc>(nullptr);
             c->SetCalcType(ctPageCount);
             return c;
         }},
        {"shape",
         [] {
             auto* s = NewObject<TppDrawShape>(nullptr);
             FillBase(s);
             s->SetShapeType(stRoundRect);
             s->SetXCornerRound(300);
             s->SetYCornerRound(400);
             s->Brush()->SetColor(clRed);
             s->Pen()->SetWidth(3);
             s->Pen()->SetStyle(psDash);
             return s;
         }},
        {"line",
         [] {
             auto* l = NewObject<TppDrawLine>(nullptr);
             l->SetBounds(0, 130000, 197000, 265);
             l->SetLinePosition(lpBottom);
             l->SetLineStyle(lsDouble);
             l->SetWeight(0.75f);
             l->Pen()->SetColor(clBlue);
             return l;
         }},
        {"image",
         [] {
             auto* i = NewObject<TppDrawImage>(nullptr);
             i->SetCenter(true);
             i->SetStretch(true);
             i->SetMaintainAspectRatio(true);
             i->SetImageName(QStringLiteral("logo"));
             TBitmap* bmp = i->Picture()->Bitmap();
             // The bitmap needs a size before a pixel can be set. One red pixel at 1, 1 then shows
             // that the picture's content came back and not just its dimensions.
             bmp->SetSize(4, 3);
             bmp->Canvas()->SetPixel(1, 1, clRed);
             return i;
         },
         [](TppDrawCommand* c) {
             TBitmap* bmp = dynamic_cast<TppDrawImage*>(c)->GetBitmap();
             ASSERT_NE(bmp, nullptr);
             EXPECT_EQ(bmp->Width(), 4);
             EXPECT_EQ(bmp->Canvas()->Pixel(1, 1), clRed);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TppDrawCommand> original(c.make());
        TOwned<TppDrawCommand> back(RoundTrip(original.get()));
        ASSERT_TRUE(back);
        // The published values and IsEqual are both checked because IsEqual leaves some fields
        // out, such as a text's angle and font colour, and would miss their loss.
        ExpectSamePublished(original.get(), back.get());
        EXPECT_TRUE(original->IsEqual(back.get()));
        if (c.check) c.check(back.get());
    }
}

TEST(DrawCommands, StreamExtrasAndStoredConditions) {
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    // A fresh command shows the defaults: values that need no storing must be absent from the text
    // altogether.
    QString plain = AsText(text.get());
    EXPECT_FALSE(plain.contains("Border")) << "an invisible border is not written";
    EXPECT_FALSE(plain.contains("Clickable"));
    EXPECT_FALSE(plain.contains("RotatedOrigin"));

    text->SetClickable(true);
    // Giving the border one side is enough to make it visible, and so to have it written.
    text->Border()->SetBorderPositions({bpTop});
    text->SetAngle(90);
    text->SetRotatedOriginLeft(120);
    text->SetRotatedOriginTop(4000);
    QString rotated = AsText(text.get());
    EXPECT_TRUE(rotated.contains("Clickable = True"));
    EXPECT_TRUE(rotated.contains("Border.Visible = True"));
    EXPECT_TRUE(rotated.contains("RotatedOriginLeft = 120"));
    TOwned<TppDrawCommand> back(RoundTrip(text.get()));
    auto* t = dynamic_cast<TppDrawText*>(back.get());
    EXPECT_EQ(t->RotatedOriginLeft(), 120);
    EXPECT_EQ(t->RotatedOriginTop(), 4000);

    TOwned<TppDrawImage> image(NewObject<TppDrawImage>(nullptr));
    image->Picture()->Bitmap()->SetSize(2, 2);
    // The picture is written by default once it holds a bitmap. Switching PictureStored off must
    // remove every trace of it, not just the data.
    EXPECT_TRUE(AsText(image.get()).contains("Picture.Data"));
    image->SetPictureStored(false);
    EXPECT_FALSE(AsText(image.get()).contains("Picture"));
}

TEST(DrawCommands, AnOldStreamsAlignmentSetsTheTextAlignment) {
    struct Case {
        const char* ident;
        TppTextAlignment want;
    };
    const Case cases[] = {
        {"taCenter", taCentered},
        {"taRightJustify", taRightJustified},
        {"taLeftJustify", taLeftJustified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        // Builds a small text form around the old property, for example "Alignment = taCenter",
        // which must come out as a TextAlignment of taCentered.
        QByteArray form = "object ppDrawText1: TppDrawText\n  Alignment = " + QByteArray(c.ident) +
                          "\n  Text = 'x'\nend\n";
        TBytesStream stream(form);
        TOwned<TComponent> read(ReadComponentFromStream(stream, nullptr, sfText));
        auto* t = dynamic_cast<TppDrawText*>(read.get());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->TextAlignment(), c.want);
        // The space before the word matters: without it the search would also match "TextAlignment
        // =", which may well be written.
        EXPECT_FALSE(AsText(t).contains(" Alignment =")) << "read, never written";
    }
    // A name that is no alignment is damage, as in a published enumeration.
    TBytesStream stream(QByteArray("object ppDrawText1: TppDrawText\n  Alignment = taNowhere\n"
                                   "  Text = 'x'\nend\n"));
    // The owner around the result frees the component if the read succeeds against expectation.
    EXPECT_THROW(TOwned<TComponent>(ReadComponentFromStream(stream, nullptr, sfText)), EReadError);
}

TEST(DrawCommands, TheLegacyAlignmentFollowsTheTextAlignment) {
    TOwned<TppDrawText> t(NewObject<TppDrawText>(nullptr));
    const std::pair<TppTextAlignment, TAlignment> cases[] = {
        {taRightJustified, taRightJustify},
        {taCentered, taCenter},
        {taFullJustified, taLeftJustify},
        {taLeftJustified, taLeftJustify},
    };
    // Full justification has no legacy counterpart and falls back to taLeftJustify, so two text
    // alignments share one legacy value and the mapping cannot be reversed for every case.
    for (auto [alignment, legacy] : cases) {
        t->SetTextAlignment(alignment);
        EXPECT_EQ(t->Alignment(), legacy);
    }
    // Setting the legacy value works in the other direction and changes the text alignment.
    t->SetAlignment(taCenter);
    EXPECT_EQ(t->TextAlignment(), taCentered);
}

TEST(DrawCommands, SaveOrderKeyIsBandThenColumn) {
    TOwned<TppDrawText> t(NewObject<TppDrawText>(nullptr));
    t->SetBandSaveNo(2);
    t->SetComponentSaveNo(15);
    // Each number is padded on the left to eight characters, 2 with seven spaces and 15 with six.
    // This makes keys sort as text in the order of their numbers: unpadded, "15" would come before
    // "2".
    EXPECT_EQ(t->GetSaveOrderKey(), "       2      15");
}

// Provides a page that is number 3 of 10, the numbers from which the expected texts of these tests
// are built.
class PageNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_ = NewObject<TppPage>(nullptr);
        page_->SetPageNo(3);
        page_->SetPageCount(10);
        page_->SetAbsolutePageNo(3);
    }
    // The page is created without an owner, so the fixture has to free it.
    void TearDown() override { page_->Free(); }
    template <class T> T* Add() {
        auto* c = NewObject<T>(page_);
        // Being owned by the page does not put a command on it; joining is a separate step, after
        // which the command can read the page's numbers.
        c->SetPage(page_);
        return c;
    }
    TppPage* page_ = nullptr;
};

TEST_F(PageNumberTest, SystemVariablesShowThePagesNumbers) {
    struct Case {
        TppVarType type;
        bool updateable;
        const char* want;
    };
    const Case cases[] = {
        {vtPageNo, true, "3"},
        {vtPageCount, true, "10"},
        {vtPageSet, true, "3 of 10"},
        {vtPageSetDesc, true, "Page 3 of 10"},
        {vtPageNoDesc, true, "Page 3"},
        {vtDate, false, "unchanged"},
        {vtDocumentName, false, "unchanged"},
    };
    // For these variables IsUpdateable and the result of Update agree. A type that does not depend
    // on the page numbers keeps its text, and Update returns false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        auto* v = Add<TppDrawVar>();
        v->SetVarType(c.type);
        v->SetText(QStringLiteral("unchanged"));
        EXPECT_EQ(v->IsUpdateable(), c.updateable);
        EXPECT_EQ(v->Update(), c.updateable);
        EXPECT_EQ(v->Text(), c.want);
    }
}

TEST_F(PageNumberTest, APageNumberTakesItsComponentsDisplayFormat) {
    TOwned<TTestTextComponent> component(NewObject<TTestTextComponent>(nullptr));
    component->SetDisplayFormat(QStringLiteral("000"));
    // Add would join the page before the type is set, so this command is built step by step.
    auto* v = NewObject<TppDrawVar>(page_);
    v->SetVarType(vtPageCount); // before it joins: the page lists it as updateable
    v->SetPage(page_);
    v->SetTextComponent(component.get());
    EXPECT_TRUE(v->Update());
    // The format "000" turns the page count 10 into "010", and after the change below 12 into
    // "012".
    EXPECT_EQ(v->Text(), "010");
    page_->SetPageCount(12);
    // This time the update goes through the page, which must find the command among its updateable
    // ones.
    page_->UpdateDrawCommands(nullptr);
    EXPECT_EQ(v->Text(), "012");
    // The command outlives the component here, so it must clear its pointer when the component is
    // destroyed.
    component.reset();
    EXPECT_EQ(v->TextComponent(), nullptr) << "forgotten when the component goes";
}

TEST_F(PageNumberTest, OldCalculationsUpdateOnlyTheirPageKinds) {
    struct Case {
        TppCalcType type;
        bool changed;
        const char* want;
    };
    const Case cases[] = {
        {ctPageCount, true, "10"},
        {ctPageSet, true, "3 of 10"},
        {ctPageSetDesc, true, "Page 3 of 10"},
        {ctPageNo, false, "unchanged"},
        {ctDate, false, "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        auto* calc = Add<TppDrawCalc>();
        calc->SetCalcType(c.type);
        calc->SetText(QStringLiteral("unchanged"));
        // Unlike the system variables, a calculation reports itself updateable whatever its type.
        // Only the result of Update tells whether the text was changed, and ctPageNo is not among
        // the types that change.
        EXPECT_TRUE(calc->IsUpdateable());
        EXPECT_EQ(calc->Update(), c.changed);
        EXPECT_EQ(calc->Text(), c.want);
    }
}

TEST(DrawCommands, ComparingCommands) {
    // The text is made from the left position, so two variables with different positions differ in
    // their text as well.
    auto var = [](TppVarType type, int left) {
        auto* v = NewObject<TppDrawVar>(nullptr);
        v->SetVarType(type);
        v->SetLeft(left);
        v->SetText(QString::number(left));
        return TOwned<TppDrawVar>(v);
    };
    // A date and a time compare equal even though type, position and text all differ. Two page
    // numbers must agree in more than their type, and a date does not equal a page number even at
    // the same place.
    EXPECT_TRUE(var(vtDate, 0)->IsEqual(var(vtTime, 5000).get()));
    EXPECT_FALSE(var(vtPageNo, 0)->IsEqual(var(vtPageNo, 5000).get()));
    EXPECT_TRUE(var(vtPageNo, 10)->IsEqual(var(vtPageNo, 10).get()));
    EXPECT_FALSE(var(vtDate, 0)->IsEqual(var(vtPageNo, 0).get()));

    TOwned<TppDrawText> a(NewObject<TppDrawText>(nullptr));
    TOwned<TppDrawText> b(NewObject<TppDrawText>(nullptr));
    b->Font()->SetColor(clRed);
    b->SetAngle(45);
    EXPECT_TRUE(a->IsEqual(b.get())) << "font colour and angle are not compared";
    // The colour and angle still differ from before, so it is the added line of wrapped text that
    // makes the two unequal.
    b->WrappedText()->Add(QStringLiteral("x"));
    EXPECT_FALSE(a->IsEqual(b.get()));

    TOwned<TppDrawLine> l1(NewObject<TppDrawLine>(nullptr));
    TOwned<TppDrawLine> l2(NewObject<TppDrawLine>(nullptr));
    l2->SetWeight(3);
    EXPECT_TRUE(l1->IsEqual(l2.get())) << "weight is not compared";
    // The pen's width counts in the comparison although the line's own weight does not.
    l2->Pen()->SetWidth(2);
    EXPECT_FALSE(l1->IsEqual(l2.get()));
}

// Sends look-ahead values as the look-ahead list does.
class TLookAheadSender : public TppCommunicator {
public:
    TLookAheadSender() : TppCommunicator(nullptr) {}
    void Send(const QString& key, int count, const QString& text) {
        // The parameter list is given addresses and not values, so these copies must stay alive
        // until the event has been sent. They also give the parameters variables that are not
        // const.
        QString k = key;
        std::int32_t n = count;
        QString t = text;
        TraParamList params;
        params.AppendParam(QStringLiteral("aLookAheadKey"), daString);
        params.AppendParam(QStringLiteral("aTraversalCount"), daInteger);
        params.AppendParam(QStringLiteral("aText"), daString);
        // The indexes follow the order in which the parameters were appended: key, count, text.
        params.SetParamValueAddress(0, &k);
        params.SetParamValueAddress(1, &n);
        params.SetParamValueAddress(2, &t);
        SendEventToSubscribers(this, ppevLookAheadValue, &params);
    }
};

TEST(DrawCommands, ALookAheadValueTakesTheHighestCountUntilAnotherKeyComes) {
    TOwned<TLookAheadSender> sender(NewObject<TLookAheadSender>());
    TOwned<TppDrawVariable> v(NewObject<TppDrawVariable>(nullptr));
    // Look-ahead must be switched on before the listener is used below, because Listener is null
    // while it is off.
    v->SetLookAhead(true);
    v->SetLookAheadKey(QStringLiteral("Group1"));
    sender->AddEventSubscriber(v->Listener());
    EXPECT_TRUE(v->IsUpdateable());

    sender->Send(QStringLiteral("Group1"), 1, QStringLiteral("$10.00"));
    sender->Send(QStringLiteral("Group1"), 3, QStringLiteral("$30.00"));
    // Count 2 arrives after count 3 and is ignored, so the text stays at $30.00: the highest count
    // wins, not the latest value.
    sender->Send(QStringLiteral("Group1"), 2, QStringLiteral("$20.00"));
    EXPECT_EQ(v->Text(), "$30.00");
    EXPECT_TRUE(v->Update());

    // A copy listens to the same senders.
    TOwned<TppDrawVariable> copy(NewObject<TppDrawVariable>(nullptr));
    // Assign has to bring along the key and the subscription, since the test does not subscribe
    // the copy itself.
    copy->Assign(v.get());
    EXPECT_EQ(copy->LookAheadKey(), "Group1");
    // The original is still listening too, so this value reaches both commands and is the $40.00
    // expected of v below.
    sender->Send(QStringLiteral("Group1"), 4, QStringLiteral("$40.00"));
    EXPECT_EQ(copy->Text(), "$40.00");

    // A value for another key ends the collecting for Group1. The later $99.00 is ignored although
    // its key matches and its count 9 is above 4, and Update then returns false.
    sender->Send(QStringLiteral("Group2"), 9, QStringLiteral("$90.00"));
    sender->Send(QStringLiteral("Group1"), 9, QStringLiteral("$99.00"));
    EXPECT_EQ(v->Text(), "$40.00");
    EXPECT_FALSE(v->Update());
    v->SetLookAhead(false);
    EXPECT_FALSE(v->IsUpdateable());
    // Switching look-ahead off gives up the listener as well as the updateable state.
    EXPECT_EQ(v->Listener(), nullptr);
}

TEST(DrawCommands, BitmapsOfImages) {
    TOwned<TppDrawImage> image(NewObject<TppDrawImage>(nullptr));
    EXPECT_EQ(image->GetBitmap(), nullptr);
    // Asking the picture for its bitmap creates one, which is why GetBitmap is checked for null
    // before this call.
    TBitmap* own = image->Picture()->Bitmap();
    own->SetSize(3, 3);
    EXPECT_EQ(image->GetBitmap(), own);

    TOwned<TPicture> metafile(new TPicture);
    // The call is made for its effect: asking for the metafile makes the picture hold one, and an
    // image with such a picture has no bitmap to offer.
    metafile->Metafile();
    image->SetPicture(metafile.get());
    EXPECT_EQ(image->GetBitmap(), nullptr);
}

TEST(DrawCommands, GivenBordersEndAsACopiedBorderWould) {
    // Each border in turn, as pages give them to one command.
    const std::vector<std::vector<TppBorderPositions>> sequences = {
        {{}, {}},
        {{bpLeft}, {bpLeft}},
        {{bpLeft}, {bpLeft}, {bpLeft}},
        {{bpLeft}, {}, {}},
        {{}, {bpTop, bpBottom}, {bpTop, bpBottom}},
    };
    // Each sequence is applied twice, to a command through SetBorder and to a plain border through
    // Assign. The two must end alike, including the previous positions, which depend on the order
    // of the steps and not just on the last border.
    for (const auto& sequence : sequences) {
        TOwned<TppDrawText> command(NewObject<TppDrawText>(nullptr));
        TppBorder copied(nullptr);
        for (const TppBorderPositions& positions : sequence) {
            // The given border lasts for one step only, so the command has to take over its values
            // and must not keep a pointer to it.
            TppBorder given(nullptr);
            given.SetBorderPositions(positions);
            command->SetBorder(&given);
            copied.Assign(&given);
        }
        const TppBorder& b = *command->Border();
        EXPECT_EQ(b.BorderPositions(), copied.BorderPositions());
        EXPECT_EQ(b.PreviousBorderPositions(), copied.PreviousBorderPositions());
        EXPECT_EQ(b.Visible(), copied.Visible());
        EXPECT_EQ(b.Weight(), copied.Weight());
    }
}

TEST(DrawCommands, ClicksReachTheComponentUntilItGoes) {
    TOwned<TTestTextComponent> component(NewObject<TTestTextComponent>(nullptr));
    TOwned<TppDrawText> t(NewObject<TppDrawText>(nullptr));
    t->SetOnClick(TNotifyEvent(component.get(), &TTestTextComponent::Click));
    // Any component can serve as the band here, so one object stands behind both references and
    // its end must clear both.
    t->SetBand(component.get());
    t->DoOnClick();
    EXPECT_EQ(component->clicked, t.get());

    TOwned<TppDrawText> copy(NewObject<TppDrawText>(nullptr));
    copy->Assign(t.get());
    EXPECT_EQ(copy->Band(), component.get());
    // The handler is a pointer into the component, so the command must drop it along with the
    // band. The copy has to do the same for the references it took over in Assign.
    component.reset();
    EXPECT_FALSE(t->OnClick().Assigned());
    EXPECT_EQ(t->Band(), nullptr);
    EXPECT_EQ(copy->Band(), nullptr);
    // With the component gone this click must reach nobody; the test only needs the call to
    // return.
    copy->DoOnClick();
}

TEST(DrawCommands, ByNamePageClickableAndRedrawPage) {
    TOwned<TppPage> page(NewObject<TppPage>(nullptr));
    TOwned<TppDrawShape> shape(NewObject<TppDrawShape>(nullptr));
    const TraRTTI* rtti = TraRTTIClassRegistry::GetRTTIClass(shape->ClassType());
    ASSERT_NE(rtti, nullptr);
    // Setting Page by name must act like SetPage and add the shape to the page's list, as the next
    // check shows. The cast gives the value the exact type TObject*, which is also the type read
    // back below.
    EXPECT_TRUE(
        rtti->SetPropValue(shape.get(), QStringLiteral("Page"), static_cast<TObject*>(page.get())));
    EXPECT_EQ(page->GetDrawCommand(0), shape.get());
    // Clickable cannot be set by name on a shape, and the false result says so; RedrawPage can.
    EXPECT_FALSE(rtti->SetPropValue(shape.get(), QStringLiteral("Clickable"), true));
    EXPECT_TRUE(rtti->SetPropValue(shape.get(), QStringLiteral("RedrawPage"), true));
    EXPECT_TRUE(shape->RedrawPage());
    TraValue v;
    ASSERT_TRUE(rtti->GetPropValue(shape.get(), QStringLiteral("Page"), v));
    EXPECT_EQ(std::get<TObject*>(v), page.get());
    page->RemoveDrawCommand(shape.get());
    TOwned<TppDrawText> text(NewObject<TppDrawText>(nullptr));
    EXPECT_EQ(TraRTTIClassRegistry::GetRTTIClass(text->ClassType())->ClassName(),
              "TraTppDrawTextRTTI");
}

TEST(RotatedText, DrawsUpwardsAndRestoresTheCanvas) {
    TBitmap bitmap;
    bitmap.SetSize(200, 200);
    TCanvas* canvas = bitmap.Canvas();
    // A white background is needed for the pixel search below, which takes dark pixels for text.
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect{0, 0, 200, 200});
    // The brush style and a font unlike the one being drawn are set first, so that a canvas left
    // changed by the drawing would show.
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Font()->SetName(QStringLiteral("Courier New"));
    canvas->Font()->SetSize(8);
    TFont font;
    font.SetName(QStringLiteral("Arial"));
    font.SetSize(20);
    font.SetStyle({fsBold});

    ppTextOutRotated(canvas, &font, 100, 180, 90, QStringLiteral("MMMMMM"));
    EXPECT_EQ(canvas->Brush()->Style(), bsSolid);
    EXPECT_EQ(canvas->Font()->Name(), "Courier New");
    EXPECT_EQ(canvas->Font()->Size(), 8);

    const QImage& image = bitmap.Image();
    // The box starts inside out, with left at 200 and right at -1. If no dark pixel is found it
    // stays that way, and the check that right is not less than left stops the test.
    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                // Each dark pixel widens the box where needed. Smoothed edges lighter than mid
                // grey are left out of it.
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    // Six wide letters on one line are much longer than they are high, so after a quarter turn the
    // box must be more than twice as tall as it is wide.
    EXPECT_GT(bottom - top, 2 * (right - left)) << "a 90 degree line of text runs upwards";
    // The text starts at 100, 180 and runs up from there, with its ink to the right of the start.
    // One pixel below is tolerated.
    EXPECT_LE(bottom, 181);
    EXPECT_GE(left, 100);
    // 25400 thousandths of a millimetre are 25.4 mm, which is one inch.
    EXPECT_NEAR(ppMMThousandthsToInches(25400), 1.0f, 1e-4);
}

} // namespace

// Records which components it was told are going.
class TSpareWatcher : public TComponent {
    RL_CLASS(TSpareWatcher, TComponent)
public:
    explicit TSpareWatcher(TComponent* owner) : TComponent(owner) {}
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        // Notification also reports components being inserted, so the operation has to be checked.
        // The pointers kept here may belong to freed objects and are good for comparing, not for
        // use.
        if (operation == opRemove) gone.push_back(component);
    }
    std::vector<TComponent*> gone;
};
RL_DEFINE_CLASS(TSpareWatcher) {}

namespace {

// The engine's page keeps the commands it takes off as spares and fills them again.
class SpareCommandsTest : public ::testing::Test {
protected:
    // Every field a component, a device or a handler may set.
    static void FillAll(TppDrawText* t, TTestTextComponent* component, TComponent* band) {
        FillText(t);
        t->Font()->SetEscapement(900);
        // FillText leaves full justification, which reads as taLeftJustify in the legacy
        // alignment. Centring moves that value as well, so a reset has something to undo.
        t->SetTextAlignment(taCentered);
        t->SetDataType(dtDouble);
        t->SetBand(band);
        // The handler, the text component and the band all refer to other objects, so these are
        // the links that must be undone when the command becomes a spare.
        t->SetOnClick(TNotifyEvent(component, &TTestTextComponent::Click));
        t->SetTextComponent(component);
        t->SetPrintableRect(TRect{1, 2, 3, 4});
        t->SetDrawRect(TRect{5, 6, 7, 8});
        t->SetExpansionKey(QStringLiteral("key"));
        t->SetRedrawPage(true);
        t->SetScreenFontHeight(14);
        t->SetLineHeight(5000);
        t->SetLayoutWidth(90000);
        t->SetTag(7);
    }

    // As a member, the page is destroyed after the local objects of the test, so components and
    // watchers declared in a test go first.
    TOwned<TppPage> page{NewObject<TppPage>(nullptr)};
};

TEST_F(SpareCommandsTest, ASpareTextIsAsNewAndStillThePages) {
    TOwned<TTestTextComponent> component(NewObject<TTestTextComponent>(nullptr));
    TOwned<TSpareWatcher> band(NewObject<TSpareWatcher>(nullptr));
    auto* used = NewObject<TppDrawText>(nullptr);
    FillAll(used, component.get(), band.get());
    used->SetPage(page.get());
    // Recycling must empty the page's command, child and clickable lists, even though the command
    // itself lives on as a spare.
    page->RecycleDrawCommands();
    EXPECT_EQ(page->GetDrawCommandCount(), 0);
    EXPECT_EQ(page->GetChildCount(), 0);
    EXPECT_EQ(page->GetClickableCount(), 0);

    // Spares are handed out by class. Asking for a variable finds nothing and leaves the text
    // spare for the next request.
    EXPECT_EQ(page->TakeSpareDrawCommand(TppDrawVar::StaticClass()), nullptr);
    auto* spare =
        dynamic_cast<TppDrawText*>(page->TakeSpareDrawCommand(TppDrawText::StaticClass()));
    ASSERT_EQ(spare, used);
    EXPECT_EQ(page->TakeSpareDrawCommand(TppDrawText::StaticClass()), nullptr) << "taken once";
    // The command was created without an owner, yet as a spare it belongs to the page while not
    // being on it: Owner is set and Page is null.
    EXPECT_EQ(spare->Owner(), page.get());
    EXPECT_EQ(spare->Page(), nullptr);

    // A newly made text serves as the measure for the spare. The checks after the first three
    // cover fields that the published properties, the stream and IsEqual may not show.
    TOwned<TppDrawText> fresh(NewObject<TppDrawText>(nullptr));
    ExpectSamePublished(spare, fresh.get());
    EXPECT_EQ(AsText(spare), AsText(fresh.get()));
    EXPECT_TRUE(spare->IsEqual(fresh.get()));
    EXPECT_EQ(spare->Band(), nullptr);
    EXPECT_FALSE(spare->OnClick().Assigned());
    EXPECT_EQ(spare->TextComponent(), nullptr);
    EXPECT_EQ(spare->PrintableRect(), TRect{});
    EXPECT_EQ(spare->GetDrawRect(), TRect{});
    EXPECT_TRUE(spare->ExpansionKey().isEmpty());
    EXPECT_FALSE(spare->RedrawPage());
    EXPECT_EQ(spare->Tag(), 0);
    EXPECT_EQ(spare->Alignment(), fresh->Alignment());
    EXPECT_EQ(spare->Font()->Escapement(), 0);
    EXPECT_EQ(spare->Font()->Height(), fresh->Font()->Height());
    EXPECT_TRUE(spare->Border()->PreviousBorderPositions().Empty());
    EXPECT_EQ(spare->ScreenFontHeight(), 0);
    EXPECT_EQ(spare->LineHeight(), 0);
    EXPECT_EQ(spare->LayoutWidth(), 0);

    // Joining a page without its old references, it lets go of them.
    spare->SetTextComponent(component.get());
    spare->SetPage(page.get());
    // The link made before joining must still work: the text hears that its new component goes.
    component.reset();
    EXPECT_EQ(spare->TextComponent(), nullptr);
    // Freeing the command would tell the band if the two were still linked, so an empty list in
    // the watcher shows that the old link was undone.
    page->FreeDrawCommands();
    EXPECT_TRUE(band->gone.empty()) << "the band was no longer linked";
}

TEST_F(SpareCommandsTest, AReferenceFreedWhileTheCommandIsSpareIsForgotten) {
    TOwned<TTestTextComponent> component(NewObject<TTestTextComponent>(nullptr));
    auto* band = NewObject<TTestTextComponent>(nullptr);
    auto* used = NewObject<TppDrawText>(nullptr);
    FillAll(used, component.get(), band);
    used->SetPage(page.get());
    page->RecycleDrawCommands();
    // The command is a spare at this moment and must cope with the band going away, without being
    // lost as a spare.
    band->Free();
    auto* spare =
        dynamic_cast<TppDrawText*>(page->TakeSpareDrawCommand(TppDrawText::StaticClass()));
    ASSERT_EQ(spare, used);
    // The same component again keeps its link; joining the page drops none it uses.
    spare->SetTextComponent(component.get());
    spare->SetOnClick(TNotifyEvent(component.get(), &TTestTextComponent::Click));
    spare->SetPage(page.get());
    // The click shows that joining the page kept the handler, which refers to the same component
    // as before recycling.
    spare->DoOnClick();
    EXPECT_EQ(component->clicked, spare);
    component.reset();
    EXPECT_EQ(spare->TextComponent(), nullptr);
    EXPECT_FALSE(spare->OnClick().Assigned());
}

TEST_F(SpareCommandsTest, CommandsThatCannotBeMadeNewAreFreed) {
    struct Case {
        const char* what;
        std::function<TppDrawCommand*(TComponent* watcher)> make;
    };
    const Case cases[] = {
        {"a text someone watches",
         [](TComponent* watcher) {
             auto* t = NewObject<TppDrawText>(nullptr);
             // Registering the watcher makes the end of the command visible to the test. For a
             // plain text it is also the reason it cannot be reused, since someone outside still
             // holds on to it.
             t->FreeNotification(watcher);
             return t;
         }},
        {"a named text",
         [](TComponent* watcher) {
             auto* t = NewObject<TppDrawText>(nullptr);
             // Here the name is a further thing that a new command would not have.
             t->SetName(QStringLiteral("Kept"));
             t->FreeNotification(watcher);
             return t;
         }},
        {"a system variable",
         [](TComponent* watcher) {
             auto* v = NewObject<TppDrawVar>(nullptr);
             v->FreeNotification(watcher);
             return v;
         }},
        {"a shape",
         [](TComponent* watcher) {
             auto* s = NewObject<TppDrawShape>(nullptr);
             s->FreeNotification(watcher);
             return s;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOwned<TSpareWatcher> watcher(NewObject<TSpareWatcher>(nullptr));
        TppDrawCommand* command = c.make(watcher.get());
        // The class is read now because the command no longer exists after recycling.
        const TClass cls = command->ClassType();
        command->SetPage(page.get());
        page->RecycleDrawCommands();
        // The command is already freed, so its pointer is compared and not followed.
        EXPECT_EQ(watcher->gone, std::vector<TComponent*>{command}) << "freed";
        EXPECT_EQ(page->TakeSpareDrawCommand(cls), nullptr);
        // A kept spare would still be owned by the page, so a count of zero confirms that nothing
        // was held back.
        EXPECT_EQ(page->ComponentCount(), 0);
    }
}

} // namespace
