/*
 * Exercises the settings objects attached to a report component: how one setter affects another
 * value, what Assign carries over, who is notified, and what goes into the component stream.
 * Stream tests change a setting inside a holder component, write the holder to memory, then
 * inspect the text or a second holder read back from it. Tests that need neither stream nor owner
 * create a settings object alone. The outline tests also read a counter on the holder, which
 * separates silent changes from reported ones. The final test looks classes and enumerations up by
 * name.
 */
#include "report/foundation/settings.h"

#include "platform/core/classes.h"
#include "platform/core/component.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/streaming/componentstream.h"
#include "report/foundation/communicator.h"
#include "report/foundation/errors.h"
#include "report/foundation/outlineintf.h"
#include "report/foundation/registries.h"

#include <gtest/gtest.h>

// A report object carrying every kind of settings, as producers, reports and groups do.
class TSettingsHolder : public TComponent, public IppOutlineParticipant {
    RL_CLASS(TSettingsHolder, TComponent)
public:
    // Only the preview and outline settings are handed the holder. The outline tests depend on
    // that link: changes come back through OutlineSettingsChanged, and the holder's loading state
    // silences them.
    explicit TSettingsHolder(TComponent* owner)
        : TComponent(owner), preview_(NewObject<TppPreviewFormSettings>(this)),
          search_(NewObject<TppTextSearchSettings>()),
          background_(NewObject<TppBackgroundPrintSettings>()), pdf_(NewObject<TppPDFSettings>()),
          outline_(NewObject<TppOutlineReportSettings>(this)) {}

    TppPreviewFormSettings* PreviewFormSettings() const { return preview_; }
    // Copies the values into the object the holder already owns instead of taking the pointer. The
    // caller keeps v, and a pointer fetched earlier from PreviewFormSettings stays valid. The
    // other four setters work the same way.
    void SetPreviewFormSettings(TppPreviewFormSettings* v) { preview_->Assign(v); }
    TppTextSearchSettings* TextSearchSettings() const { return search_; }
    void SetTextSearchSettings(TppTextSearchSettings* v) { search_->Assign(v); }
    TppBackgroundPrintSettings* BackgroundPrintSettings() const { return background_; }
    void SetBackgroundPrintSettings(TppBackgroundPrintSettings* v) { background_->Assign(v); }
    TppPDFSettings* PDFSettings() const { return pdf_; }
    void SetPDFSettings(TppPDFSettings* v) { pdf_->Assign(v); }
    TppOutlineReportSettings* OutlineSettings() const { return outline_; }
    void SetOutlineSettings(TppOutlineReportSettings* v) { outline_->Assign(v); }

    // The null answers leave the holder without children, parent or node creator. The outline
    // tests use it only as a supplier of settings and a receiver of notifications.
    TList* GetOutlineChildren() override { return nullptr; }
    TObject* GetOutlineParent() override { return nullptr; }
    TClass GetNodeCreatorClass() override { return nullptr; }
    TppOutlineSettings* GetOutlineSettings() override { return outline_; }
    void OutlineSettingsChanged() override { ++outlineChanges; }

    // Declared ahead of the settings pointers, so it is already zero when the constructor creates
    // the outline settings. Each holder has its own count, so a copy made by RoundTrip shows only
    // what happened to that copy.
    int outlineChanges = 0;

protected:
    // The holder owns the five settings objects and releases them here, including the two that
    // were given the holder. Being protected, the destructor rules out holders on the stack, so
    // tests create them with NewObject and keep them in TOwned.
    ~TSettingsHolder() override {
        preview_->Free();
        search_->Free();
        background_->Free();
        pdf_->Free();
        outline_->Free();
    }

private:
    TppPreviewFormSettings* preview_;
    TppTextSearchSettings* search_;
    TppBackgroundPrintSettings* background_;
    TppPDFSettings* pdf_;
    TppOutlineReportSettings* outline_;
};

RL_DEFINE_CLASS(TSettingsHolder) {
    using H = TSettingsHolder;
    // The property name becomes the prefix in the text form, as in "TextSearchSettings.Enabled =
    // True". Renaming one here breaks the strings the stream tests look for.
    b.Property("PreviewFormSettings", &H::PreviewFormSettings, &H::SetPreviewFormSettings);
    b.Property("TextSearchSettings", &H::TextSearchSettings, &H::SetTextSearchSettings);
    b.Property("BackgroundPrintSettings", &H::BackgroundPrintSettings,
               &H::SetBackgroundPrintSettings);
    b.Property("PDFSettings", &H::PDFSettings, &H::SetPDFSettings);
    b.Property("OutlineSettings", &H::OutlineSettings, &H::SetOutlineSettings);
}

