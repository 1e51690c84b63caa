#pragma once

#include <QByteArray>
#include <QStringList>
#include <QVector>

class QTextCodec;

// An INI text exactly as Qt's INI settings reader sees it before it decodes any value: its
// byte-order mark (which switches the reader to UTF-8), its line splitting (quotes that span
// lines, escaped line ends, ';' comments), its section and key unescaping, its value
// unescaping (\x and octal escapes included) and its list splitting at commas. The same scan
// serves the check of a file (values the reader would decode as typed data, "@Variant(...)"
// and the like) and the program's own reading of it, so what is read is what was checked.
namespace IniValueScan
{

// One key as the reader inserts it.
struct Entry {
    // Section and key joined by '/', both unescaped.
    QString key;
    // The text of a plain value, or each element of a list value.
    QStringList values;
    bool isList = false;
    // The reader's order number of the key; sections are written back in this order.
    int position = 0;
};

// The codec the reader uses for `data`: UTF-8 when it starts with a byte-order mark, else
// `codec` (nullptr: none, bytes are Latin-1 characters).
const QTextCodec* codecFor(const QByteArray& data, const QTextCodec* codec);

// Every key of `data` in the order the reader inserts them (a later one with the same key
// replaces an earlier one).
QVector<Entry> entries(const QByteArray& data, const QTextCodec* codec = nullptr);

// Every value of `data`: the text of a plain value, each element of a list value.
QStringList values(const QByteArray& data, const QTextCodec* codec = nullptr);

} // namespace IniValueScan
