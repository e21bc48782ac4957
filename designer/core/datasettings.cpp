/*
 * Keeps the data-design choices in plain fields and decides when changing one may alter others or
 * raise OnChange. The session and database type setters store their value first and then ask
 * Live(): a live change adjusts dependent settings and reports, while streaming or Assign just
 * stores, so copied values arrive unaltered. Loading from the settings storage writes the fields
 * directly and reports nothing. The dictionary pointer is the exception throughout: it goes
 * through SetDataDictionary, which keeps a notify link on the parent in step with it.
 */
#include "designer/core/datasettings.h"

#include "platform/core/classes.h"
#include "report/foundation/communicator.h"
#include "report/foundation/inistorage.h"

#include <QScopedValueRollback>

// The setters are virtual, so on a TppDataSettings the SessionType entry runs the derived
// override. Neither order of reading the two properties loses the name, because the session setter
// clears it only when Live().
RL_DEFINE_CLASS(TppBasicDataSettings) {
    b.Property("DatabaseName", &TppBasicDataSettings::DatabaseName,
               &TppBasicDataSettings::SetDatabaseName);
    b.Property("SessionType", &TppBasicDataSettings::SessionType,
               &TppBasicDataSettings::SetSessionType);
}

RL_DEFINE_CLASS(TppDataSettings) {
    b.Property("AllowEditSQL", &TppDataSettings::AllowEditSQL, &TppDataSettings::SetAllowEditSQL);
    b.Property("CollationType", &TppDataSettings::CollationType, &TppDataSettings::SetCollationType)
        .Default(ctASCII);
    // Always stored: a default unlike the value at creation would read back wrong.
    b.Property("DatabaseType", &TppDataSettings::DatabaseType, &TppDataSettings::SetDatabaseType);
    b.Property("DataDictionary", &TppDataSettings::DataDictionary,
               &TppDataSettings::SetDataDictionary);
    b.Property("GuidCollationType", &TppDataSettings::GuidCollationType,
               &TppDataSettings::SetGuidCollationType);
    b.Property("IsCaseSensitive", &TppDataSettings::IsCaseSensitive,
               &TppDataSettings::SetIsCaseSensitive);
    b.Property("SQLType", &TppDataSettings::SQLType, &TppDataSettings::SetSQLType);
    b.Property("UseDataDictionary", &TppDataSettings::UseDataDictionary,
               &TppDataSettings::SetUseDataDictionary)
        .Default(false);
}

namespace {

// Both classes load and save under this one section; changing the text would leave earlier saved
// values unread.
const QString kDataAccessSection = QStringLiteral("DataAccess");

} // namespace

// --- basic settings ------------------------------------------------------------------------------

TppBasicDataSettings::TppBasicDataSettings(TppCommunicator* parent) : parent_(parent) {}

TPersistent* TppBasicDataSettings::GetOwner() const {
    return parent_;
}

// Without a parent the settings are never live. The parent's state is asked afresh on each call,
// so the same setter is silent while the parent loads and reports afterwards.
bool TppBasicDataSettings::Live() const {
    if (!parent_ || !active_) return false;
    const TComponentState state = parent_->ComponentState();
    return !state.Contains(csLoading) && !state.Contains(csReading) &&
           !state.Contains(csDestroying);
}

void TppBasicDataSettings::Changed() {
    if (Live() && OnChange) OnChange(this);
}

// With active_ false, SetSessionType cannot clear the database name copied just before it, and no
// OnChange is raised. The setters are virtual, so this also fills a TppDataSettings from a plain
// basic source. A source of another kind goes to the inherited Assign.
void TppBasicDataSettings::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TppBasicDataSettings*>(source);
    if (!other) return inherited::Assign(source);
    QScopedValueRollback off(active_, false);
    SetDatabaseName(other->databaseName_);
    SetSessionType(other->sessionType_);
}

void TppBasicDataSettings::SetDatabaseName(const QString& value) {
    databaseName_ = value;
    Changed();
}

// A database name belongs to its session type, so a live change drops it, even when the same type
// is set again. The new type is stored before the Live() test, because streaming and Assign need
// it too.
void TppBasicDataSettings::SetSessionType(const QString& value) {
    sessionType_ = value;
    if (!Live()) return;
    databaseName_.clear();
    Changed();
}