namespace {

// Writes the holder and reads it into a fresh one.
TOwned<TSettingsHolder> RoundTrip(TSettingsHolder* source, TStreamFormat format = sfBinary) {
    TMemoryStream stream;
    WriteComponentToStream(stream, source, format);
    // Writing leaves the position behind the last byte, so the stream must be rewound before it
    // can be read.
    stream.SetPosition(0);
    // A fresh holder starts with default values. A property missing from the stream therefore
    // reads back as its default, not as the source's value.
    TOwned<TSettingsHolder> copy(NewObject<TSettingsHolder>(nullptr));
    ReadComponentFromStream(stream, copy.get(), format);
    return copy;
}

// Gives the text format as a string, so that tests can check which properties are written and
// which are left out.
QString TextForm(TSettingsHolder* source) {
    TMemoryStream stream;
    WriteComponentToStream(stream, source, sfText);
    return QString::fromUtf8(stream.Bytes());
}

TEST(PreviewFormSettings, ZoomPercentageIsClampedAndSwitchesToPercentage) {
    struct Case {
        int set;
        int reads;
    };
    // The range is 25 to 250 with both ends allowed: 10 and -5 read back as 25, 300 reads back as
    // 250, and 25 and 250 pass unchanged.
    const Case cases[] = {{10, 25}, {25, 25}, {100, 100}, {250, 250}, {300, 250}, {-5, 25}};
    for (const Case& c : cases) {
        // A new object for each case keeps an earlier case's zoom setting and percentage out of
        // the change count.
        TOwned<TppPreviewFormSettings> s(NewObject<TppPreviewFormSettings>());
        int changes = 0;
        s->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
        s->SetZoomPercentage(c.set);
        EXPECT_EQ(s->ZoomPercentage(), c.reads) << c.set;
        EXPECT_EQ(s->ZoomSetting(), zsPercentage) << c.set;
        // Once for the zoom setting, once for the percentage.
        EXPECT_EQ(changes, 2) << c.set;
    }
}

TEST(PreviewFormSettings, AssignCopiesWithoutTellingTheOwner) {
    TOwned<TppPreviewFormSettings> source(NewObject<TppPreviewFormSettings>());
    source->SetWindowState(wsMaximized);
    source->SetZoomPercentage(150);
    // Must follow SetZoomPercentage, which switches the zoom setting to zsPercentage. In the
    // opposite order the source would hold zsPercentage and the copy would prove nothing about
    // zsPageWidth.
    source->SetZoomSetting(zsPageWidth);
    TOwned<TppPreviewFormSettings> target(NewObject<TppPreviewFormSettings>());
    int changes = 0;
    target->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    target->Assign(source.get());
    EXPECT_EQ(target->WindowState(), wsMaximized);
    // Both zoom values have to arrive together: copying 150 must not switch the target to
    // zsPercentage.
    EXPECT_EQ(target->ZoomSetting(), zsPageWidth);
    EXPECT_EQ(target->ZoomPercentage(), 150);
    EXPECT_EQ(changes, 0);
}

TEST(PreviewFormSettings, LoadingKeepsTheStoredZoomSetting) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    holder->PreviewFormSettings()->SetZoomPercentage(150);
    holder->PreviewFormSettings()->SetZoomSetting(zsPageWidth);
    holder->PreviewFormSettings()->SetWindowState(wsMaximized);
    for (TStreamFormat format : {sfBinary, sfText}) {
        TOwned<TSettingsHolder> copy = RoundTrip(holder.get(), format);
        // Reading the stored 150 must not switch the zoom setting, although the same setter does
        // so outside loading. The check runs for both formats.
        EXPECT_EQ(copy->PreviewFormSettings()->ZoomSetting(), zsPageWidth);
        EXPECT_EQ(copy->PreviewFormSettings()->ZoomPercentage(), 150);
        EXPECT_EQ(copy->PreviewFormSettings()->WindowState(), wsMaximized);
        // Once loaded, setting the percentage switches again.
        copy->PreviewFormSettings()->SetZoomPercentage(80);
        EXPECT_EQ(copy->PreviewFormSettings()->ZoomSetting(), zsPercentage);
    }
}

