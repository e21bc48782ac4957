#pragma once
// A report on a window with a layout worth storing (labels on its bands, a group with its
// two bands, settings away from their defaults), a scratch folder for template files, and
// the whole window as text: after a failed load it must read exactly as before.

#include "report_fixtures.h"

#include "report/templates/reporttemplate.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A label that names another component of the window; the stream carries the name.
class TLinkLabel : public TtsLabel {
    RL_CLASS(TLinkLabel, TtsLabel)
public:
    explicit TLinkLabel(TComponent* owner) : TtsLabel(owner) {}
    TComponent* Partner() const { return partner_; }
    void SetPartner(TComponent* value);
    void Notification(TComponent* component, TOperation operation) override;

private:
    TComponent* partner_ = nullptr;
};

class TemplateTest : public ReportTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TppReportTemplate* Template() const;
    QString FilePath(const QString& name) const { return dir.filePath(name); }
    // The window with every property and child of everything on it.
    QByteArray Snapshot() const { return ToText(form.get()); }
    // The template as SaveToStream writes it in the given form.
    QByteArray SaveBytes(TppFormatType format);
    // The report's layout changed in ways a load must undo.
    void ChangeLayout();
    // The layout as set up, with two values that cannot be read: the positions of Amount1
    // and then of PageNo1.
    QByteArray WithBadPositions();

    QTemporaryDir dir;
    // The labels of the layout as set up; a load that succeeds replaces them.
    TtsLabel* amount = nullptr;
    TLinkLabel* link = nullptr;
};

void WriteFileBytes(const QString& path, const QByteArray& bytes);
QByteArray ReadFileBytes(const QString& path);
