/*
 * Builds a small report on a window and gives the template tests the means to store, alter and
 * damage it. SetUp leaves the layout marked as unmodified, and ChangeLayout then moves it away
 * from that state so that a load has something to undo. SaveBytes turns the layout into bytes, and
 * WithBadPositions spoils two positions in them. WriteFileBytes and ReadFileBytes go to the disk
 * directly, so file contents are checked without the template code.
 */
#include "template_fixtures.h"

#include "platform/core/classes.h"
#include "platform/core/streams.h"
#include "report/foundation/printersetup.h"

#include <QFile>

RL_DEFINE_CLASS(TLinkLabel) {
    b.Property("Partner", &TLinkLabel::Partner, &TLinkLabel::SetPartner);
}

void TLinkLabel::SetPartner(TComponent* value) {
    // The old partner is released before the pointer changes; afterwards nothing here would know
    // whom to release. Null is allowed on either side.
    if (partner_) partner_->RemoveFreeNotification(this);
    partner_ = value;
    if (partner_) partner_->FreeNotification(this);
}

void TLinkLabel::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
    // Without this, partner_ would still point at the component after its removal.
    if (operation == opRemove && component == partner_) partner_ = nullptr;
}

void TemplateTest::SetUp() {
    ReportTest::SetUp();
    // A load creates components by class name, so the class must be registered before a stream
    // holding Link1 is read.
    RegisterClass(TLinkLabel::StaticClass());
    ASSERT_TRUE(dir.isValid());
    TppBand* detail = report->GetBand(ppbtDetail, 0);
    amount = TtsLabel::Make(detail, QStringLiteral("Amount1"), 25400);
    amount->SetDataField(QStringLiteral("Amount"));
    link = NewObject<TLinkLabel>(form.get());
    link->SetName(QStringLiteral("Link1"));
    link->SetBand(report->GetBand(ppbtHeader, 0));
    link->SetPartner(amount);
    TtsLabel::Make(report->GetBand(ppbtFooter, 0), QStringLiteral("PageNo1"), 1000);
    TtsGroup* group = TtsGroup::Make(report, QStringLiteral("GroupCustomer"));
    group->SetBreakName(QStringLiteral("CustNo"));
    TtsLabel::Make(group->HeaderBand(), QStringLiteral("Customer1"), 500);
    report->SetUnits(utMillimeters);
    report->SetPassSetting(psTwoPass);
    report->PrinterSetup()->SetDocumentName(QStringLiteral("Orders"));
    // Comes last, so that the changes above do not count as unsaved work.
    report->SetModified(false);
}

void TemplateTest::TearDown() {
    ReportTest::TearDown();
    UnRegisterClass(TLinkLabel::StaticClass());
}

TppReportTemplate* TemplateTest::Template() const {
    return dynamic_cast<TppReportTemplate*>(report->Template());
}

QByteArray TemplateTest::SaveBytes(TppFormatType format) {
    // The caller's format is kept and put back, so a test can ask for either form without changing
    // what its next SaveToFile writes.
    const TppFormatType before = Template()->Format();
    Template()->SetFormat(format);
    TMemoryStream stream;
    Template()->SaveToStream(stream);
    Template()->SetFormat(before);
    return stream.Bytes();
}

void TemplateTest::ChangeLayout() {
    TtsLabel::Make(report->GetBand(ppbtDetail, 0), QStringLiteral("Extra1"), 9000);
    // A load replaces the label: it is found by its name.
    if (auto* label = dynamic_cast<TtsLabel*>(form->FindComponent(QStringLiteral("Amount1"))))
        label->SetmmLeft(1);
    report->SetUnits(utInches);
    report->SetPassSetting(psOnePass);
    // Needs a group in the report, so it cannot follow a New.
    static_cast<TtsGroup*>(report->Groups(0))->SetBreakName(QStringLiteral("OrderNo"));
    report->SetModified(true);
}

QByteArray TemplateTest::WithBadPositions() {
    QByteArray bytes = SaveBytes(ftBinary);
    // Each pattern is a length byte, the name, a type byte and a low-byte-first number: 38 63 is
    // 0x6338, or 25400, for Amount1, and E8 03 is 1000 for PageNo1. The replacement has no number
    // after its type byte, so each hit shortens the stream by two bytes.
    for (const QByteArray& value :
         {QByteArray("\x06mmLeft\x03\x38\x63", 10), QByteArray("\x06mmLeft\x03\xE8\x03", 10)}) {
        const qsizetype at = bytes.indexOf(value);
        EXPECT_GE(at, 0);
        // False where a number belongs.
        if (at >= 0) bytes.replace(at, value.size(), QByteArray("\x06mmLeft\x08", 8));
    }
    return bytes;
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray ReadFileBytes(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty, so callers that need it to exist check for
    // content.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}