TEST(TextSearchSettings, VisibleFollowsEnabledUnlessSearchingWhenPreviewing) {
    TOwned<TppTextSearchSettings> s(NewObject<TppTextSearchSettings>());
    EXPECT_TRUE(s->Enabled());
    EXPECT_EQ(s->DefaultString(), QStringLiteral("<FindText>"));
    s->SetVisible(true);
    EXPECT_TRUE(s->Visible());
    s->SetEnabled(false);
    // Clears the true left by the earlier step. The false read below then shows that
    // SetVisible(true) was refused while Enabled is off.
    s->SetVisible(false);
    s->SetVisible(true);
    EXPECT_FALSE(s->Visible());
    // This flag alone makes Visible read true: Enabled is still off and SetVisible is not called
    // again.
    s->SetSearchWhenPreview(true);
    EXPECT_TRUE(s->Visible());
    EXPECT_TRUE(s->SearchWhenPreview());
}

TEST(TextSearchSettings, AssignCopiesAllValuesAndTheSearchWhenPreviewFlag) {
    TOwned<TppTextSearchSettings> source(NewObject<TppTextSearchSettings>());
    source->SetCaseSensitive(true);
    source->SetDefaultString(QStringLiteral("total"));
    source->SetShowAll(true);
    source->SetSearchFromCurrentPage(true);
    source->SetWholeWord(true);
    // Disabled but searching when previewing is the pair in which Visible is true without Enabled.
    // The target must show the same three values: Enabled false, Visible true, SearchWhenPreview
    // true.
    source->SetEnabled(false);
    source->SetSearchWhenPreview(true);
    TOwned<TppTextSearchSettings> target(NewObject<TppTextSearchSettings>());
    target->Assign(source.get());
    EXPECT_TRUE(target->CaseSensitive());
    EXPECT_EQ(target->DefaultString(), QStringLiteral("total"));
    EXPECT_TRUE(target->ShowAll());
    EXPECT_TRUE(target->SearchFromCurrentPage());
    EXPECT_TRUE(target->WholeWord());
    EXPECT_FALSE(target->Enabled());
    EXPECT_TRUE(target->Visible());
    EXPECT_TRUE(target->SearchWhenPreview());

    // Assign takes a source of another settings class at compile time, so the mismatch is reported
    // at run time by an exception.
    TOwned<TppPDFSettings> other(NewObject<TppPDFSettings>());
    EXPECT_THROW(target->Assign(other.get()), EConvertError);
}

TEST(TextSearchSettings, StreamDefaults) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    // Enabled is always written; the library's default search text is written too.
    const QString text = TextForm(holder.get());
    EXPECT_TRUE(text.contains(QStringLiteral("TextSearchSettings.Enabled = True")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TextSearchSettings.DefaultString = '<FindText>'")));
    EXPECT_FALSE(text.contains(QStringLiteral("TextSearchSettings.Visible")));

    // An empty text is not written, so it reads back as the library's text.
    holder->TextSearchSettings()->SetDefaultString(QString());
    // Moved off its default of true, so the copy can read false only if the value really went
    // through the stream.
    holder->TextSearchSettings()->SetEnabled(false);
    EXPECT_FALSE(TextForm(holder.get()).contains(QStringLiteral("DefaultString")));
    TOwned<TSettingsHolder> copy = RoundTrip(holder.get());
    EXPECT_EQ(copy->TextSearchSettings()->DefaultString(), QStringLiteral("<FindText>"));
    EXPECT_FALSE(copy->TextSearchSettings()->Enabled());

    holder->TextSearchSettings()->SetDefaultString(QStringLiteral("Amount"));
    // The temporary copy lives until the comparison is finished. A settings pointer kept beyond
    // this statement would dangle, since the holder frees its settings.
    EXPECT_EQ(RoundTrip(holder.get())->TextSearchSettings()->DefaultString(),
              QStringLiteral("Amount"));
}

TEST(TextSearchSettings, FreeingTheEmbeddedCommunicatorIsRefused) {
    TOwned<TppTextSearchSettings> s(NewObject<TppTextSearchSettings>());
    try {
        // Free has to raise before the communicator is destroyed, because the code after the catch
        // block goes on using the same object.
        s->WalkieTalkie()->Free();
        FAIL() << "no error";
    } catch (const ESearchError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TppTextSearchSettings.WalkieTalkieNotifyEvent: "
                                              "Don't free the embedded walkie talkie!"));
    }
    // A linked object hears the settings go; freeing the settings themselves raises nothing.
    TOwned<TppCommunicator> user(NewObject<TppCommunicator>(nullptr));
    // Fetched before the settings are released. Afterwards the callback only compares the address
    // and never dereferences it.
    TppCommunicator* walkieTalkie = s->WalkieTalkie();
    int heard = 0;
    // Adds one only for a removal notice that comes from this communicator, so other notifications
    // leave the count alone.
    user->SetOnNotify(TppNotifyEvent::FromFunction([&](TObject*, TppCommunicator* c, int op) {
        heard += (c == walkieTalkie && op == ppopRemove);
    }));
    user->AddNotifyLink(walkieTalkie);
    EXPECT_NO_THROW(s.reset());
    EXPECT_EQ(heard, 1);
    // The link must be gone from the listener's side too, or the listener would keep a pointer to
    // a freed object.
    EXPECT_EQ(user->NotifyLinkCount(), 0);
}

