/*
 * Keeps settings by section and key behind a storage kind that can be swapped at run time.
 * CreateInstance passes the current name to the current class reference, and the object it gets
 * forwards each read and write to a platform ini object. The list of registered kinds serves
 * lookup by description or index only; the current kind is held apart from it and need not be
 * registered. Startup fills this process-wide state, and shutdown empties the list and the name.
 */
#include "report/foundation/inistorage.h"

#include "platform/core/exceptions.h"
#include "platform/storage/inifiles.h"
#include "platform/storage/registry.h"
#include "platform/ui/dialogs.h"
#include "report/foundation/language.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <vector>

RL_DEFINE_CLASS(TppIniStorage) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppCustomIniFileStorage) {
    b.Abstract();
}
RL_DEFINE_CLASS(TppIniFile) {}
RL_DEFINE_CLASS(TppRegistry) {}

namespace {

const QString kWinSysPrefix = QStringLiteral("($WINSYS)\\");

// The list is null until the first registration or startup, and again after shutdown, so each user
// of it tests for null. A function-local static also exists before its first use, whichever source
// file asks first.
std::unique_ptr<std::vector<TppIniStorageClass>>& PlugInList() {
    static std::unique_ptr<std::vector<TppIniStorageClass>> list;
    return list;
}

// Starts as the ini file kind, so a storage can be created even before startup has run.
TppIniStorageClass& CurrentClass() {
    static TppIniStorageClass cls = TppIniFile::Class();
    return cls;
}

QString& CurrentName() {
    static QString name = TppIniFile::DefaultName();
    return name;
}

} // namespace

// Only the name is kept here. CreateIniFile is virtual, and a call from this constructor could not
// reach the derived class's override.
TppCustomIniFileStorage::TppCustomIniFileStorage(const QString& storageName)
    : storageName_(storageName) {}

// The ini object belongs to this storage. It is null when construction ended before CreateIniFile
// returned one.
TppCustomIniFileStorage::~TppCustomIniFileStorage() {
    if (iniFile_) iniFile_->Free();
}

// By now the derived part exists, so the virtual call picks the ini file or the registry version.
void TppCustomIniFileStorage::AfterConstruction() {
    inherited::AfterConstruction();
    iniFile_ = CreateIniFile(storageName_);
}

// The section and key methods below all go through this check, so a storage whose
// AfterConstruction has not run raises EInvalidOperation instead of using a null pointer.
TCustomIniFile& TppCustomIniFileStorage::Ini() const {
    if (!iniFile_) throw EInvalidOperation(QStringLiteral("Settings storage has no ini object"));
    return *iniFile_;
}

void TppCustomIniFileStorage::EraseSection(const QString& section) {
    Ini().EraseSection(section);
}

void TppCustomIniFileStorage::DeleteKey(const QString& section, const QString& key) {
    Ini().DeleteKey(section, key);
}
// The readers hand def on to the ini object, which decides when it applies; nothing is checked or
// converted at this level.
bool TppCustomIniFileStorage::ReadBool(const QString& section, const QString& key, bool def) {
    return Ini().ReadBool(section, key, def);
}
TDateTime TppCustomIniFileStorage::ReadDate(const QString& section, const QString& key,
                                            TDateTime def) {
    return Ini().ReadDate(section, key, def);
}
TDateTime TppCustomIniFileStorage::ReadDateTime(const QString& section, const QString& key,
                                                TDateTime def) {
    return Ini().ReadDateTime(section, key, def);
}
double TppCustomIniFileStorage::ReadFloat(const QString& section, const QString& key, double def) {
    return Ini().ReadFloat(section, key, def);
}
int TppCustomIniFileStorage::ReadInteger(const QString& section, const QString& key, int def) {
    return Ini().ReadInteger(section, key, def);
}
QString TppCustomIniFileStorage::ReadString(const QString& section, const QString& key,
                                            const QString& def) {
    return Ini().ReadString(section, key, def);
}
TDateTime TppCustomIniFileStorage::ReadTime(const QString& section, const QString& key,
                                            TDateTime def) {
    return Ini().ReadTime(section, key, def);
}
void TppCustomIniFileStorage::WriteBool(const QString& section, const QString& key, bool value) {
    Ini().WriteBool(section, key, value);
}
void TppCustomIniFileStorage::WriteDate(const QString& section, const QString& key,
                                        TDateTime value) {
    Ini().WriteDate(section, key, value);
}
void TppCustomIniFileStorage::WriteDateTime(const QString& section, const QString& key,
                                            TDateTime value) {
    Ini().WriteDateTime(section, key, value);
}
void TppCustomIniFileStorage::WriteFloat(const QString& section, const QString& key, double value) {
    Ini().WriteFloat(section, key, value);
}
void TppCustomIniFileStorage::WriteInteger(const QString& section, const QString& key, int value) {
    Ini().WriteInteger(section, key, value);
}
void TppCustomIniFileStorage::WriteString(const QString& section, const QString& key,
                                          const QString& value) {
    Ini().WriteString(section, key, value);
}
void TppCustomIniFileStorage::WriteTime(const QString& section, const QString& key,
                                        TDateTime value) {
    Ini().WriteTime(section, key, value);
}

// This is the name GetPlugInClass matches, so changing it breaks lookups by the old one.
QString TppIniFile::Description() {
    return QStringLiteral("IniFile");
}

