#pragma once
// TppDBText: the value of one field of a data pipeline, formatted by data type and display
// format. A zero can print blank, and a value that repeats from one record to the next can
// be left out, printed again on the first record of a traversal, on each following page
// or after its reset group breaks. The printing state is kept per page, so any page can be
// generated again.

#include "report/components/text/customtext.h"

class Variant;

class TppDBText : public TppCustomText {
    RL_CLASS(TppDBText, TppCustomText)
public:
    explicit TppDBText(TComponent* owner);

    bool BlankWhenZero() const { return blankWhenZero_; }
    void SetBlankWhenZero(bool value);
    bool SuppressRepeatedValues() const { return suppressRepeatedValues_; }
    void SetSuppressRepeatedValues(bool value);
    bool ReprintOnSubsequent() const { return reprintOnSubsequent_; }
    void SetReprintOnSubsequent(bool value);

    bool AlreadyPrinted() const { return alreadyPrinted_; }
    // The absolute page the current value was first recorded on; -1 none.
    int FirstPage() const { return firstPage_; }
    // The text of the last distinct value, or "Ignore" after an earlier page was restored
    // under a reset group: the value stays hidden until the group resets it.
    const QString& PriorValue() const { return priorValue_; }
    bool PriorValueSame() const { return priorValueSame_; }
    // The text at the last check against the prior value.
    const QString& CurrentValue() const { return currentValue_; }

    // The field's value; 0 without pipeline or field, or when the field cannot be read
    // outside printing. While printing a read error ends generation.
    Variant GetFieldValue();
    void CheckPriorValue();
    // Undoes the last traversal (a band that printed nothing on the page footer's page).
    virtual void Rollback() {}

    // --- overrides -------------------------------------------------------------------------------
    QString GetRawText() override;
    QString GetDescription() override;
    void SetUserName(const QString& name) override;
    void SetDataField(const QString& value) override;
    void SetDisplayFormat(const QString& value) override;
    void Notify(TppCommunicator* communicator, int operation) override;
    void EventNotify(TppCommunicator* sender, int eventID, TraParamList* params) override;
    bool IsDataAware() const override { return true; }
    bool ResetAtInit() const override { return true; }
    void Init() override;
    void Reset() override;
    void Compute() override;
    void StartPage() override;
    void GenerateContent() override;

protected:
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;
    // Integers, floats, currency and dates; not null, text or Boolean.
    static bool IsNumericValue(const Variant& value);
    // The field's data type; dtString when the pipeline cannot tell.
    TppDataType FieldDataType();

private:
    void ClearPriorState();
    // A repeated value stays hidden across pages until its reset group breaks.
    bool SuppressesWithinGroup() const;
    // The value formatted; the text of the last one is kept, as a record's value is asked
    // for several times while its band prints (traversal, placing, drawing).
    QString FormatValue(const QString& format, TppDataType dataType, const Variant& value);

    struct TFormatted {
        bool valid = false;
        QString format;
        TppDataType dataType = dtString;
        Variant value;
        QString text;
    };
    TFormatted lastFormatted_;
    bool blankWhenZero_ = false;
    bool suppressRepeatedValues_ = false;
    bool reprintOnSubsequent_ = false;
    bool alreadyPrinted_ = false;
    int firstPage_ = -1;
    QString priorValue_;
    bool priorValueSame_ = false;
    QString currentValue_;
};
