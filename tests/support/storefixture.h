#pragma once

#include "scripteddialogs.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QScopedPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// Helpers of the store tests: whole-file reads and writes, and per test function a fresh
// temporary folder with scripted dialogs installed.

inline bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Derive the test class from it after QObject; call setUpFolder() from init() and
// tearDownDialogs() from cleanup().
class StoreFixture
{
protected:
    // A new temporary folder holding the given subfolders, and fresh scripted dialogs.
    bool setUpFolder(const QStringList& subfolders)
    {
        m_dir.reset(new QTemporaryDir);
        if (!m_dir->isValid())
            return false;
        for (const QString& sub : subfolders) {
            if (!QDir().mkpath(m_dir->path() + QLatin1Char('/') + sub))
                return false;
        }
        m_dialogs = ScriptedDialogs();
        Dialogs::install(&m_dialogs);
        return true;
    }
    void tearDownDialogs() { Dialogs::install(nullptr); }

    QScopedPointer<QTemporaryDir> m_dir;
    ScriptedDialogs m_dialogs;
};

// Values QSettings would decode as typed data, crafted to harm the reader: lengths that
// declare far more than the file holds, truncated and deeply nested streams, kinds the
// program never writes, and the same hidden behind escapes, quotes, lists and continued
// lines. Each is one value text, to be put after "key=" in a file.
inline QList<QPair<QString, QByteArray>> craftedValues()
{
    // A list that declares 2^31 - 1 entries: the reader reserves room for all of them.
    const QByteArray hugeList = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";
    QByteArray nested = "@Variant(";
    for (int i = 0; i < 64; ++i)
        nested += "\\0\\0\\0\\t\\0\\0\\0\\x1";
    nested += "\\0\\0\\0\\x2\\0\\0\\0\\x1)";
    return {
        {"list of 2^31 entries", hugeList},
        {"text of 4 GiB", "@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xfe)"},
        {"text list of 2^31 entries", "@Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)"},
        {"list declaring 2 entries, holding 1",
         "@Variant(\\0\\0\\0\\t\\0\\0\\0\\x2\\0\\0\\0\\x2\\0\\0\\0\\x5)"},
        {"number cut short", "@Variant(\\0\\0\\0\\x2\\0\\0)"},
        {"bytes after the value", "@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5\\0)"},
        {"lists nested 64 deep", nested},
        {"picture", "@Variant(\\0\\0\\0\\x46\\0\\0\\0\\0)"},
        {"named user type", "@Variant(\\0\\0\\x4\\0\\0\\0\\0\\x5QRect\\0)"},
        {"byte array", "@ByteArray(abc)"},
        {"rectangle", "@Rect(1 2 3 4)"},
        {"size", "@Size(1 2)"},
        {"point", "@Point(1 2)"},
        {"date", "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0\\0\\0)"},
        {"at-sign as hex escape", "\\x40Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
        {"at-sign as octal escape", "\\100Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
        {"list entry", "1, 2, " + hugeList},
        {"quoted", "\"" + hugeList + "\""},
        {"continued line", "@Vari\\\nant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)"},
        {"raw bytes", QByteArray("@Variant(\0\0\0\t\x7f\xff\xff\xff)", 18)},
    };
}

// Rows of a Qt Test table, one per crafted value, in column "value"; with `places`, one per
// place and value, the place in column "place".
inline void addCraftedValueRows(const QStringList& places = {})
{
    if (!places.isEmpty())
        QTest::addColumn<QString>("place");
    QTest::addColumn<QByteArray>("value");
    for (const QString& place : places.isEmpty() ? QStringList{QString()} : places) {
        for (const auto& crafted : craftedValues()) {
            const QString name = place.isEmpty()
                                     ? crafted.first
                                     : QStringLiteral("%1: %2").arg(place, crafted.first);
            QTestData& row = QTest::newRow(qPrintable(name));
            if (!place.isEmpty())
                row << place;
            row << crafted.second;
        }
    }
}

// A file whose key `key` in `section` holds `value`, after a plain key of the same section.
inline QByteArray fileWithValue(const QByteArray& section, const QByteArray& key,
                                const QByteArray& value)
{
    return "[" + section + "]\nplain=1\n" + key + "=" + value + "\n";
}
