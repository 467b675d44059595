#pragma once

#include "platform/MessageBoxes.h"
#include "platform/UrlOpener.h"
#include "support/core/Printers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

namespace lf::test {

// Keeps every message shown and answers questions from a script (Yes when the
// script is used up).
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Shown {
        QString kind;
        QString text;
        bool operator==(const Shown &) const = default;
    };
    void error(const QString &text) override { shown << Shown{QStringLiteral("error"), text}; }
    void warning(const QString &text) override { shown << Shown{QStringLiteral("warning"), text}; }
    void information(const QString &text) override {
        shown << Shown{QStringLiteral("information"), text};
    }
    bool confirm(const QString &text) override {
        shown << Shown{QStringLiteral("confirm"), text};
        return answers.isEmpty() ? true : answers.takeFirst();
    }
    QStringList texts() const {
        QStringList all;
        for (const Shown &s : shown)
            all << s.text;
        return all;
    }

    QList<Shown> shown;
    QList<bool> answers;
};

class RecordingUrlOpener : public UrlOpener {
public:
    void open(const QUrl &url) override { opened << url; }
    QList<QUrl> opened;
};

// A fresh application folder for one test.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.filePath(relative); }
    // Writes bytes to a file under the home, making folders on the way.
    void write(const QString &relative, const QByteArray &bytes) const;
    QByteArray read(const QString &relative) const;
    void makeFolder(const QString &relative) const;

private:
    QTemporaryDir m_dir;
};

struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end with the given arguments (no shell).
ProcessResult runProgram(const QString &program, const QStringList &arguments,
                         const QString &workingFolder = QString());

QString testDataPath(const QString &name);

} // namespace lf::test
