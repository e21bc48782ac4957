// Labels, memos, shapes and lines in the component stream: the receipt layout's header band
// read and written back unchanged, every setting of each kind streamed and read back, and
// the values older layouts wrote.

#include "component_fixtures.h"

#include "platform/core/lists.h"
#include "platform/graphics/graphics.h"
#include "report/components/shapes/line.h"
#include "report/components/shapes/shape.h"
#include "report/components/text/dbmemo.h"
#include "report/components/text/label.h"
#include "report/foundation/borders.h"
#include "resources/forms/storedforms.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class Streaming : public ComponentTest {
protected:
    // The form's report read back from the form's text.
    TppCustomReport* ReadBack(TOwned<TPipelineForm>& copy) {
        // The returned report belongs to the form now held by copy, so the caller has to keep copy
        // alive while using it or anything found in it. The result is null if the report is absent
        // or of another class.
        copy = ReadForm(ToText(form.get()));
        return dynamic_cast<TppCustomReport*>(copy->FindComponent(report->Name()));
    }
    // Looks the name up on the form itself, which also finds components nested in bands. A missing
    // name and a component of another class both give null, so callers assert before they use the
    // result.
    template <class T> static T* Find(TComponent* root, const char* name) {
        return dynamic_cast<T*>(root->FindComponent(QString::fromLatin1(name)));
    }
};

// The lines of the object block of name in a text-form stream, its own "object" and "end"
// lines included.
QStringList Block(const QByteArray& text, const QString& name) {
    const QStringList lines = QString::fromLatin1(text).split(QRegularExpression("\r?\n"));
    QStringList block;
    // Depth is -1 until the wanted object is found, and from then on counts the objects still
    // open. For a band with one label it goes 0, 1 at the band's own line, 2 at the label, 1 at
    // the label's end and 0 at the band's end, where the loop stops.
    int depth = -1;
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        // The colon makes the name match as a whole: looking for ppLabel19 does not stop at
        // ppLabel192. Depth becomes 0 here because the same line is counted as an opening object
        // further down.
        if (depth < 0 && trimmed.startsWith("object " + name + ":")) depth = 0;
        if (depth < 0) continue;
        // The line is kept with its indentation, not trimmed, so comparing two blocks also
        // compares how deeply they are nested.
        block << line;
        if (trimmed.startsWith("object ")) ++depth;
        if (trimmed == "end" && --depth == 0) break;
    }
    // Empty if the name was not found. If the text stops before the closing end, the lines
    // collected so far are returned.
    return block;
}

TEST_F(Streaming, TheReceiptsHeaderBandReadsIntoTheseClassesAndWritesBackUnchanged) {
    // The band's kind comes later: the layout band of its type stands in for it.
    QStringList band = Block(StoredFormText(QStringLiteral("TFORM1")), "ppHeaderBand14");
    // Must stop the test here: band[0] below would be out of range if the block had not been
    // found.
    ASSERT_GT(band.size(), 800);
    band[0].replace("TppHeaderBand", "TtsHeaderBand");
    // The band brings its own end line, so only the report and the form are closed here. Two
    // enclosing levels matter because the written block is later compared with its indentation.
    const QByteArray text = "object Form1: TPipelineForm\n  object rptReceipt: TtsReport\n" +
                            band.join('\n').toLatin1() + "\n  end\nend\n";

    TOwned<TPipelineForm> read = ReadForm(text);
    auto* header = Find<TppBand>(read.get(), "ppHeaderBand14");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetObjectCount(), 41);
    // Compared with the band after its class name was replaced, since the writer puts out the
    // class that was actually read.
    EXPECT_EQ(Block(ToText(read.get()), "ppHeaderBand14"), band);

    auto* duplicate = Find<TppLabel>(read.get(), "ppLabel192");
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->Caption(), "Duplicate");
    EXPECT_EQ(duplicate->TextAlignment(), taCentered);
    EXPECT_EQ(duplicate->Alignment(), taCenter);
    EXPECT_FALSE(duplicate->AutoSize());
    EXPECT_TRUE(duplicate->Transparent());
    EXPECT_EQ(duplicate->Font()->Name(), "Arial");
    EXPECT_EQ(duplicate->Font()->Size(), 12);
    EXPECT_EQ(duplicate->Font()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(duplicate->GetUserName(), "Label192");
    EXPECT_FALSE(duplicate->Border()->Visible());
    // TRect serves only as a holder for four numbers here: the last two are width and height, not
    // right and bottom.
    EXPECT_EQ(
        TRect(duplicate->mmLeft(), duplicate->mmTop(), duplicate->mmWidth(), duplicate->mmHeight()),
        TRect(0, 143404, 196057, 5292));

    auto* date = Find<TppLabel>(read.get(), "ppLabTransactionDate");
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->WordWrap());
    EXPECT_TRUE(date->AutoSize());

    auto* memo = Find<TppMemo>(read.get(), "ppMemoReceiptFrom");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Caption(), "MemoReceiptFrom");
    EXPECT_FALSE(memo->CharWrap());
    EXPECT_EQ(memo->mmLeading(), 0);
    // A memo's caption is separate from its text: the caption above is filled although there are
    // no lines.
    EXPECT_EQ(memo->Lines()->Count(), 0);
    EXPECT_EQ(memo->mmHeight(), 37571);

    auto* line = Find<TppLine>(read.get(), "ppLine64");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Pen()->Style(), psDashDotDot);
    EXPECT_FLOAT_EQ(line->Weight(), 0.75f);
    EXPECT_EQ(line->Pen()->Width(), 1);
    EXPECT_EQ(line->Position(), lpTop);
    EXPECT_EQ(line->GetUserName(), "Line64");
}

