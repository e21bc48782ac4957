/*
 * Gives a test its own temporary folder, reached through RL_CONFIG_DIR, and helpers to read and
 * write files there and to compare string lists. SetUp notes the two environment variables before
 * it changes one, and TearDown puts both back.
 */
#pragma once

#include "platform/core/lists.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

// Points the settings folder at a scratch folder for the length of a test.
class ConfigDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        Save("RL_CONFIG_DIR", savedConfig_);
        Save("XDG_CONFIG_HOME", savedXdg_);
        setenv("RL_CONFIG_DIR", dir_.path().toLocal8Bit().constData(), 1);
    }
    void TearDown() override {
        Restore("RL_CONFIG_DIR", savedConfig_);
        Restore("XDG_CONFIG_HOME", savedXdg_);
    }

    QString Dir() const { return dir_.path(); }
    QString PathOf(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    // A file that cannot be opened gives empty bytes, just like an empty file.
    static QByteArray ReadAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A failed assertion ends this helper but not the calling test.
    static void WriteAll(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private:
    // The slot stays empty for a variable that is not set, so Restore can remove it again instead
    // of setting it to an empty string.
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }

    QTemporaryDir dir_;
    std::optional<std::string> savedConfig_;
    std::optional<std::string> savedXdg_;
};

// The strings of a list, to compare with one expectation.
inline QStringList Lines(TStrings& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list.Get(i);
    return out;
}
