#include "inivaluescan.h"

#include <QMap>
#include <QTextCodec>

namespace
{

const QByteArray kUtf8Bom = QByteArrayLiteral("\xef\xbb\xbf");

enum CharTrait : uchar { None = 0, Space = 1, Special = 2 };

// The reader's classes: blanks between lines, and the characters that end a run of plain
// text within one.
uchar traitOf(char c)
{
    switch (c) {
    case '\t':
    case ' ':
        return Space;
    case '\n':
    case '\r':
        return Space | Special;
    case '"':
    case ';':
    case '=':
    case '\\':
        return Special;
    default:
        return None;
    }
}

struct Line {
    int start = 0;
    int length = 0;
    int equals = -1;
};

// One logical line from `pos` on; false at the end. Quotes keep line ends and ';' inside
// the line, a backslash keeps the next character (an escaped line end continues the line), a
// ';' at the start of a line makes it a comment that is skipped.
bool nextLine(const QByteArray& data, int& pos, Line& line)
{
    const int size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    int start = pos;
    while (start < size && (traitOf(data.at(start)) & Space))
        ++start;

    int i = start;
    while (i < size) {
        char ch = data.at(i);
        while (!(traitOf(ch) & Special)) {
            if (++i == size)
                goto done;
            ch = data.at(i);
        }
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == start + 1) {
                while (i < size && (ch = data.at(i)) != '\n' && ch != '\r')
                    ++i;
                while (i < size && (traitOf(data.at(i)) & Space))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

void chopTrailingBlanks(QString& text, int limit)
{
    int n = text.size() - 1;
    while (n >= limit && (text.at(n) == QLatin1Char(' ') || text.at(n) == QLatin1Char('\t')))
        text.truncate(n--);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char simpleEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

// The value between `from` and `to` unescaped into `out`: its elements when it is a list
// (then true), else the one text.
bool unescapeValue(const QByteArray& data, int from, int to, const QTextCodec* codec,
                   QStringList& out)
{
    QString current;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    int chopLimit = 0;
    // A backslash that ends the value ends it as it stands, trailing blanks included.
    bool chopAtEnd = true;

    const auto skipBlanks = [&]() {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    skipBlanks();
    chopLimit = current.size();
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= to) {
                chopAtEnd = false;
                break;
            }
            const char e = data.at(i++);
            if (const char plain = simpleEscape(e)) {
                current += QLatin1Char(plain);
                chopLimit = current.size();
                continue;
            }
            if (e == 'x' || (e >= '0' && e <= '7')) {
                const bool hex = e == 'x';
                if (hex && (i >= to || hexValue(data.at(i)) < 0)) {
                    // "\x" without a digit stands for nothing.
                    chopLimit = current.size();
                    continue;
                }
                uint value = hex ? 0 : uint(e - '0');
                while (i < to) {
                    const int digit =
                        hex ? hexValue(data.at(i))
                            : (data.at(i) >= '0' && data.at(i) <= '7' ? data.at(i) - '0' : -1);
                    if (digit < 0)
                        break;
                    value = (value << (hex ? 4 : 3)) + uint(digit);
                    ++i;
                }
                current += QChar(ushort(value & 0xFFFF));
                chopLimit = current.size();
                continue;
            }
            if ((e == '\n' || e == '\r') && i < to) {
                const char next = data.at(i);
                if ((next == '\n' || next == '\r') && next != e)
                    ++i;
            }
            // Any other escaped character is dropped.
            chopLimit = current.size();
            continue;
        }
        if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
                chopLimit = current.size();
            }
            continue;
        }
        if (ch == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingBlanks(current, chopLimit);
            isList = true;
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipBlanks();
            chopLimit = 0;
            continue;
        }
        int j = i + 1;
        while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
            ++j;
        if (codec)
            current += codec->toUnicode(data.constData() + i, j - i);
        else
            current += QString::fromLatin1(data.constData() + i, j - i);
        i = j;
    }
    if (!quoted && chopAtEnd)
        chopTrailingBlanks(current, chopLimit);
    if (isList) {
        list.append(current);
        out += list;
    } else {
        out.append(current);
    }
    return isList;
}

// A key or section name as the reader unescapes it: '\\' is a '/', %XX and %UXXXX are
// characters; bytes are Latin-1 whatever the codec.
QString unescapeKey(const QByteArray& data, int from, int to)
{
    QString result;
    int i = from;
    while (i < to) {
        const uchar ch = uchar(data.at(i));
        if (ch == '\\') {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch != '%' || i == to - 1) {
            result += QLatin1Char(char(ch));
            ++i;
            continue;
        }
        int digits = 2;
        int first = i + 1;
        if (data.at(i + 1) == 'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        const int code = first + digits > to ? 0 : data.mid(first, digits).toInt(&ok, 16);
        if (!ok) {
            result += QLatin1Char('%');
            ++i;
            continue;
        }
        result += QChar(ushort(code));
        i = first + digits;
    }
    return result;
}

} // namespace

namespace IniValueScan
{

const QTextCodec* codecFor(const QByteArray& data, const QTextCodec* codec)
{
    // The reader switches to UTF-8 for good when a file starts with its byte-order mark.
    return data.startsWith(kUtf8Bom) ? QTextCodec::codecForName("UTF-8") : codec;
}

QVector<Entry> entries(const QByteArray& data, const QTextCodec* codec)
{
    codec = codecFor(data, codec);
    // The reader first cuts the text into sections (a section named twice is one section)
    // and then reads the sections in the order of their names, each from its first line on.
    struct Section {
        int position = 0;
        QVector<Entry> entries;
    };
    QMap<QString, Section> sections;
    QString current;
    int position = 0;
    int sectionPosition = 0;
    const auto section = [&]() -> Section& {
        auto it = sections.find(current);
        if (it == sections.end())
            it = sections.insert(current, Section{sectionPosition, {}});
        return *it;
    };
    int pos = data.startsWith(kUtf8Bom) ? 3 : 0;
    Line line;
    while (nextLine(data, pos, line)) {
        if (data.at(line.start) == '[') {
            // The reader numbers the section by where it ends; its keys count on from there.
            section();
            sectionPosition = ++position;
            const int end = line.start + line.length;
            int close = data.indexOf(']', line.start);
            if (close == -1 || close >= end)
                close = end;
            const QByteArray name = data.mid(line.start + 1, close - line.start - 1).trimmed();
            if (qstricmp(name.constData(), "general") == 0) {
                current.clear();
            } else {
                current = qstricmp(name.constData(), "%general") == 0
                              ? QString::fromLatin1(name.constData() + 1)
                              : unescapeKey(name, 0, name.size());
                current += QLatin1Char('/');
            }
            ++position;
            continue;
        }
        ++position;
        if (line.equals < 0)
            continue;
        int keyEnd = line.equals;
        while (keyEnd > line.start && (data.at(keyEnd - 1) == ' ' || data.at(keyEnd - 1) == '\t'))
            --keyEnd;
        Entry entry;
        entry.key = current + unescapeKey(data, line.start, keyEnd);
        entry.isList =
            unescapeValue(data, line.equals + 1, line.start + line.length, codec, entry.values);
        section().entries.append(entry);
    }
    QVector<Entry> out;
    for (const Section& s : qAsConst(sections)) {
        int keyPosition = s.position;
        for (Entry entry : s.entries) {
            entry.position = keyPosition++;
            out.append(entry);
        }
    }
    return out;
}

QStringList values(const QByteArray& data, const QTextCodec* codec)
{
    QStringList out;
    for (const Entry& entry : entries(data, codec))
        out += entry.values;
    return out;
}

} // namespace IniValueScan
