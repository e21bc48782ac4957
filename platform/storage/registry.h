#pragma once
// The registry stand-in: a per-user store of typed values under keys, one file per root
// in the "registry" folder beside the settings files (so it never mixes with ini files).
// Key paths use "\"; keys and value names compare without regard to case. Every change
// reaches the file at once.

#include "platform/core/exceptions.h"
#include "platform/core/object.h"
#include "platform/storage/inifiles.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TStrings;

RL_DECLARE_EXCEPTION(ERegistryException, Exception);

enum TRootKey {
    HKEY_CLASSES_ROOT,
    HKEY_CURRENT_USER,
    HKEY_LOCAL_MACHINE,
    HKEY_USERS,
    HKEY_CURRENT_CONFIG
};

enum TRegDataType {
    rdUnknown,
    rdString,
    rdExpandString,
    rdInteger,
    rdBinary,
    rdFloat
};

struct TRegStore;

class TRegistry : public TObject {
    RL_CLASS(TRegistry, TObject)
public:
    TRegistry();

    TRootKey RootKey() const { return root_; }
    // Closes the current key.
    void SetRootKey(TRootKey root);
    // The open key's path from the root, without a leading "\"; empty at the root.
    const QString& CurrentPath() const { return current_; }
    // The file that holds the root's keys.
    QString StoreFileName() const;

    // A path beginning with "\" starts at the root, any other at the open key. False when
    // the key is missing and canCreate is false.
    bool OpenKey(const QString& key, bool canCreate);
    bool OpenKeyReadOnly(const QString& key);
    void CloseKey();
    bool CreateKey(const QString& key);
    // Deletes the key with its values and subkeys.
    bool DeleteKey(const QString& key);
    bool KeyExists(const QString& key);
    bool HasSubKeys();
    // Names of the open key's direct subkeys and of its values.
    void GetKeyNames(TStrings* strings);
    void GetValueNames(TStrings* strings);

    bool ValueExists(const QString& name);
    bool DeleteValue(const QString& name);
    TRegDataType GetDataType(const QString& name);
    // Bytes of the stored value (strings in UTF-16 with the terminator); -1 when missing.
    int GetDataSize(const QString& name);

    // Reads raise ERegistryException for a missing value (ReadString gives "" instead)
    // and for a value of another type; writes raise it when the key is read-only or the
    // file cannot be written.
    QString ReadString(const QString& name);
    void WriteString(const QString& name, const QString& value);
    void WriteExpandString(const QString& name, const QString& value);
    int ReadInteger(const QString& name);
    void WriteInteger(const QString& name, int value);
    bool ReadBool(const QString& name);
    void WriteBool(const QString& name, bool value);
    double ReadFloat(const QString& name);
    void WriteFloat(const QString& name, double value);
    QByteArray ReadBinaryData(const QString& name);
    void WriteBinaryData(const QString& name, const QByteArray& data);

protected:
    ~TRegistry() override;

private:
    TRegStore& Store();
    void Save();
    QString Resolve(const QString& key) const;
    void CheckWritable(const QString& name) const;
    [[noreturn]] void TypeError(const QString& name) const;

    TRootKey root_ = HKEY_CURRENT_USER;
    QString current_;
    bool readOnly_ = false;
    std::unique_ptr<TRegStore> store_;
};

// Ini access over the registry: the file name is a key under HKEY_CURRENT_USER, sections
// are its subkeys and keys are values. Values of another type than asked convert when
// they can and give the default when they cannot.
class TRegistryIniFile : public TCustomIniFile {
    RL_CLASS(TRegistryIniFile, TCustomIniFile)
public:
    explicit TRegistryIniFile(const QString& keyName);

    TRegistry* RegIniFile() const { return reg_; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) override;
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    int ReadInteger(const QString& section, const QString& ident, int def) override;
    void WriteInteger(const QString& section, const QString& ident, int value) override;
    bool ReadBool(const QString& section, const QString& ident, bool def) override;
    void WriteBool(const QString& section, const QString& ident, bool value) override;
    double ReadFloat(const QString& section, const QString& ident, double def) override;
    void WriteFloat(const QString& section, const QString& ident, double value) override;
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime def) override;
    TDateTime ReadDateTime(const QString& section, const QString& ident, TDateTime def) override;
    TDateTime ReadTime(const QString& section, const QString& ident, TDateTime def) override;
    void WriteDate(const QString& section, const QString& ident, TDateTime value) override;
    void WriteDateTime(const QString& section, const QString& ident, TDateTime value) override;
    void WriteTime(const QString& section, const QString& ident, TDateTime value) override;

    void ReadSection(const QString& section, TStrings* strings) override;
    void ReadSections(TStrings* strings) override;
    void ReadSectionValues(const QString& section, TStrings* strings) override;
    bool SectionExists(const QString& section) override;
    bool ValueExists(const QString& section, const QString& ident) override;
    void EraseSection(const QString& section) override;
    void DeleteKey(const QString& section, const QString& ident) override;

protected:
    ~TRegistryIniFile() override;

private:
    bool OpenSection(const QString& section, bool create);
    TDateTime ReadFloatValue(const QString& section, const QString& ident, TDateTime def);

    TRegistry* reg_;
};