TEST_F(Streaming, EverySettingOfEachKindIsReadBack) {
    TtsBand* detail = AddBand(TtsDetailBand::StaticClass(), "Detail1", 60000, phDynamic);
    TppTestPipeline* pipeline = Make("plReceipts", {{"Notes"}}, {});

    auto* label = Add<TppLabel>(detail, "Turned", 1000, 2000, 30000, 5000);
    label->Font()->SetName(QStringLiteral("Times New Roman"));
    label->Font()->SetSize(14);
    label->SetCaption(QStringLiteral("Vendor"));
    label->SetAutoSize(false);
    label->SetAngle(90);
    label->SetAlignment(taRightJustify);
    label->SetCharWrap(true);
    label->SetColor(clYellow);
    label->SetSave(true);
    label->SetSaveLength(12);
    label->Border()->SetBorderPositions({bpTop});
    label->SetAnchors(TppAnchors{atRight, atTop});
    auto* second = Add<TppLabel>(detail, "Amount", 1000, 9000, 30000, 5000);
    second->SetSave(true);
    // Taking place 0 moves this label ahead of Turned, which was marked for saving first. The copy
    // must therefore give 0 for Amount and 1 for Turned.
    second->SetSaveOrder(0);

    auto* memo = Add<TppMemo>(detail, "Notes", 0, 20000, 80000, 10000);
    memo->SetText(QStringLiteral("Line one\r\nLine two"));
    memo->SetStretch(true);
    memo->SetKeepTogether(true);
    memo->SetTextAlignment(taFullJustified);
    memo->SetForceJustifyLastLine(true);
    // The units have to be set before the leading and the tab stops, which are given in them. In
    // millimetres a leading of 1.5 is stored as 1500 and the stop "20" as 20000, the values
    // expected from the copy.
    memo->SetUnits(utMillimeters);
    memo->SetLeading(1.5f);
    TStringList stops;
    stops.Add(QStringLiteral("20"));
    memo->SetTabStopPositions(&stops);
    auto* shifted = Add<TppMemo>(detail, "Shifted", 0, 40000, 80000, 5000);
    // A reference to another component is streamed too. In the copy it has to lead to the copy's
    // own Notes memo, not to this one; the same goes for the pipeline of the database memo below.
    shifted->SetShiftRelativeTo(memo);

    auto* dbMemo = Add<TppDBMemo>(detail, "Remarks", 0, 50000, 80000, 5000);
    dbMemo->SetDataPipeline(pipeline);
    dbMemo->SetDataField(QStringLiteral("Notes"));
    dbMemo->SetAutoDisplay(false);
    dbMemo->SetSuppressRepeatedValues(true);

    auto* shape = Add<TppShape>(detail, "Box", 40000, 0, 20000, 10000);
    shape->SetShape(stRoundRect);
    shape->Brush()->SetColor(clSilver);
    shape->Pen()->SetWidth(3);
    shape->SetStretchWithParent(true);

    auto* line = Add<TppLine>(detail, "Rule", 0, 55000, 100000, 2000);
    line->SetPosition(lpRight);
    line->SetStyle(lsDouble);
    // Sets the pen width as well: 2.25 / 0.75 = 3 pixels, which the copy is checked for.
    line->SetWeight(2.25f);
    line->Pen()->SetColor(clNavy);

    TOwned<TPipelineForm> copy;
    ASSERT_NE(ReadBack(copy), nullptr);

    auto* l = Find<TppLabel>(copy.get(), "Turned");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Caption(), "Vendor");
    EXPECT_EQ(l->Angle(), 90);
    EXPECT_EQ(l->RotatedOriginLeft(), label->RotatedOriginLeft());
    EXPECT_EQ(l->RotatedOriginTop(), label->RotatedOriginTop());
    // Guards the two comparisons above, which would also hold if the origin were 0 on both sides.
    EXPECT_NE(l->RotatedOriginTop(), 0);
    EXPECT_EQ(l->Alignment(), taRightJustify);
    EXPECT_FALSE(l->AutoSize());
    EXPECT_TRUE(l->CharWrap());
    EXPECT_EQ(l->Color(), clYellow);
    EXPECT_EQ(l->Font()->Name(), "Times New Roman");
    EXPECT_EQ(l->Font()->Size(), 14);
    EXPECT_TRUE(l->Save());
    EXPECT_EQ(l->SaveLength(), 12);
    EXPECT_EQ(l->GetSaveOrder(), 1);
    EXPECT_EQ(Find<TppLabel>(copy.get(), "Amount")->GetSaveOrder(), 0);
    EXPECT_EQ(l->Border()->BorderPositions(), TppBorderPositions{bpTop});
    EXPECT_EQ(l->Anchors(), (TppAnchors{atRight, atTop}));
    // Measured against the source label and not against the numbers passed to Add, because the
    // setters called since then may have changed the box.
    EXPECT_EQ(TRect(l->mmLeft(), l->mmTop(), l->mmWidth(), l->mmHeight()),
              TRect(label->mmLeft(), label->mmTop(), label->mmWidth(), label->mmHeight()));

    auto* m = Find<TppMemo>(copy.get(), "Notes");
    ASSERT_NE(m, nullptr);
    // The text was set without a final line break; reading the list as one text adds a break after
    // every line, the last one included.
    EXPECT_EQ(m->Lines()->Text(), "Line one\r\nLine two\r\n");
    EXPECT_TRUE(m->Stretch());
    EXPECT_TRUE(m->KeepTogether());
    EXPECT_EQ(m->TextAlignment(), taFullJustified);
    EXPECT_TRUE(m->ForceJustifyLastLine());
    EXPECT_EQ(m->mmLeading(), 1500);
    EXPECT_EQ(m->StoredTabStopPositions()->Text(), "20000\r\n");
    EXPECT_EQ(Find<TppMemo>(copy.get(), "Shifted")->ShiftRelativeTo(), m);

    auto* d = Find<TppDBMemo>(copy.get(), "Remarks");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetDataPipeline(), copy->FindComponent(QStringLiteral("plReceipts")));
    EXPECT_EQ(d->DataField(), "Notes");
    EXPECT_FALSE(d->AutoDisplay());
    EXPECT_TRUE(d->SuppressRepeatedValues());

    auto* s = Find<TppShape>(copy.get(), "Box");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Shape(), stRoundRect);
    EXPECT_EQ(s->Brush()->Color(), clSilver);
    EXPECT_EQ(s->Pen()->Width(), 3);
    EXPECT_TRUE(s->StretchWithParent());

    auto* r = Find<TppLine>(copy.get(), "Rule");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Position(), lpRight);
    EXPECT_EQ(r->Style(), lsDouble);
    EXPECT_FLOAT_EQ(r->Weight(), 2.25f);
    EXPECT_EQ(r->Pen()->Width(), 3);
    EXPECT_EQ(r->Pen()->Color(), clNavy);

    // Written again, the copy reads the same.
    EXPECT_EQ(ToText(copy.get()), ToText(form.get()));
}