QString TppIniFile::DefaultName() {
    return QStringLiteral("($WINSYS)\\Quorvex.ini");
}

TCustomIniFile* TppIniFile::CreateIniFile(const QString& storageName) {
    // What is left is a bare name (the configuration folder) or a path of its own.
    QString name = storageName;
    // The prefix is removed wherever it occurs and in either case: "($winsys)\Tool.ini" becomes
    // "Tool.ini", while a name without it passes unchanged.
    name.remove(kWinSysPrefix, Qt::CaseInsensitive);
    return NewObject<TIniFile>(name);
}

QString TppRegistry::Description() {
    return QStringLiteral("Registry");
}

QString TppRegistry::DefaultName() {
    return QStringLiteral("Quorvex");
}

// The name is used as given; the "($WINSYS)\" prefix has no meaning for this kind.
TCustomIniFile* TppRegistry::CreateIniFile(const QString& storageName) {
    return NewObject<TRegistryIniFile>(storageName);
}

// A null class is ignored. Repeats are not filtered: a kind registered twice is counted twice and
// takes two UnRegister calls to remove.
void TppIniStoragePlugIns::Register(TppIniStorageClass cls) {
    if (!cls) return;
    auto& list = PlugInList();
    if (!list) list = std::make_unique<std::vector<TppIniStorageClass>>();
    list->push_back(cls);
}

void TppIniStoragePlugIns::UnRegister(TppIniStorageClass cls) {
    auto& list = PlugInList();
    if (!list) return;
    // Comparing pointers is enough because ppIniStorageClassOf returns the address of one static
    // record per storage type.
    auto it = std::find(list->begin(), list->end(), cls);
    if (it != list->end()) list->erase(it);
}

TppIniStorageClass TppIniStoragePlugIns::GetPlugInClass(const QString& typeName) {
    const auto& list = PlugInList();
    if (!list) return nullptr;
    for (TppIniStorageClass cls : *list)
        if (cls->GetDescription().compare(typeName, Qt::CaseInsensitive) == 0) return cls;
    return nullptr;
}

int TppIniStoragePlugIns::Count() {
    const auto& list = PlugInList();
    return list ? static_cast<int>(list->size()) : 0;
}

TppIniStorageClass TppIniStoragePlugIns::PlugIn(int index) {
    const auto& list = PlugInList();
    // Valid indexes run from 0 to Count() - 1: with two kinds registered, 2 throws, and with no
    // list every index does. The test for a negative index must come before the cast to an
    // unsigned type.
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return (*list)[static_cast<std::size_t>(index)];
}

// Null is accepted here and shows up only in CreateInstance, which then throws.
void TppIniStoragePlugIn::SetStorageClass(TppIniStorageClass cls) {
    CurrentClass() = cls;
}

TppIniStorageClass TppIniStoragePlugIn::GetStorageClass() {
    return CurrentClass();
}

void TppIniStoragePlugIn::SetStorageName(const QString& name) {
    CurrentName() = name;
}

QString TppIniStoragePlugIn::GetStorageName() {
    return CurrentName();
}

TppIniStorage* TppIniStoragePlugIn::CreateInstance() {
    TppIniStorageClass cls = CurrentClass();
    if (!cls) throw EInvalidOperation(QStringLiteral("No settings storage class is chosen"));
    return cls->Create(CurrentName());
}

namespace {
constexpr int kSettingsNotSaved = 1250; // "The settings could not be saved. <message>"
} // namespace

int ppReadBoundedInteger(TppIniStorage* storage, const QString& section, const QString& key,
                         int least, int most, int def) {
    const int value = storage->ReadInteger(section, key, def);
    // A value out of range is replaced by def, not moved to the nearest bound: with 1..10 and def
    // 5, a stored 12 reads as 5 and a stored 10 stays 10. The default itself is not checked, so
    // callers must pass one within the bounds.
    return value >= least && value <= most ? value : def;
}

// Only the platform's Exception is caught; anything else thrown by write reaches the caller.
// Values written before the failure are not undone here.
void ppWriteSettings(const std::function<void()>& write) {
    static QSet<QString> told;
    try {
        write();
    } catch (const Exception& e) {
        if (told.contains(e.Message())) return;
        // The message is noted before the box opens, so the same failure arising while the box is
        // up stays silent. The text is the key: a message that differs in any character is told
        // again.
        told.insert(e.Message());
        MessageDlg(ppFormatLanguageText(kSettingsNotSaved, {e.Message()}), mtWarning,
                   TMsgDlgButtons{mbOK});
    }
}

void ppIniStorageStartup() {
    // A new list replaces the old one, so other kinds must be registered after this call to be
    // kept. The ini file kind gets index 0 and the registry kind index 1.
    PlugInList() = std::make_unique<std::vector<TppIniStorageClass>>();
    CurrentClass() = TppIniFile::Class();
    CurrentName() = TppIniFile::DefaultName();
    TppIniStoragePlugIns::Register(TppIniFile::Class());
    TppIniStoragePlugIns::Register(TppRegistry::Class());
}

void ppIniStorageShutdown() {
    TppIniStoragePlugIns::UnRegister(TppIniFile::Class());
    TppIniStoragePlugIns::UnRegister(TppRegistry::Class());
    // Dropping the list also removes kinds that others registered and left in; from here Count()
    // is 0 and GetPlugInClass finds nothing.
    PlugInList().reset();
    CurrentName().clear();
}
