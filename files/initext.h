#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

class QTextCodec;

// The program's own reader and writer of INI text, in exactly the form of Qt's INI settings
// (QSettings::IniFormat without a codec): files it writes read back unchanged through
// QSettings and through older versions of the program, and it reads what QSettings wrote.
// Reading goes through the same scan as the check of a file (IniValueScan), so the values it
// decodes are the values that were checked; a typed value that fails the check stays text.
namespace IniText
{

struct Content {
    // Keys as "section/key"; values as QSettings would hand them out.
    QMap<QString, QVariant> values;
};

// The keys and values of `data` (codec: nullptr for none; a byte-order mark selects UTF-8).
Content parse(const QByteArray& data, const QTextCodec* codec = nullptr);

// The text QSettings writes for `content`.
QByteArray serialise(const Content& content);

// A key as QSettings looks it up: no leading, trailing or doubled '/'.
QString normalisedKey(const QString& key);

} // namespace IniText
