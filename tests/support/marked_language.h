#pragma once
// Both of the library's language modules in the custom language, every library text between
// two marks, in force while the object lives: a text shown outside the marks did not come
// from the library texts, so no language module would translate it.

#include "report/foundation/language.h"
#include "report/foundation/librarytexts.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline constexpr QChar kTextOpen(0x27E6);
inline constexpr QChar kTextClose(0x27E7);

// Text N as the marked modules give it.
inline QString MarkedText(int n) {
    return kTextOpen + ppGetLanguageText(n) + kTextClose;
}

class TMarkedLanguage {
public:
    TMarkedLanguage() {
        saved_ = qgetenv("RL_LANGUAGE_DIR");
        hadSaved_ = qEnvironmentVariableIsSet("RL_LANGUAGE_DIR");
        QByteArray module;
        for (const TppLibraryText& t : ppLibraryTexts())
            module += QString::number(t.Number).toUtf8() + '\t' +
                      Escaped(kTextOpen + QString::fromUtf16(t.Text) + kTextClose).toUtf8() + '\n';
        for (const char* name : {"qxPrint.cst", "qxIDE.cst"}) {
            QFile file(dir_.filePath(QLatin1String(name)));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(module);
        }
        qputenv("RL_LANGUAGE_DIR", dir_.path().toUtf8());
    }
    ~TMarkedLanguage() {
        ppResourceManager()->SetLanguage(lgDefault);
        if (hadSaved_)
            qputenv("RL_LANGUAGE_DIR", saved_);
        else
            qunsetenv("RL_LANGUAGE_DIR");
    }
    TMarkedLanguage(const TMarkedLanguage&) = delete;
    TMarkedLanguage& operator=(const TMarkedLanguage&) = delete;

    static bool Use() { return ppResourceManager()->SetLanguage(lgCustom); }

private:
    // The module escapes of a text.
    static QString Escaped(QString text) {
        return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('\n'), QLatin1String("\\n"))
            .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    }

    QTemporaryDir dir_;
    QByteArray saved_;
    bool hadSaved_ = false;
};