TEST(BackgroundPrintSettings, ActiveOnlyWhileEnabled) {
    TOwned<TppBackgroundPrintSettings> s(NewObject<TppBackgroundPrintSettings>());
    s->SetActive(true);
    EXPECT_FALSE(s->Active());
    s->SetEnabled(true);
    s->SetActive(true);
    EXPECT_TRUE(s->Active());
    // Assign copies both as they are, even a pair the setters would not allow.
    s->SetEnabled(false);
    TOwned<TppBackgroundPrintSettings> copy(NewObject<TppBackgroundPrintSettings>());
    copy->Assign(s.get());
    EXPECT_FALSE(copy->Enabled());
    // Switching Enabled off left Active on in the source. Copying through the setters would read
    // false here, since SetActive(true) has no effect on a disabled object and a new object starts
    // disabled.
    EXPECT_TRUE(copy->Active());
    // The virtual constructor makes one.
    TOwned<TObject> made(TppBackgroundPrintSettings::StaticClass()->Create(nullptr));
    EXPECT_EQ(made->ClassType(), TppBackgroundPrintSettings::StaticClass());
}

TEST(PDFSettings, DefaultsAssignAndStream) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    TppPDFSettings* pdf = holder->PDFSettings();
    EXPECT_EQ(pdf->CompressionLevel(), TppCompressionLevel::clDefault);
    EXPECT_TRUE(pdf->ScaleImages());
    // With every PDF value at its default nothing is written, so not even the property prefix
    // appears in the text.
    EXPECT_FALSE(TextForm(holder.get()).contains(QStringLiteral("PDFSettings")));
    // The four texts differ from one another, so values swapped between properties would show up.
    // The compression level and ScaleImages move off the defaults checked above and so have to be
    // written.
    pdf->SetAuthor(QStringLiteral("A"));
    pdf->SetTitle(QStringLiteral("T"));
    pdf->SetSubject(QStringLiteral("S"));
    pdf->SetKeywords(QStringLiteral("K"));
    pdf->SetCompressionLevel(TppCompressionLevel::clMax);
    pdf->SetOpenPDFFile(true);
    pdf->SetScaleImages(false);
    TOwned<TSettingsHolder> copy = RoundTrip(holder.get());
    TppPDFSettings* c = copy->PDFSettings();
    EXPECT_EQ(c->Author(), QStringLiteral("A"));
    EXPECT_EQ(c->Title(), QStringLiteral("T"));
    EXPECT_EQ(c->Subject(), QStringLiteral("S"));
    EXPECT_EQ(c->Keywords(), QStringLiteral("K"));
    EXPECT_EQ(c->CompressionLevel(), TppCompressionLevel::clMax);
    EXPECT_TRUE(c->OpenPDFFile());
    EXPECT_FALSE(c->ScaleImages());
}

