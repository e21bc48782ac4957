#include "platform/storage/registry.h"

#include "platform/core/lists.h"

#include <QFile>
#include <cmath>
#include <vector>

RL_DEFINE_CLASS(TRegistry) {}
RL_DEFINE_CLASS(TRegistryIniFile) {}

struct TRegValue {
    QString Name;
    TRegDataType Type = rdUnknown;
    QString Text;
    qint64 Int = 0;
    double Float = 0;
    QByteArray Binary;
};

struct TRegKey {
    QString Path;
    std::vector<TRegValue> Values;

    TRegValue* Find(const QString& name) {
        for (auto& v : Values)
            if (v.Name.compare(name, Qt::CaseInsensitive) == 0) return &v;
        return nullptr;
    }
};

struct TRegStore {
    std::vector<TRegKey> Keys;
    TFileStamp Stamp;
    bool Loaded = false;
    // Why the file there could not be read; empty when it was read or is not there.
    QString Unreadable;

    TRegKey* Find(const QString& path) {
        for (auto& k : Keys)
            if (k.Path.compare(path, Qt::CaseInsensitive) == 0) return &k;
        return nullptr;
    }
    // Makes the key and every key above it.
    TRegKey* Create(const QString& path) {
        if (TRegKey* k = Find(path)) return k;
        const qsizetype slash = path.lastIndexOf(QLatin1Char('\\'));
        if (slash > 0) Create(path.left(slash));
        Keys.push_back(TRegKey{path, {}});
        return &Keys.back();
    }
};

namespace {

const char* RootName(TRootKey root) {
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG:
        return "HKEY_CURRENT_CONFIG";
    case HKEY_CURRENT_USER:
        break;
    }
    return "HKEY_CURRENT_USER";
}

QString Quote(const QString& s) {
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Reads a quoted string starting at pos; pos ends after the closing quote.
bool Unquote(const QString& line, qsizetype& pos, QString& out) {
    if (pos >= line.size() || line.at(pos) != QLatin1Char('"')) return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return true;
        }
        if (c == QLatin1Char('\\') && pos + 1 < line.size()) {
            c = line.at(++pos);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c == QLatin1Char('r'))
                c = QLatin1Char('\r');
        }
        out += c;
    }
    return false;
}

bool ParseValue(const QString& line, TRegValue& v) {
    qsizetype pos = 0;
    if (line.startsWith(QLatin1Char('@'))) {
        pos = 1;
    } else if (!Unquote(line, pos, v.Name)) {
        return false;
    }
    if (pos >= line.size() || line.at(pos) != QLatin1Char('=')) return false;
    const QString data = line.mid(pos + 1);
    bool ok = false;
    if (data.startsWith(QLatin1Char('"')) || data.startsWith(QLatin1String("expand:\""))) {
        v.Type = data.startsWith(QLatin1Char('"')) ? rdString : rdExpandString;
        qsizetype p = v.Type == rdString ? 0 : 7;
        return Unquote(data, p, v.Text);
    }
    if (data.startsWith(QLatin1String("int:"))) {
        v.Type = rdInteger;
        v.Int = data.mid(4).toLongLong(&ok);
        return ok && v.Int >= INT32_MIN && v.Int <= INT32_MAX;
    }
    if (data.startsWith(QLatin1String("float:"))) {
        v.Type = rdFloat;
        v.Float = data.mid(6).toDouble(&ok);
        return ok;
    }
    if (data.startsWith(QLatin1String("hex:"))) {
        v.Type = rdBinary;
        const QString hex = data.mid(4).remove(QLatin1Char(','));
        if (hex.size() % 2 != 0) return false;
        for (QChar c : hex)
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) return false;
        v.Binary = QByteArray::fromHex(hex.toLatin1());
        return v.Binary.size() * 2 == hex.size();
    }
    return false;
}

