// The stored values of sub-objects whose classes exist already are read back by those
// classes: the names and value forms in the stored form are the ones they publish.

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/streams.h"
#include "platform/streaming/filer.h"
#include "platform/streaming/textform.h"
#include "report/foundation/borders.h"
#include "report/foundation/fonts.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/pagedef.h"
#include "report/foundation/printersetup.h"
#include "report/foundation/settings.h"
#include "resources/forms/storedforms.h"

#include <gtest/gtest.h>

namespace {

// Stands for a report: holds the settings objects a report streams.
class TReportPart : public TComponent, public IppOutlineParticipant {
    RL_CLASS(TReportPart, TComponent)
public:
    // The part makes its settings objects itself, so the reader finds them in place and fills them
    // instead of creating them.
    explicit TReportPart(TComponent* owner = nullptr)
        : TComponent(owner), setup_(NewObject<TppPrinterSetup>(this)),
          preview_(NewObject<TppPreviewFormSettings>(this)),
          search_(NewObject<TppTextSearchSettings>()),
          outline_(NewObject<TppOutlineReportSettings>(this)) {}

    TppPrinterSetup* PrinterSetup() const { return setup_; }
    // Copies the values and does not keep the pointer: the part holds on to its own object, which
    // the destructor frees, and the argument stays with the caller. The other setters here work
    // the same way.
    void SetPrinterSetup(TppPrinterSetup* v) { setup_->Assign(v); }
    TppPreviewFormSettings* PreviewFormSettings() const { return preview_; }
    void SetPreviewFormSettings(TppPreviewFormSettings* v) { preview_->Assign(v); }
    TppTextSearchSettings* TextSearchSettings() const { return search_; }
    void SetTextSearchSettings(TppTextSearchSettings* v) { search_->Assign(v); }
    TppOutlineReportSettings* OutlineSettings() const { return outline_; }
    void SetOutlineSettings(TppOutlineReportSettings* v) { outline_->Assign(v); }

    // The part stands alone in an outline, without children, parent or node creator; its settings
    // are the one real answer it gives.
    TList* GetOutlineChildren() override { return nullptr; }
    TObject* GetOutlineParent() override { return nullptr; }
    TClass GetNodeCreatorClass() override { return nullptr; }
    TppOutlineSettings* GetOutlineSettings() override { return outline_; }
    void OutlineSettingsChanged() override {}

protected:
    // Protected, so a part cannot live on the stack or be deleted directly from outside; the tests
    // hold it in a TOwned.
    ~TReportPart() override {
        setup_->Free();
        preview_->Free();
        search_->Free();
        outline_->Free();
    }

private:
    TppPrinterSetup* setup_;
    TppPreviewFormSettings* preview_;
    TppTextSearchSettings* search_;
    TppOutlineReportSettings* outline_;
};

// Stands for a label: its border and font.
class TTextPart : public TComponent {
    RL_CLASS(TTextPart, TComponent)
public:
    explicit TTextPart(TComponent* owner = nullptr)
        : TComponent(owner), border_(NewObject<TppBorder>(this)), font_(NewObject<TppFont>()) {}

    TppBorder* Border() const { return border_; }
    void SetBorder(TppBorder* v) { border_->Assign(v); }
    // Published as the base type TFont, although the constructor makes a TppFont.
    TFont* Font() const { return font_; }
    void SetFont(TFont* v) { font_->Assign(v); }

protected:
    ~TTextPart() override {
        border_->Free();
        font_->Free();
    }

private:
    TppBorder* border_;
    TFont* font_;
};

} // namespace

RL_DEFINE_CLASS(TReportPart) {
    // The published names have to equal the first part of the stored paths: a line starting with
    // "PrinterSetup." reaches the setup object through this getter. A renamed property would turn
    // its lines into read errors.
    b.Property("PrinterSetup", &TReportPart::PrinterSetup, &TReportPart::SetPrinterSetup);
    b.Property("PreviewFormSettings", &TReportPart::PreviewFormSettings,
               &TReportPart::SetPreviewFormSettings);
    b.Property("TextSearchSettings", &TReportPart::TextSearchSettings,
               &TReportPart::SetTextSearchSettings);
    b.Property("OutlineSettings", &TReportPart::OutlineSettings, &TReportPart::SetOutlineSettings);
}

RL_DEFINE_CLASS(TTextPart) {
    b.Property("Border", &TTextPart::Border, &TTextPart::SetBorder);
    b.Property("Font", &TTextPart::Font, &TTextPart::SetFont);
}

