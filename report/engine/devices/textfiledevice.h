#pragma once
// TppTextFileDevice ("TextFile"): the texts a report prints that ask to be saved, as
// delimited records, one line per band occurrence (BandSaveNo) and one value per text
// (ComponentSaveNo): comma or tab separated, fixed length, or all values run together
// (custom). Written in UTF-8; lines end in CR LF, the file's last line without one.

#include "platform/core/alignment.h"
#include "report/engine/devices/filedevice.h"
#include "report/foundation/language.h"
#include "report/foundation/types.h"

class TppDrawText;

// The text brought to exactly width characters: cut to its first ones, or padded with
// blanks after it (left), before it (right), or half before and the rest after (centre).
QString ppFitText(const QString& text, int width, TAlignment alignment);

class TppTextFileDevice : public TppFileDevice, public IppTextFileDevice {
    RL_CLASS(TppTextFileDevice, TppFileDevice)
public:
    explicit TppTextFileDevice(TComponent* owner);

    static QString ClassDeviceName() { return QStringLiteral("TextFile"); }
    static QString DefaultExt() { return QStringLiteral("txt"); }
    static QString FileFilter() { return QStringLiteral("Text files|*.TXT|All files|*.*"); }
    static QString Description() { return ppGetLanguageText(37); }

    TppFileType FileType() const { return fileType_; }
    // Ignored while a job runs.
    void SetFileType(TppFileType fileType) override;
    TComponent* Report() const { return report_; }
    void SetReport(TComponent* report) override { report_ = report; }
    // Called with the text component and each value, which it may change.
    void SetOnSaveText(const TppSaveTextEvent& handler) override { onSaveText_ = handler; }

    // Where the value being handled stands.
    bool StartOfPage() const { return startOfPage_; }
    bool StartOfLine() const { return startOfLine_; }
    bool EndOfLine() const { return endOfLine_; }
    bool EndOfPage() const { return endOfPage_; }
    bool FirstLine() const { return firstLine_; }
    bool LastLine() const { return lastLine_; }
    int FieldIndex() const { return fieldIndex_; }
    int LineIndex() const { return lineIndex_; }

    // The value as the file form writes it: comma and tab values that hold their
    // separator, a quote, a line break or a blank go between quotes, inner quotes doubled.
    static QString QuoteValue(const QString& value, TppFileType fileType);

    void StartJob() override;
    void EndJob() override;
    void ReceivePage(TppPage* page) override;

private:
    void ClearState();
    QByteArray PageText(TppPage* page);

    TppFileType fileType_ = ftComma;
    TComponent* report_ = nullptr;
    TppSaveTextEvent onSaveText_;
    bool startOfPage_ = false;
    bool startOfLine_ = false;
    bool endOfLine_ = false;
    bool endOfPage_ = false;
    bool firstLine_ = false;
    bool lastLine_ = false;
    int fieldIndex_ = 0;
    int lineIndex_ = 0;
};