QString FormatValue(const TRegValue& v) {
    QString line = v.Name.isEmpty() ? QStringLiteral("@") : Quote(v.Name);
    line += QLatin1Char('=');
    switch (v.Type) {
    case rdString:
        return line + Quote(v.Text);
    case rdExpandString:
        return line + QStringLiteral("expand:") + Quote(v.Text);
    case rdInteger:
        return line + QStringLiteral("int:") + QString::number(v.Int);
    case rdFloat:
        return line + QStringLiteral("float:") + IniFloatToText(v.Float);
    case rdBinary:
    case rdUnknown:
        break;
    }
    return line + QStringLiteral("hex:") + QString::fromLatin1(v.Binary.toHex(','));
}

QString NormalizePath(const QString& path) {
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (auto& p : parts)
        p = p.trimmed();
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

} // namespace

// ---------------------------------------------------------------------------------------
// TRegistry

TRegistry::TRegistry() : store_(std::make_unique<TRegStore>()) {}
TRegistry::~TRegistry() = default;

QString TRegistry::StoreFileName() const {
    return UserConfigDir() + QStringLiteral("/registry/") + QLatin1String(RootName(root_)) +
           QStringLiteral(".reg");
}

void TRegistry::SetRootKey(TRootKey root) {
    if (root == root_) return;
    CloseKey();
    root_ = root;
    store_ = std::make_unique<TRegStore>();
}

TRegStore& TRegistry::Store() {
    TRegStore& s = *store_;
    const QString file = StoreFileName();
    const TFileStamp stamp = FileStampOf(file);
    if (s.Loaded && stamp == s.Stamp) return s;
    s.Keys.clear();
    s.Unreadable.clear();
    if (stamp.Exists) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            s.Unreadable = UnreadableSettingsReason(file, f.errorString());
        } else {
            // A damaged line is dropped; the rest of the file still counts.
            TRegKey* key = nullptr;
            for (QString line : DecodeSettingsText(f.readAll()).split(QLatin1Char('\n'))) {
                if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
                if (line.startsWith(QLatin1Char('['))) {
                    const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
                    key = close > 0 ? s.Create(NormalizePath(line.mid(1, close - 1))) : nullptr;
                    continue;
                }
                TRegValue v;
                if (!key || !ParseValue(line, v)) continue;
                if (TRegValue* old = key->Find(v.Name))
                    *old = v;
                else
                    key->Values.push_back(v);
            }
        }
    }
    s.Stamp = stamp;
    s.Loaded = true;
    return s;
}

void TRegistry::Save() {
    TRegStore& s = *store_;
    QString why;
    if (!s.Unreadable.isEmpty()) {
        why = s.Unreadable;
    } else {
        QString out;
        for (const auto& k : s.Keys) {
            out += QLatin1Char('[') + k.Path + QStringLiteral("]\n");
            for (const auto& v : k.Values)
                out += FormatValue(v) + QLatin1Char('\n');
        }
        why = WriteFileReplacing(StoreFileName(), out.toUtf8(), TMissingFolder::Create);
    }
    if (!why.isEmpty()) {
        s.Loaded = false;
        throw ERegistryException(
            QStringLiteral("Unable to write to %1 (%2)").arg(StoreFileName(), why));
    }
    s.Stamp = FileStampOf(StoreFileName());
}

QString TRegistry::Resolve(const QString& key) const {
    if (key.startsWith(QLatin1Char('\\')) || current_.isEmpty()) return NormalizePath(key);
    return NormalizePath(current_ + QLatin1Char('\\') + key);
}

