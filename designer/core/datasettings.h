#pragma once
// The data-access settings the designer component carries for designing data: which
// database and session kind, the database's type, collation and SQL dialect, whether SQL
// may be edited, and the data dictionary to look names up in. They are streamed with the
// designer component and kept in the settings storage (section "DataAccess"); nothing in
// the library reaches a database through them.

#include "platform/core/persistent.h"
#include "report/foundation/types.h"

#include <QString>

class TComponent;
class TppCommunicator;
class TppIniStorage;

class TppBasicDataSettings : public TPersistent {
    RL_CLASS(TppBasicDataSettings, TPersistent)
public:
    // parent: the designer component (or data dictionary) whose state makes the settings
    // live.
    explicit TppBasicDataSettings(TppCommunicator* parent);

    void Assign(TPersistent* source) override;
    TPersistent* GetOwner() const override;

    QString DatabaseName() const { return databaseName_; }
    virtual void SetDatabaseName(const QString& value);
    QString SessionType() const { return sessionType_; }
    // Live: the database name is emptied.
    virtual void SetSessionType(const QString& value);
    virtual void SaveToIniStorage(TppIniStorage* storage);
    virtual void LoadFromIniStorage(TppIniStorage* storage, TComponent* owner);

    TppCommunicator* Parent() const { return parent_; }
    // Changes are reported only while the parent is neither loaded, read nor destroyed and
    // no Assign runs.
    bool Live() const;
    TNotifyEvent OnChange;

protected:
    void Changed();
    void StoreDatabaseName(const QString& value) { databaseName_ = value; }
    void StoreSessionType(const QString& value) { sessionType_ = value; }
    bool active_ = true;

private:
    TppCommunicator* parent_;
    QString databaseName_;
    QString sessionType_ = QStringLiteral("BDESession");
};

class TppDataSettings : public TppBasicDataSettings {
    RL_CLASS(TppDataSettings, TppBasicDataSettings)
public:
    explicit TppDataSettings(TppCommunicator* parent);

    // Copies every setting from other data settings, then reports the change.
    void Assign(TPersistent* source) override;
    void SetSessionType(const QString& value) override;
    void SaveToIniStorage(TppIniStorage* storage) override;
    void LoadFromIniStorage(TppIniStorage* storage, TComponent* owner) override;

    bool AllowEditSQL() const { return allowEditSQL_; }
    void SetAllowEditSQL(bool value);
    TppCollationType CollationType() const { return collationType_; }
    void SetCollationType(TppCollationType value);
    // Live: collation, GUID collation and case sensitivity follow the database type.
    TppDatabaseType DatabaseType() const { return databaseType_; }
    void SetDatabaseType(TppDatabaseType value);
    // The data dictionary component; forgotten when it is freed.
    TppCommunicator* DataDictionary() const { return dataDictionary_; }
    void SetDataDictionary(TppCommunicator* value);
    TppGuidCollationType GuidCollationType() const { return guidCollationType_; }
    void SetGuidCollationType(TppGuidCollationType value);
    bool IsCaseSensitive() const { return isCaseSensitive_; }
    void SetIsCaseSensitive(bool value);
    TppSQLType SQLType() const { return sqlType_; }
    void SetSQLType(TppSQLType value);
    bool UseDataDictionary() const { return useDataDictionary_; }
    void SetUseDataDictionary(bool value);

private:
    bool allowEditSQL_ = false;
    TppCollationType collationType_ = ctASCII;
    TppDatabaseType databaseType_ = dtParadox;
    TppCommunicator* dataDictionary_ = nullptr;
    TppGuidCollationType guidCollationType_ = gcString;
    bool isCaseSensitive_ = true;
    TppSQLType sqlType_ = sqBDELocal;
    bool useDataDictionary_ = false;
};