TEST_F(Streaming, ValuesOfOlderLayoutsAreReadAndNotWritten) {
    // ShiftWithBand and StretchWithBand are older names whose values must arrive in the settings
    // for the parent. OnSave and the memo's Position only have to be read past without stopping
    // the reader.
    const QByteArray text = "object Form1: TPipelineForm\n"
                            "  object rptOld: TtsReport\n"
                            "    object Header1: TtsHeaderBand\n"
                            "      object Label1: TppLabel\n"
                            "        Caption = 'Total'\n"
                            "        ShiftWithBand = True\n"
                            "        OnSave = SaveTotal\n"
                            "      end\n"
                            "      object Shape1: TppShape\n"
                            "        StretchWithBand = True\n"
                            "      end\n"
                            "      object Memo1: TppMemo\n"
                            "        Position = 3\n"
                            "        mmLeading = 1500.75\n"
                            "      end\n"
                            "    end\n"
                            "  end\n"
                            "end\n";
    TOwned<TPipelineForm> read = ReadForm(text);
    auto* label = Find<TppLabel>(read.get(), "Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetShiftWithParent());
    EXPECT_TRUE(Find<TppShape>(read.get(), "Shape1")->StretchWithParent());
    // The fraction is cut off, not rounded: 1500.75 would round to 1501.
    EXPECT_EQ(Find<TppMemo>(read.get(), "Memo1")->mmLeading(), 1500);
    const QByteArray written = ToText(read.get());
    // The space before the name and the " =" after it limit the search to whole property names, so
    // a longer name that merely ends in Position does not count as a find.
    for (const char* gone : {"ShiftWithBand", "StretchWithBand", "OnSave", "Position"})
        EXPECT_FALSE(written.contains(QByteArray(" ") + gone + " =")) << gone;
}

} // namespace