bool TRegistry::OpenKey(const QString& key, bool canCreate) {
    if (key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        throw ERegistryException(QStringLiteral("Invalid key name \"%1\"").arg(key));
    const QString path = Resolve(key);
    TRegStore& s = Store();
    TRegKey* k = path.isEmpty() ? nullptr : s.Find(path);
    if (!path.isEmpty() && !k) {
        if (!canCreate) return false;
        s.Create(path);
        Save();
    }
    current_ = k ? k->Path : path;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
    const QString path = Resolve(key);
    TRegKey* k = path.isEmpty() ? nullptr : Store().Find(path);
    if (!path.isEmpty() && !k) return false;
    current_ = k ? k->Path : path;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey() {
    current_.clear();
    readOnly_ = false;
}

bool TRegistry::CreateKey(const QString& key) {
    if (key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        throw ERegistryException(QStringLiteral("Invalid key name \"%1\"").arg(key));
    const QString path = Resolve(key);
    TRegStore& s = Store();
    if (path.isEmpty() || s.Find(path)) return !path.isEmpty();
    s.Create(path);
    Save();
    return true;
}

bool TRegistry::DeleteKey(const QString& key) {
    const QString path = Resolve(key);
    if (path.isEmpty()) return false;
    TRegStore& s = Store();
    const QString prefix = path + QLatin1Char('\\');
    const auto before = s.Keys.size();
    std::erase_if(s.Keys, [&](const TRegKey& k) {
        return k.Path.compare(path, Qt::CaseInsensitive) == 0 ||
               k.Path.startsWith(prefix, Qt::CaseInsensitive);
    });
    if (s.Keys.size() == before) return false;
    if (current_.compare(path, Qt::CaseInsensitive) == 0 ||
        current_.startsWith(prefix, Qt::CaseInsensitive))
        CloseKey();
    Save();
    return true;
}

bool TRegistry::KeyExists(const QString& key) {
    const QString path = Resolve(key);
    return path.isEmpty() || Store().Find(path) != nullptr;
}

bool TRegistry::HasSubKeys() {
    TStringList names;
    GetKeyNames(&names);
    return names.Count() > 0;
}

void TRegistry::GetKeyNames(TStrings* strings) {
    strings->BeginUpdate();
    strings->Clear();
    const QString prefix = current_.isEmpty() ? QString() : current_ + QLatin1Char('\\');
    for (const auto& k : Store().Keys)
        if (k.Path.startsWith(prefix, Qt::CaseInsensitive) && k.Path.size() > prefix.size()) {
            const QString rest = k.Path.mid(prefix.size());
            if (!rest.contains(QLatin1Char('\\'))) strings->Add(rest);
        }
    strings->EndUpdate();
}

void TRegistry::GetValueNames(TStrings* strings) {
    strings->BeginUpdate();
    strings->Clear();
    if (TRegKey* k = Store().Find(current_))
        for (const auto& v : k->Values)
            strings->Add(v.Name);
    strings->EndUpdate();
}

bool TRegistry::ValueExists(const QString& name) {
    TRegKey* k = Store().Find(current_);
    return k && k->Find(name);
}

bool TRegistry::DeleteValue(const QString& name) {
    CheckWritable(name);
    TRegKey* k = Store().Find(current_);
    if (!k) return false;
    const auto before = k->Values.size();
    std::erase_if(k->Values, [&](const TRegValue& v) {
        return v.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (k->Values.size() == before) return false;
    Save();
    return true;
}

TRegDataType TRegistry::GetDataType(const QString& name) {
    TRegKey* k = Store().Find(current_);
    TRegValue* v = k ? k->Find(name) : nullptr;
    return v ? v->Type : rdUnknown;
}

int TRegistry::GetDataSize(const QString& name) {
    TRegKey* k = Store().Find(current_);
    TRegValue* v = k ? k->Find(name) : nullptr;
    if (!v) return -1;
    switch (v->Type) {
    case rdString:
    case rdExpandString:
        return static_cast<int>((v->Text.size() + 1) * 2);
    case rdInteger:
        return 4;
    case rdFloat:
        return 8;
    case rdBinary:
    case rdUnknown:
        break;
    }
    return static_cast<int>(v->Binary.size());
}

void TRegistry::CheckWritable(const QString& name) const {
    if (readOnly_)
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void TRegistry::TypeError(const QString& name) const {
    throw ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

namespace {
TRegValue* FindValue(TRegStore& s, const QString& key, const QString& name) {
    TRegKey* k = s.Find(key);
    return k ? k->Find(name) : nullptr;
}
} // namespace

QString TRegistry::ReadString(const QString& name) {
    TRegValue* v = FindValue(Store(), current_, name);
    if (!v) return QString();
    if (v->Type != rdString && v->Type != rdExpandString) TypeError(name);
    return v->Text;
}

int TRegistry::ReadInteger(const QString& name) {
    TRegValue* v = FindValue(Store(), current_, name);
    if (!v) throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->Type != rdInteger) TypeError(name);
    return static_cast<int>(v->Int);
}

bool TRegistry::ReadBool(const QString& name) {
    return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const QString& name) {
    TRegValue* v = FindValue(Store(), current_, name);
    if (!v) throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->Type != rdFloat) TypeError(name);
    return v->Float;
}

QByteArray TRegistry::ReadBinaryData(const QString& name) {
    TRegValue* v = FindValue(Store(), current_, name);
    if (!v) throw ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
    if (v->Type != rdBinary) TypeError(name);
    return v->Binary;
}

namespace {
template <class F> void Put(TRegStore& s, const QString& key, const QString& name, F fill) {
    TRegKey* k = s.Create(key);
    TRegValue* v = k->Find(name);
    if (!v) {
        k->Values.push_back(TRegValue{name});
        v = &k->Values.back();
    }
    TRegValue fresh{v->Name};
    fill(fresh);
    *v = fresh;
}
} // namespace

void TRegistry::WriteString(const QString& name, const QString& value) {
    CheckWritable(name);
    Put(Store(), current_, name, [&](TRegValue& v) {
        v.Type = rdString;
        v.Text = value;
    });
    Save();
}

void TRegistry::WriteExpandString(const QString& name, const QString& value) {
    CheckWritable(name);
    Put(Store(), current_, name, [&](TRegValue& v) {
        v.Type = rdExpandString;
        v.Text = value;
    });
    Save();
}

void TRegistry::WriteInteger(const QString& name, int value) {
    CheckWritable(name);
    Put(Store(), current_, name, [&](TRegValue& v) {
        v.Type = rdInteger;
        v.Int = value;
    });
    Save();
}

void TRegistry::WriteBool(const QString& name, bool value) {
    WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const QString& name, double value) {
    CheckWritable(name);
    Put(Store(), current_, name, [&](TRegValue& v) {
        v.Type = rdFloat;
        v.Float = value;
    });
    Save();
}

void TRegistry::WriteBinaryData(const QString& name, const QByteArray& data) {
    CheckWritable(name);
    Put(Store(), current_, name, [&](TRegValue& v) {
        v.Type = rdBinary;
        v.Binary = data;
    });
    Save();
}

// ---------------------------------------------------------------------------------------
// TRegistryIniFile

TRegistryIniFile::TRegistryIniFile(const QString& keyName)
    : TCustomIniFile(keyName), reg_(NewObject<TRegistry>()) {
    reg_->SetRootKey(HKEY_CURRENT_USER);
}

TRegistryIniFile::~TRegistryIniFile() {
    reg_->Free();
}

bool TRegistryIniFile::OpenSection(const QString& section, bool create) {
    const QString path = QLatin1Char('\\') + FileName() + QLatin1Char('\\') + section;
    return create ? reg_->OpenKey(path, true) : reg_->OpenKeyReadOnly(path);
}

QString TRegistryIniFile::ReadString(const QString& section, const QString& ident,
                                     const QString& def) {
    if (!OpenSection(section, false)) return def;
    switch (reg_->GetDataType(ident)) {
    case rdString:
    case rdExpandString:
        return reg_->ReadString(ident);
    case rdInteger:
        return QString::number(reg_->ReadInteger(ident));
    case rdFloat:
        return IniFloatToText(reg_->ReadFloat(ident));
    case rdBinary:
    case rdUnknown:
        break;
    }
    return def;
}

void TRegistryIniFile::WriteString(const QString& section, const QString& ident,
                                   const QString& value) {
    OpenSection(section, true);
    reg_->WriteString(ident, value);
}

int TRegistryIniFile::ReadInteger(const QString& section, const QString& ident, int def) {
    if (!OpenSection(section, false)) return def;
    switch (reg_->GetDataType(ident)) {
    case rdInteger:
        return reg_->ReadInteger(ident);
    case rdString:
    case rdExpandString: {
        int v = 0;
        return IniTextToInt(reg_->ReadString(ident), v) ? v : def;
    }
    default:
        return def;
    }
}

void TRegistryIniFile::WriteInteger(const QString& section, const QString& ident, int value) {
    OpenSection(section, true);
    reg_->WriteInteger(ident, value);
}

bool TRegistryIniFile::ReadBool(const QString& section, const QString& ident, bool def) {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegistryIniFile::WriteBool(const QString& section, const QString& ident, bool value) {
    WriteInteger(section, ident, value ? 1 : 0);
}

double TRegistryIniFile::ReadFloat(const QString& section, const QString& ident, double def) {
    if (!OpenSection(section, false)) return def;
    switch (reg_->GetDataType(ident)) {
    case rdFloat:
        return reg_->ReadFloat(ident);
    case rdInteger:
        return reg_->ReadInteger(ident);
    case rdString:
    case rdExpandString: {
        double v = 0;
        return IniTextToFloat(reg_->ReadString(ident), v) ? v : def;
    }
    default:
        return def;
    }
}

void TRegistryIniFile::WriteFloat(const QString& section, const QString& ident, double value) {
    OpenSection(section, true);
    reg_->WriteFloat(ident, value);
}

TDateTime TRegistryIniFile::ReadFloatValue(const QString& section, const QString& ident,
                                           TDateTime def) {
    if (!OpenSection(section, false)) return def;
    switch (reg_->GetDataType(ident)) {
    case rdFloat:
        return reg_->ReadFloat(ident);
    case rdString:
    case rdExpandString: {
        TDateTime v = 0;
        return IniTextToDateTime(reg_->ReadString(ident), v) ? v : def;
    }
    default:
        return def;
    }
}

TDateTime TRegistryIniFile::ReadDate(const QString& section, const QString& ident, TDateTime def) {
    const TDateTime v = ReadFloatValue(section, ident, NAN);
    return std::isnan(v) ? def : DateOf(v);
}

TDateTime TRegistryIniFile::ReadDateTime(const QString& section, const QString& ident,
                                         TDateTime def) {
    return ReadFloatValue(section, ident, def);
}

TDateTime TRegistryIniFile::ReadTime(const QString& section, const QString& ident, TDateTime def) {
    const TDateTime v = ReadFloatValue(section, ident, NAN);
    return std::isnan(v) ? def : TimeOf(v);
}

void TRegistryIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, DateOf(value));
}

void TRegistryIniFile::WriteDateTime(const QString& section, const QString& ident,
                                     TDateTime value) {
    WriteFloat(section, ident, value);
}

void TRegistryIniFile::WriteTime(const QString& section, const QString& ident, TDateTime value) {
    WriteFloat(section, ident, TimeOf(value));
}

void TRegistryIniFile::ReadSection(const QString& section, TStrings* strings) {
    if (OpenSection(section, false))
        reg_->GetValueNames(strings);
    else
        strings->Clear();
}

void TRegistryIniFile::ReadSections(TStrings* strings) {
    if (reg_->OpenKeyReadOnly(QLatin1Char('\\') + FileName()))
        reg_->GetKeyNames(strings);
    else
        strings->Clear();
}

void TRegistryIniFile::ReadSectionValues(const QString& section, TStrings* strings) {
    TStringList names;
    ReadSection(section, &names);
    strings->BeginUpdate();
    strings->Clear();
    for (int i = 0; i < names.Count(); ++i)
        strings->Add(names.Get(i) + QLatin1Char('=') + ReadString(section, names.Get(i), {}));
    strings->EndUpdate();
}

bool TRegistryIniFile::SectionExists(const QString& section) {
    return reg_->KeyExists(QLatin1Char('\\') + FileName() + QLatin1Char('\\') + section);
}

bool TRegistryIniFile::ValueExists(const QString& section, const QString& ident) {
    return OpenSection(section, false) && reg_->ValueExists(ident);
}

void TRegistryIniFile::EraseSection(const QString& section) {
    reg_->DeleteKey(QLatin1Char('\\') + FileName() + QLatin1Char('\\') + section);
}

void TRegistryIniFile::DeleteKey(const QString& section, const QString& ident) {
    if (reg_->OpenKey(QLatin1Char('\\') + FileName() + QLatin1Char('\\') + section, false))
        reg_->DeleteValue(ident);
}