namespace {

// The property lines of the stored object named name whose paths start with one of the
// prefixes, as the text of one object of the given class.
QByteArray Excerpt(const QByteArray& name, const QByteArray& className,
                   std::initializer_list<const char*> prefixes) {
    QList<QByteArray> lines = StoredFormText(QStringLiteral("TFORM1")).split('\n');
    // The header gives the copied lines a root object of the test's own class, so the stored
    // object's real class is not needed.
    QByteArray text = "object Part: " + className + "\n";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The colon makes the name match whole: asking for ppLabel19 does not stop at ppLabel192.
        // The first match is used and the search ends there.
        if (!lines[i].trimmed().startsWith("object " + name + ":")) continue;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            QByteArray line = lines[j].trimmed();
            // An object's own properties stand before its children, so the first nested object or
            // the closing end finishes them. Without this stop, the lines of a child would be
            // taken for the parent's.
            if (line.startsWith("object ") || line == "end") break;
            // The prefixes end in a dot to match whole property names. They must not overlap,
            // since a line matching two would be added twice, and a value has to fit on its line,
            // as continuation lines match no prefix.
            for (const char* prefix : prefixes)
                if (line.startsWith(prefix)) text += line + "\n";
        }
        break;
    }
    return text + "end\n";
}

// Reads text into part; every read error fails the test.
void ReadInto(TComponent* part, const QByteArray& text) {
    TBytesStream in(text);
    TMemoryStream binary;
    ObjectTextToBinary(in, binary);
    // Writing left the position at the end of the stream; without going back the reader would find
    // no data.
    binary.SetPosition(0);
    TReader reader(binary);
    // Has to be set before reading starts. ADD_FAILURE records the message without ending the
    // test.
    reader.OnError = [](TReader&, const QString& message, bool& handled) {
        ADD_FAILURE() << message.toStdString();
        handled = true;
    };
    // Reads into the existing part, so values set on it beforehand remain wherever the text has no
    // line for them.
    reader.ReadRootComponent(part);
}

TEST(StoredFormClasses, ReportSettingsReadBackThroughTheirClasses) {
    // If the object were not found, Excerpt would return just the header and end, two line breaks.
    // The count below catches that before any value is compared.
    QByteArray text = Excerpt(
        "rptReceipt", "TReportPart",
        {"PrinterSetup.", "PreviewFormSettings.", "TextSearchSettings.", "OutlineSettings."});
    // 11 printer setup values, 1 preview, 2 search and 4 outline settings.
    ASSERT_EQ(text.count('\n'), 2 + 18) << text.toStdString();
    TOwned<TReportPart> part(NewObject<TReportPart>());
    // Both switches start opposite to the stored value, so the true expected below can come only
    // from the text.
    part->OutlineSettings()->SetEnabled(false);
    part->TextSearchSettings()->SetEnabled(false);
    ReadInto(part.get(), text);

    TppPrinterSetup* setup = part->PrinterSetup();
    EXPECT_EQ(setup->PrinterName(), "Default");
    EXPECT_EQ(setup->BinName(), "Default");
    EXPECT_EQ(setup->DocumentName(), "Report");
    // Compared as whole numbers without tolerance, so a conversion that rounds differently on the
    // way fails here.
    EXPECT_EQ(setup->PageDef()->mmWidth(), 210079);
    EXPECT_EQ(setup->PageDef()->mmHeight(), 297127);
    for (int margin : {setup->PageDef()->mmMarginLeft(), setup->PageDef()->mmMarginTop(),
                       setup->PageDef()->mmMarginRight(), setup->PageDef()->mmMarginBottom()})
        EXPECT_EQ(margin, 6350);
    EXPECT_EQ(part->PreviewFormSettings()->WindowState(), wsMaximized);
    EXPECT_TRUE(part->TextSearchSettings()->Enabled());
    EXPECT_EQ(part->TextSearchSettings()->DefaultString(), "<FindText>");
    TppOutlineReportSettings* outline = part->OutlineSettings();
    EXPECT_TRUE(outline->CreateNode());
    EXPECT_TRUE(outline->CreatePageNodes());
    EXPECT_TRUE(outline->Enabled());
    EXPECT_TRUE(outline->Visible());
}

TEST(StoredFormClasses, LabelBorderAndFontReadBackThroughTheirClasses) {
    TOwned<TTextPart> part(NewObject<TTextPart>());
    // Visible and weight 3 differ from the stored values. An empty excerpt or a border that
    // ignores its lines would leave them standing and fail the checks below.
    part->Border()->SetVisible(true);
    part->Border()->SetWeight(3);
    ReadInto(part.get(), Excerpt("ppLabel192", "TTextPart", {"Border.", "Font."}));
    EXPECT_FALSE(part->Border()->Visible());
    EXPECT_TRUE(part->Border()->BorderPositions().Empty());
    EXPECT_EQ(part->Border()->Color(), clBlack);
    EXPECT_EQ(part->Border()->Style(), psSolid);
    EXPECT_FLOAT_EQ(part->Border()->Weight(), 1.0f);
    EXPECT_EQ(part->Font()->Name(), "Arial");
    EXPECT_EQ(part->Font()->Size(), 12);
    EXPECT_EQ(part->Font()->Color(), clBlack);
    EXPECT_EQ(part->Font()->Charset(), DEFAULT_CHARSET);
    // Checks that bold is in the set; other styles beside it would not fail the test.
    EXPECT_TRUE(part->Font()->Style().Contains(fsBold));
}

} // namespace