// Writes the fields, not the setters: on a live object SetSessionType would clear the name read
// just before and raise OnChange.
void TppBasicDataSettings::LoadFromIniStorage(TppIniStorage* storage, TComponent*) {
    // No database is ever opened through these settings: an unknown database has no name.
    databaseName_ =
        storage->ReadString(kDataAccessSection, QStringLiteral("DatabaseName"), QString());
    sessionType_ = storage->ReadString(kDataAccessSection, QStringLiteral("SessionType"),
                                       QStringLiteral("BDESession"));
}

void TppBasicDataSettings::SaveToIniStorage(TppIniStorage* storage) {
    storage->WriteString(kDataAccessSection, QStringLiteral("DatabaseName"), databaseName_);
    storage->WriteString(kDataAccessSection, QStringLiteral("SessionType"), sessionType_);
}

// --- data settings -------------------------------------------------------------------------------

TppDataSettings::TppDataSettings(TppCommunicator* parent) : TppBasicDataSettings(parent) {}

void TppDataSettings::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TppDataSettings*>(source)) {
        // The rollback puts back the value active_ had before, and does so at the end of this
        // block, also when an exception leaves it.
        QScopedValueRollback off(active_, false);
        StoreDatabaseName(other->DatabaseName());
        StoreSessionType(other->SessionType());
        allowEditSQL_ = other->allowEditSQL_;
        collationType_ = other->collationType_;
        databaseType_ = other->databaseType_;
        // Goes through the setter, unlike the fields around it, so that this object's own parent
        // is linked to the copied dictionary.
        SetDataDictionary(other->dataDictionary_);
        guidCollationType_ = other->guidCollationType_;
        isCaseSensitive_ = other->isCaseSensitive_;
        sqlType_ = other->sqlType_;
        useDataDictionary_ = other->useDataDictionary_;
    } else {
        inherited::Assign(source);
    }
    // Runs after the rollback has ended, so a live object reports the whole copy once instead of
    // once per setting.
    Changed();
}

// Replaces the base version instead of calling it, so that the SQL type is adjusted before the
// single report. Example: going live from BDESession with sqBDELocal to another session type
// empties the name and gives sqSQL1; a SQL type other than sqBDELocal is kept.
void TppDataSettings::SetSessionType(const QString& value) {
    StoreSessionType(value);
    if (!Live()) return;
    StoreDatabaseName({});
    if (value != QLatin1String("BDESession") && sqlType_ == sqBDELocal) sqlType_ = sqSQL1;
    Changed();
}

void TppDataSettings::SetAllowEditSQL(bool value) {
    allowEditSQL_ = value;
    Changed();
}

void TppDataSettings::SetCollationType(TppCollationType value) {
    collationType_ = value;
    Changed();
}

// A live change overwrites the three dependent settings, including ones set by hand, so they must
// be set after the type. Example: dtParadox gives ctASCII, gcString and case sensitive; dtMSAccess
// gives ctANSI, gcMSAccess and not case sensitive. When not live, stored values of the three stay
// as read.
void TppDataSettings::SetDatabaseType(TppDatabaseType value) {
    databaseType_ = value;
    if (!Live()) return;
    collationType_ =
        value == dtAdvantage || value == dtInterBase || value == dtParadox ? ctASCII : ctANSI;
    guidCollationType_ = value == dtMSAccess      ? gcMSAccess
                         : value == dtMSSQLServer ? gcMSSQLServer
                                                  : gcString;
    isCaseSensitive_ = value == dtParadox;
    Changed();
}

// The old link is removed before the pointer changes, since it is needed to name the dictionary to
// unlink. Setting the same dictionary again returns early and adds no second link. This setter
// does not raise OnChange.
void TppDataSettings::SetDataDictionary(TppCommunicator* value) {
    if (value == dataDictionary_) return;
    if (dataDictionary_ && Parent()) Parent()->RemoveNotifyLink(dataDictionary_);
    dataDictionary_ = value;
    if (dataDictionary_ && Parent()) Parent()->AddNotifyLink(dataDictionary_);
}

