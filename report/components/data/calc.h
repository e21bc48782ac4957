#pragma once
// TppCalc: the older calculated text, kept so that old layouts can be read: a system value
// chosen by CalcType or a custom value that OnCalc sets. Bands replace it by a system
// variable or a variable once an old layout is loaded (ppReplaceObsoleteCalcs).

#include "report/components/text/customtext.h"

class Variant;

class TppCalc : public TppCustomText {
    RL_CLASS(TppCalc, TppCustomText)
public:
    explicit TppCalc(TComponent* owner);

    TppCalcType CalcType() const { return calcType_; }
    void SetCalcType(TppCalcType value);
    TppDataType CustomType() const { return customType_; }
    // Taken only while reading or loading, or for ctCustom.
    void SetCustomType(TppDataType value);
    void SetDisplayFormat(const QString& value) override;

    TNotifyEvent OnCalc;

    // The custom values (ctCustom), one per CustomType family.
    bool BooleanValue() const { return booleanValue_; }
    void SetBooleanValue(bool value) { booleanValue_ = value; }
    double DateTimeValue() const { return dateTimeValue_; }
    void SetDateTimeValue(double value) { dateTimeValue_ = value; }
    int IntegerValue() const { return integerValue_; }
    void SetIntegerValue(int value) { integerValue_ = value; }
    double DoubleValue() const { return doubleValue_; }
    void SetDoubleValue(double value) { doubleValue_ = value; }
    const QString& StringValue() const { return stringValue_; }
    void SetStringValue(const QString& value) { stringValue_ = value; }

    Variant GetValue();

    bool ResetAtInit() const override { return true; }
    void Reset() override;
    void Compute() override;
    void SetText(const QString& value) override;
    QString GetRawText() override;
    QString GetDescription() override;
    QString GetDefaultPropHint() override;
    void GetDefaultPropEnumNames(TStrings* list) override;
    void ConvertVersion(int version) override;
    void DefineProperties(TFiler* filer) override;

protected:
    void FillDrawCommand(TppDrawCommand* command) override;
    void WriteCacheFields(TppCacheRecord& record) const override;
    void ReadCacheFields(const TppCacheRecord& record) override;

private:
    bool IsDesigning() const;

    TppCalcType calcType_ = ctDate;
    TppDataType customType_ = dtDateTime;
    bool booleanValue_ = false;
    double dateTimeValue_ = 0;
    int integerValue_ = 0;
    double doubleValue_ = 0;
    QString stringValue_;
};

// The data type of a calculation kind's value.
TppDataType ppCalcTypeToDataType(TppCalcType calcType);
// The CustomType an old layout's "DataType" identifier stands for; false for any other.
bool ppOldFieldTypeToDataType(const QString& ident, TppDataType& dataType);
