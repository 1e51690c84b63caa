/*
 * Reads and writes INI text in the form of Qt's INI settings. parse() takes each entry from
 * IniValueScan, turns null values into empty texts, and decodes a single value with decoded() or a
 * list with decodedList(); typed data is decoded only after EncodedValue::isSafe() accepts it.
 * serialise() groups keys by the text before their first '/', orders the sections by name, and
 * appends each key and value to one byte array through escapeKey(), escapeValue() and
 * escapeString(). encoded() makes the text form that decoded() turns back into a value.
 */
#include "initext.h"

#include "encodedvalue.h"
#include "inivaluescan.h"

#include <QDataStream>
#include <QStringList>
#include <QVector>

namespace
{

const QString kVariantPrefix = QStringLiteral("@Variant(");

// One value or list element as the reader decodes it. Typed data is decoded only when it
// passes the same check a file passes before it is read.
QVariant decoded(const QString& s)
{
    if (s.startsWith(QLatin1Char('@'))) {
        if (s.endsWith(QLatin1Char(')'))) {
            // mid(8) skips the eight-character prefix and size() - 9 also drops the closing
            // bracket: "@String(ab)", 11 characters, gives mid(8, 2) = "ab".
            if (s.startsWith(QLatin1String("@String(")))
                return QVariant(s.mid(8, s.size() - 9));
            if (s == QLatin1String("@Invalid()"))
                return QVariant();
            // A "@Variant(" text that isSafe() refuses falls through and comes back as its own
            // text, so its bytes never reach QDataStream.
            if (s.startsWith(kVariantPrefix) && EncodedValue::isSafe(s)) {
                // As the reader does: the closing bracket stays in the stream and is not read.
                QByteArray bytes = s.mid(kVariantPrefix.size()).toLatin1();
                QDataStream stream(&bytes, QIODevice::ReadOnly);
                // The stream version that encoded() writes with, whose type numbers StreamCheck
                // knows.
                stream.setVersion(QDataStream::Qt_4_0);
                QVariant result;
                stream >> result;
                return result;
            }
        }
        // Also reached by "@@...)" texts, since the branch above returns only for its three forms.
        if (s.startsWith(QLatin1String("@@")))
            return QVariant(s.mid(1));
    }
    // Other typed forms such as "@ByteArray(...)" stay as they stand.
    return QVariant(s);
}

QVariant decodedList(const QStringList& list)
{
    // Plain texts make a string list ("@@" loses one '@'); one typed element makes every
    // element decoded.
    QStringList texts = list;
    // "@@" elements lose one '@' in place; the first other element starting with '@' makes every
    // element of the original list decoded instead. A lone "@" counts as typed, since it is too
    // short for "@@", so {"@", "b"} gives a QVariantList.
    for (QString& text : texts) {
        if (!text.startsWith(QLatin1Char('@')))
            continue;
        if (text.size() >= 2 && text.at(1) == QLatin1Char('@')) {
            text.remove(0, 1);
            continue;
        }
        QVariantList variants;
        variants.reserve(list.size());
        for (const QString& element : list)
            variants.append(decoded(element));
        return variants;
    }
    return texts;
}

QString encoded(const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    // parse() returns this form as text, since decoded() decodes no "@ByteArray(".
    case QMetaType::QByteArray: {
        const QByteArray a = v.toByteArray();
        return QStringLiteral("@ByteArray(") + QLatin1String(a.constData(), a.size()) +
               QLatin1Char(')');
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Double: {
        QString result = v.toString();
        // A NUL goes inside "@String(...)"; a leading '@' is doubled so that decoded() strips it
        // back: "@x" is written "@@x" and read as "@x".
        if (result.contains(QChar::Null))
            result = QStringLiteral("@String(") + result + QLatin1Char(')');
        else if (result.startsWith(QLatin1Char('@')))
            result.prepend(QLatin1Char('@'));
        return result;
    }
    // Any other type, such as a list or a float, goes as its Qt 4.0 stream bytes, one Latin-1
    // character per byte.
    default: {
        QByteArray a;
        {
            QDataStream s(&a, QIODevice::WriteOnly);
            s.setVersion(QDataStream::Qt_4_0);
            s << v;
        }
        return kVariantPrefix + QLatin1String(a.constData(), a.size()) + QLatin1Char(')');
    }
    }
}

const char kHexDigits[] = "0123456789ABCDEF";

void escapeKey(const QString& key, QByteArray& result)
{
    for (const QChar c : key) {
        uint ch = c.unicode();
        // Only the part after a section's first '/' comes here, so a further '/' is written as one
        // backslash.
        if (ch == '/') {
            result += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            result += char(ch);
        } else if (ch <= 0xFF) {
            result += '%';
            result += kHexDigits[ch / 16];
            result += kHexDigits[ch % 16];
        } else {
            result += "%U";
            QByteArray hex;
            for (int i = 0; i < 4; ++i) {
                hex.prepend(kHexDigits[ch % 16]);
                ch >>= 4;
            }
            result += hex;
        }
    }
}

void escapeString(const QString& str, QByteArray& result)
{
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    const int startPos = result.size();
    for (const QChar c : str) {
        const uint ch = c.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // After a "\x" or "\0" escape, a hex digit would be read as part of it, so the digit is
        // escaped too: 0x01 then 'a' gives "\x1\x61". The continue keeps the flag set for a whole
        // run of digits.
        if (escapeNextIfDigit &&
            ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'))) {
            result += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            result += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            result += "\\a";
            break;
        case '\b':
            result += "\\b";
            break;
        case '\f':
            result += "\\f";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '\t':
            result += "\\t";
            break;
        case '\v':
            result += "\\v";
            break;
        case '"':
        case '\\':
            result += '\\';
            result += char(ch);
            break;
        default:
            // Control characters and anything from 0x7F up go as "\x" and the UTF-16 unit in
            // lowercase hex without padding: 'é' gives "\xe9".
            if (ch <= 0x1F || ch >= 0x7F) {
                result += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else {
                result += char(ch);
            }
        }
    }
    // Quotes wrap only this value's bytes, from startPos; an empty value gets none, and a leading
    // or trailing space is checked on the escaped bytes.
    if (needsQuotes || (startPos < result.size() &&
                        (result.at(startPos) == ' ' || result.at(result.size() - 1) == ' '))) {
        result.insert(startPos, '"');
        result += '"';
    }
}

void escapeValue(const QVariant& value, QByteArray& result)
{
    // A one-entry list cannot be told from a plain value as joined text, so it is written
    // as typed data.
    if (value.userType() == QMetaType::QStringList ||
        (value.userType() == QMetaType::QVariantList && value.toList().size() != 1)) {
        const QVariantList list = value.toList();
        // An empty list has no joined form and is written as "@Invalid()".
        if (list.isEmpty()) {
            result += "@Invalid()";
            return;
        }
        for (int i = 0; i < list.size(); ++i) {
            if (i != 0)
                result += ", ";
            escapeString(encoded(list.at(i)), result);
        }
        return;
    }
    escapeString(encoded(value), result);
}

} // namespace

namespace IniText
{

QString normalisedKey(const QString& key)
{
    QString result;
    result.reserve(key.size());
    for (const QChar c : key) {
        // "//a//b/" becomes "a/b": a '/' is dropped at the start or after another, and a trailing
        // one is chopped.
        if (c == QLatin1Char('/') && (result.isEmpty() || result.endsWith(QLatin1Char('/'))))
            continue;
        result += c;
    }
    if (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

Content parse(const QByteArray& data, const QTextCodec* codec)
{
    Content content;
    for (IniValueScan::Entry entry : IniValueScan::entries(data, codec)) {
        // The reader hands out an empty value as an empty text, never a null one.
        for (QString& v : entry.values) {
            if (v.isNull())
                v = QLatin1String("");
        }
        // value(0) is the first value; decodedList() gets all of them.
        content.values.insert(entry.key, entry.isList ? decodedList(entry.values)
                                                      : decoded(entry.values.value(0)));
    }
    return content;
}

QByteArray serialise(const Content& content)
{
    // Sections in the order of their names, as Qt 5 writes them.
    struct Section {
        QMap<QString, QVariant> keys;
    };
    QMap<QString, Section> sections;
    for (auto it = content.values.cbegin(); it != content.values.cend(); ++it) {
        QString key = it.key();
        QString name;
        const int slash = key.indexOf(QLatin1Char('/'));
        // A key without '/' goes to the section with an empty name, written as "[General]".
        if (slash != -1) {
            name = key.left(slash);
            key.remove(0, slash + 1);
        }
        sections[name].keys.insert(key, it.value());
    }
    const QStringList order = sections.keys();

    QByteArray out;
    for (int i = 0; i < order.size(); ++i) {
        const QString& name = order.at(i);
        QByteArray header;
        escapeKey(name, header);
        if (header.isEmpty())
            header = "[General]";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "[%General]";
        else
            header = '[' + header + ']';
        // A blank line separates sections; none comes before the first or after the last.
        if (i != 0)
            out += '\n';
        out += header;
        out += '\n';
        const Section& section = sections[name];
        for (auto it = section.keys.cbegin(); it != section.keys.cend(); ++it) {
            escapeKey(it.key(), out);
            out += '=';
            escapeValue(it.value(), out);
            out += '\n';
        }
    }
    return out;
}

} // namespace IniText
