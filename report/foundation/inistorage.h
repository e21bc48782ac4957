#pragma once
// Settings storage: the designer, its tools and dialogs keep values by section and key in
// the storage kind chosen by the designer component. Each use makes a fresh storage
// object and frees it; nothing is cached between uses.

#include "platform/core/datetime.h"
#include "platform/core/object.h"

#include <QString>
#include <functional>

class TCustomIniFile;
class TppIniStorage;

// A class reference for storage kinds: the class-level operations and the virtual
// constructor taking the storage name.
struct TppIniStorageClassInfo {
    TClass Class;
    QString (*GetDescription)();
    QString (*GetDefaultName)();
    TppIniStorage* (*Create)(const QString& storageName);
};
using TppIniStorageClass = const TppIniStorageClassInfo*;

// The class reference of a storage kind T (T provides static Description/DefaultName).
template <class T> TppIniStorageClass ppIniStorageClassOf() {
    static const TppIniStorageClassInfo info{
        T::StaticClass(), &T::Description, &T::DefaultName,
        [](const QString& name) -> TppIniStorage* { return NewObject<T>(name); }};
    return &info;
}

class TppIniStorage : public TObject {
    RL_CLASS(TppIniStorage, TObject)
public:
    TppIniStorage() = default;

    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& key) = 0;
    virtual bool ReadBool(const QString& section, const QString& key, bool def) = 0;
    virtual TDateTime ReadDate(const QString& section, const QString& key, TDateTime def) = 0;
    virtual TDateTime ReadDateTime(const QString& section, const QString& key, TDateTime def) = 0;
    virtual double ReadFloat(const QString& section, const QString& key, double def) = 0;
    virtual int ReadInteger(const QString& section, const QString& key, int def) = 0;
    virtual QString ReadString(const QString& section, const QString& key, const QString& def) = 0;
    virtual TDateTime ReadTime(const QString& section, const QString& key, TDateTime def) = 0;
    virtual void WriteBool(const QString& section, const QString& key, bool value) = 0;
    virtual void WriteDate(const QString& section, const QString& key, TDateTime value) = 0;
    virtual void WriteDateTime(const QString& section, const QString& key, TDateTime value) = 0;
    virtual void WriteFloat(const QString& section, const QString& key, double value) = 0;
    virtual void WriteInteger(const QString& section, const QString& key, int value) = 0;
    virtual void WriteString(const QString& section, const QString& key, const QString& value) = 0;
    virtual void WriteTime(const QString& section, const QString& key, TDateTime value) = 0;

protected:
    ~TppIniStorage() override = default;
};

// Storage over a platform ini object, made by CreateIniFile once the object is built.
class TppCustomIniFileStorage : public TppIniStorage {
    RL_CLASS(TppCustomIniFileStorage, TppIniStorage)
public:
    explicit TppCustomIniFileStorage(const QString& storageName);

    const QString& StorageName() const { return storageName_; }
    TCustomIniFile* IniFile() const { return iniFile_; }

    void AfterConstruction() override;

    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& key) override;
    bool ReadBool(const QString& section, const QString& key, bool def) override;
    TDateTime ReadDate(const QString& section, const QString& key, TDateTime def) override;
    TDateTime ReadDateTime(const QString& section, const QString& key, TDateTime def) override;
    double ReadFloat(const QString& section, const QString& key, double def) override;
    int ReadInteger(const QString& section, const QString& key, int def) override;
    QString ReadString(const QString& section, const QString& key, const QString& def) override;
    TDateTime ReadTime(const QString& section, const QString& key, TDateTime def) override;
    void WriteBool(const QString& section, const QString& key, bool value) override;
    void WriteDate(const QString& section, const QString& key, TDateTime value) override;
    void WriteDateTime(const QString& section, const QString& key, TDateTime value) override;
    void WriteFloat(const QString& section, const QString& key, double value) override;
    void WriteInteger(const QString& section, const QString& key, int value) override;
    void WriteString(const QString& section, const QString& key, const QString& value) override;
    void WriteTime(const QString& section, const QString& key, TDateTime value) override;

protected:
    ~TppCustomIniFileStorage() override;
    virtual TCustomIniFile* CreateIniFile(const QString& storageName) = 0;

private:
    TCustomIniFile& Ini() const;

    QString storageName_;
    TCustomIniFile* iniFile_ = nullptr;
};

// An ini file; "($WINSYS)\" stands for the user's configuration folder.
class TppIniFile : public TppCustomIniFileStorage {
    RL_CLASS(TppIniFile, TppCustomIniFileStorage)
public:
    explicit TppIniFile(const QString& storageName) : TppCustomIniFileStorage(storageName) {}
    static QString Description();
    static QString DefaultName();
    static TppIniStorageClass Class() { return ppIniStorageClassOf<TppIniFile>(); }

protected:
    TCustomIniFile* CreateIniFile(const QString& storageName) override;
};

// A key of the registry stand-in under the current user: sections are subkeys.
class TppRegistry : public TppCustomIniFileStorage {
    RL_CLASS(TppRegistry, TppCustomIniFileStorage)
public:
    explicit TppRegistry(const QString& storageName) : TppCustomIniFileStorage(storageName) {}
    static QString Description();
    static QString DefaultName();
    static TppIniStorageClass Class() { return ppIniStorageClassOf<TppRegistry>(); }

protected:
    TCustomIniFile* CreateIniFile(const QString& storageName) override;
};

// The registered storage kinds, in registration order.
class TppIniStoragePlugIns {
public:
    static void Register(TppIniStorageClass cls);
    static void UnRegister(TppIniStorageClass cls);
    // The first registered kind whose description equals typeName without regard to
    // case; none when no kind has that name.
    static TppIniStorageClass GetPlugInClass(const QString& typeName);
    static int Count();
    static TppIniStorageClass PlugIn(int index);
};

// The process-wide current storage kind and name.
class TppIniStoragePlugIn {
public:
    static void SetStorageClass(TppIniStorageClass cls);
    static TppIniStorageClass GetStorageClass();
    static void SetStorageName(const QString& name);
    static QString GetStorageName();
    // A new storage of the current kind with the current name; the caller frees it.
    static TppIniStorage* CreateInstance();
};

// A whole number kept in the storage, held to least..most (what the value's own dialog or
// setter takes): a missing, damaged or hand-edited value reads as def.
int ppReadBoundedInteger(TppIniStorage* storage, const QString& section, const QString& key,
                         int least, int most, int def);

// Runs write, which writes settings. Settings that cannot be written cost the settings
// only: the failure is said in a warning box, once per reason in the program's run (the
// next window that closes would only say it again), and the caller goes on.
void ppWriteSettings(const std::function<void()>& write);

void ppIniStorageStartup();
void ppIniStorageShutdown();
