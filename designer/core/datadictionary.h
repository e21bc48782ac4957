#pragma once
// The data dictionary: names the pipelines and columns that hold the table names, field
// names and joins the data tools look up, with the database settings its builder uses.

#include "designer/core/datasettings.h"
#include "report/foundation/communicator.h"

#include <QString>

class TppDataDictionary;
class TppDataPipeline;
class TStringList;

// Each column-name object names the columns of one of the dictionary's pipelines; every
// name defaults to its own property name.
class TppTableFieldNames : public TPersistent {
    RL_CLASS(TppTableFieldNames, TPersistent)
public:
    explicit TppTableFieldNames(TppDataDictionary* dictionary) : dictionary_(dictionary) {}
    // Copies from the same class only; any other source is ignored.
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    QString TableName = QStringLiteral("TableName");
    QString TableAlias = QStringLiteral("TableAlias");

private:
    TppDataDictionary* dictionary_;
};

class TppFieldFieldNames : public TPersistent {
    RL_CLASS(TppFieldFieldNames, TPersistent)
public:
    explicit TppFieldFieldNames(TppDataDictionary* dictionary) : dictionary_(dictionary) {}
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    QString AutoSearch = QStringLiteral("AutoSearch");
    QString DataType = QStringLiteral("DataType");
    QString FieldAlias = QStringLiteral("FieldAlias");
    QString FieldName = QStringLiteral("FieldName");
    QString Mandatory = QStringLiteral("Mandatory");
    QString Searchable = QStringLiteral("Searchable");
    QString Selectable = QStringLiteral("Selectable");
    QString Sortable = QStringLiteral("Sortable");
    QString TableName = QStringLiteral("TableName");

private:
    TppDataDictionary* dictionary_;
};

class TppJoinFieldNames : public TPersistent {
    RL_CLASS(TppJoinFieldNames, TPersistent)
public:
    explicit TppJoinFieldNames(TppDataDictionary* dictionary) : dictionary_(dictionary) {}
    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    QString TableName1 = QStringLiteral("TableName1");
    QString TableName2 = QStringLiteral("TableName2");
    QString JoinType = QStringLiteral("JoinType");
    QString FieldNames1 = QStringLiteral("FieldNames1");
    QString FieldNames2 = QStringLiteral("FieldNames2");
    QString Operators = QStringLiteral("Operators");

private:
    TppDataDictionary* dictionary_;
};

class TppDataDictionary : public TppCommunicator {
    RL_CLASS(TppDataDictionary, TppCommunicator)
public:
    explicit TppDataDictionary(TComponent* owner);
    ~TppDataDictionary() override;
    void BeforeDestruction() override;

    // Copies every setting from another dictionary (the cache is emptied).
    void Assign(TPersistent* source) override;
    // A pipeline being freed is forgotten.
    void Notify(TppCommunicator* communicator, int operation) override;

    bool AllowManualJoins() const { return allowManualJoins_; }
    void SetAllowManualJoins(bool value) { allowManualJoins_ = value; }
    bool AutoJoin() const { return autoJoin_; }
    void SetAutoJoin(bool value) { autoJoin_ = value; }
    bool UseTableOwnerName() const { return useTableOwnerName_; }
    void SetUseTableOwnerName(bool value) { useTableOwnerName_ = value; }
    bool ValidateFieldNames() const { return validateFieldNames_; }
    void SetValidateFieldNames(bool value) { validateFieldNames_ = value; }
    bool ValidateTableNames() const { return validateTableNames_; }
    void SetValidateTableNames(bool value) { validateTableNames_ = value; }

    TppBasicDataSettings* BuilderSettings() const { return builderSettings_; }
    void SetBuilderSettings(TppBasicDataSettings* value);
    TppTableFieldNames* TableFieldNames() const { return tableFieldNames_; }
    void SetTableFieldNames(TppTableFieldNames* value);
    TppFieldFieldNames* FieldFieldNames() const { return fieldFieldNames_; }
    void SetFieldFieldNames(TppFieldFieldNames* value);
    TppJoinFieldNames* JoinFieldNames() const { return joinFieldNames_; }
    void SetJoinFieldNames(TppJoinFieldNames* value);

    TppDataPipeline* TablePipeline() const { return tablePipeline_; }
    void SetTablePipeline(TppDataPipeline* value);
    TppDataPipeline* FieldPipeline() const { return fieldPipeline_; }
    void SetFieldPipeline(TppDataPipeline* value);
    TppDataPipeline* JoinPipeline() const { return joinPipeline_; }
    // Unless loading or read, AutoJoin follows whether a join pipeline is set.
    void SetJoinPipeline(TppDataPipeline* value);

    // Names looked up before, each with an object the dictionary owns.
    TStringList* Cache() const { return cache_; }
    void ClearCache();

private:
    void Relink(TppDataPipeline*& slot, TppDataPipeline* value);

    bool allowManualJoins_ = false;
    bool autoJoin_ = false;
    bool useTableOwnerName_ = false;
    bool validateFieldNames_ = true;
    bool validateTableNames_ = true;
    TppBasicDataSettings* builderSettings_;
    TppTableFieldNames* tableFieldNames_;
    TppFieldFieldNames* fieldFieldNames_;
    TppJoinFieldNames* joinFieldNames_;
    TppDataPipeline* tablePipeline_ = nullptr;
    TppDataPipeline* fieldPipeline_ = nullptr;
    TppDataPipeline* joinPipeline_ = nullptr;
    TStringList* cache_;
};