void TppDataSettings::SetGuidCollationType(TppGuidCollationType value) {
    guidCollationType_ = value;
    Changed();
}

void TppDataSettings::SetIsCaseSensitive(bool value) {
    isCaseSensitive_ = value;
    Changed();
}

void TppDataSettings::SetSQLType(TppSQLType value) {
    sqlType_ = value;
    Changed();
}

void TppDataSettings::SetUseDataDictionary(bool value) {
    useDataDictionary_ = value;
    Changed();
}

void TppDataSettings::LoadFromIniStorage(TppIniStorage* storage, TComponent* owner) {
    inherited::LoadFromIniStorage(storage, owner);
    // A value outside the enumeration (a hand-edited file) reads as the default.
    auto ordinal = [storage](const char* key, int def, int last) {
        return ppReadBoundedInteger(storage, kDataAccessSection, QLatin1String(key), 0, last, def);
    };
    // The last argument is the highest ordinal accepted, so a member added after dtOther,
    // ctVariant or sqSQL2 needs its bound moved, or its stored value reads as the default.
    databaseType_ = static_cast<TppDatabaseType>(ordinal("DatabaseType", dtParadox, dtOther));
    collationType_ = static_cast<TppCollationType>(ordinal("CollationType", ctANSI, ctVariant));
    sqlType_ = static_cast<TppSQLType>(ordinal("SQLType", sqBDELocal, sqSQL2));
    // The fallbacks here are not the values of a new object: with no key stored, AllowEditSQL
    // becomes true although it starts as false.
    allowEditSQL_ = storage->ReadBool(kDataAccessSection, QStringLiteral("AllowEditSQL"), true);
    isCaseSensitive_ =
        storage->ReadBool(kDataAccessSection, QStringLiteral("IsCaseSensitive"), false);
    useDataDictionary_ =
        storage->ReadBool(kDataAccessSection, QStringLiteral("UseDataDictionary"), false);
    TppCommunicator* found = nullptr;
    const QString name =
        storage->ReadString(kDataAccessSection, QStringLiteral("DataDictionary"), QString());
    // The class is found by its registered name, so this code does not depend on the dictionary's
    // header. The stored user name is matched without regard to case and the first match wins.
    // With no name, class, parent or match, found stays null and the current dictionary is
    // dropped.
    TClass dictionaryClass = GetClass(QStringLiteral("TppDataDictionary"));
    if (!name.isEmpty() && dictionaryClass && Parent()) {
        TppCommunicatorPickList dictionaries(Parent(), dictionaryClass);
        for (int i = 0; i < dictionaries.Count() && !found; ++i)
            if (dictionaries.Get(i).compare(name, Qt::CaseInsensitive) == 0)
                found = dynamic_cast<TppCommunicator*>(dictionaries.GetObject(i));
    }
    // Linked, so that freeing the dictionary clears it here.
    SetDataDictionary(found);
}

void TppDataSettings::SaveToIniStorage(TppIniStorage* storage) {
    inherited::SaveToIniStorage(storage);
    // Enumerations are stored as their ordinals, so reordering their members would change the
    // meaning of settings already saved.
    storage->WriteInteger(kDataAccessSection, QStringLiteral("CollationType"), collationType_);
    storage->WriteInteger(kDataAccessSection, QStringLiteral("DatabaseType"), databaseType_);
    storage->WriteInteger(kDataAccessSection, QStringLiteral("SQLType"), sqlType_);
    storage->WriteBool(kDataAccessSection, QStringLiteral("AllowEditSQL"), allowEditSQL_);
    storage->WriteBool(kDataAccessSection, QStringLiteral("IsCaseSensitive"), isCaseSensitive_);
    storage->WriteBool(kDataAccessSection, QStringLiteral("UseDataDictionary"), useDataDictionary_);
    // A cleared dictionary must not come back from an earlier save.
    if (dataDictionary_)
        storage->WriteString(kDataAccessSection, QStringLiteral("DataDictionary"),
                             dataDictionary_->GetUserName());
    else
        storage->DeleteKey(kDataAccessSection, QStringLiteral("DataDictionary"));
}