TEST(OutlineSettings, EnabledOffHidesAndOnDoesNotShowAgain) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    TppOutlineReportSettings* s = holder->OutlineSettings();
    EXPECT_TRUE(s->Visible());
    s->SetEnabled(false);
    EXPECT_FALSE(s->Visible());
    // Disabling cleared Visible and enabling does not bring the old value back. It takes an
    // explicit SetVisible(true), which in turn has no effect while Enabled is off.
    s->SetEnabled(true);
    EXPECT_FALSE(s->Visible());
    s->SetVisible(true);
    EXPECT_TRUE(s->Visible());
    s->SetEnabled(false);
    s->SetVisible(true);
    EXPECT_FALSE(s->Visible());
}

TEST(OutlineSettings, SettersTellTheParticipantExceptVisible) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    TppOutlineReportSettings* s = holder->OutlineSettings();
    s->SetCreateNode(false);
    s->SetCreatePageNodes(false);
    s->SetEnabled(false);
    // One notification per setter call makes three. SetEnabled(false) also turns Visible off, yet
    // still counts once.
    EXPECT_EQ(holder->outlineChanges, 3);
    s->SetVisible(false);
    EXPECT_EQ(holder->outlineChanges, 3);

    // While loading the participant hears nothing.
    holder->IncludeState(csLoading);
    // This is a real change, from false to true, which would raise the count to 4 if the holder
    // were not loading.
    s->SetCreateNode(true);
    holder->ExcludeState(csLoading);
    EXPECT_EQ(holder->outlineChanges, 3);
}

TEST(OutlineSettings, AssignKeepsTheTargetsVisibleAndNotifiesOnce) {
    TOwned<TSettingsHolder> source(NewObject<TSettingsHolder>(nullptr));
    source->OutlineSettings()->SetCreateNode(false);
    source->OutlineSettings()->SetCreatePageNodes(false);
    // Enabled stays on in the source, so the two objects differ in Visible only by this call. The
    // target's true below is then its own value.
    source->OutlineSettings()->SetVisible(false);
    TOwned<TSettingsHolder> target(NewObject<TSettingsHolder>(nullptr));
    target->OutlineSettings()->Assign(source->OutlineSettings());
    EXPECT_FALSE(target->OutlineSettings()->CreateNode());
    EXPECT_FALSE(target->OutlineSettings()->CreatePageNodes());
    EXPECT_TRUE(target->OutlineSettings()->Enabled());
    EXPECT_TRUE(target->OutlineSettings()->Visible());
    // Two flags changed, but the participant is told once for the whole assignment, not once per
    // flag.
    EXPECT_EQ(target->outlineChanges, 1);
}

TEST(OutlineSettings, FlagsAreAlwaysStoredAndReadWithoutNotifying) {
    TOwned<TSettingsHolder> holder(NewObject<TSettingsHolder>(nullptr));
    const QString text = TextForm(holder.get());
    for (const char* name :
         {"OutlineSettings.CreateNode = True", "OutlineSettings.CreatePageNodes = True",
          "OutlineSettings.Enabled = True", "OutlineSettings.Visible = True"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;
    // False differs from the fresh copy's true, so reading really changes the flag and could have
    // raised the copy's counter.
    holder->OutlineSettings()->SetCreatePageNodes(false);
    TOwned<TSettingsHolder> copy = RoundTrip(holder.get());
    EXPECT_FALSE(copy->OutlineSettings()->CreatePageNodes());
    EXPECT_EQ(copy->outlineChanges, 0);
}

TEST(SettingsClasses, RegisteredForTheStream) {
    for (const char* name :
         {"TppPreviewFormSettings", "TppTextSearchSettings", "TppBackgroundPrintSettings",
          "TppPDFSettings", "TppOutlineSettings", "TppOutlineReportSettings"}) {
        TClass cls = GetClass(QString::fromUtf8(name));
        // Stops the test on a missing class, because the next line calls through the pointer.
        ASSERT_NE(cls, nullptr) << name;
        TOwned<TObject> made(cls->Create(nullptr));
        EXPECT_EQ(made->ClassType(), cls) << name;
    }
    // The lower-case spelling shows that the lookup ignores case. Both lookups must return the
    // very same type information object, as pointers are compared.
    EXPECT_EQ(ppEnumRegistry()->Find(QStringLiteral("tppzoomsettingtype")),
              TypeInfoTraits<TppZoomSettingType>::Get());
    EXPECT_EQ(ppEnumRegistry()->Find(QStringLiteral("TWindowState")),
              TypeInfoTraits<TWindowState>::Get());
}

} // namespace
