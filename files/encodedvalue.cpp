#include "encodedvalue.h"

#include <QByteArray>

namespace
{

// Type numbers of the binary stream format in version 4.0, which the reader uses: the
// numbers of that version, which the reader maps to its own (a float is written as 135).
enum StreamType : quint32 {
    Invalid = 0,
    Bool = 1,
    Int = 2,
    UInt = 3,
    LongLong = 4,
    ULongLong = 5,
    Double = 6,
    List = 9,
    String = 10,
    StringList = 11,
    Float = 38,
    OldFloat = 135,
};

constexpr quint32 kNullString = 0xFFFFFFFFu;
// Lists within lists: the program's lists are flat, a document may nest one level.
constexpr int kMaxDepth = 4;
// The fewest bytes one list entry takes (a type number and a flag).
constexpr quint32 kMinEntryBytes = 5;

class StreamCheck
{
public:
    explicit StreamCheck(const QByteArray& bytes) : m_bytes(bytes) {}

    bool complete() const { return m_pos == m_bytes.size(); }

    bool variant(int depth)
    {
        quint32 type = 0;
        if (!u32(&type))
            return false;
        switch (type) {
        case Invalid:
            // Streams of this version write an empty text after an invalid variant.
            return string();
        case Bool:
            return skip(1);
        case Int:
        case UInt:
        case Float:
        case OldFloat:
            return skip(4);
        case LongLong:
        case ULongLong:
        case Double:
            return skip(8);
        case String:
            return string();
        case StringList:
            return entries(4, [this]() { return string(); });
        case List:
            if (depth >= kMaxDepth)
                return false;
            return entries(kMinEntryBytes, [this, depth]() { return variant(depth + 1); });
        default:
            return false;
        }
    }

private:
    qint64 remaining() const { return m_bytes.size() - m_pos; }

    bool skip(qint64 n)
    {
        if (n > remaining())
            return false;
        m_pos += n;
        return true;
    }

    bool u32(quint32* value)
    {
        if (remaining() < 4)
            return false;
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData() + m_pos);
        *value = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
        m_pos += 4;
        return true;
    }

    bool string()
    {
        quint32 bytes = 0;
        if (!u32(&bytes))
            return false;
        if (bytes == kNullString)
            return true;
        // UTF-16: an odd count is corrupt.
        return bytes % 2 == 0 && skip(bytes);
    }

    // A count, then that many entries; the count must fit in the bytes left, so the reader
    // never reserves room for entries that are not there.
    template <typename Entry> bool entries(quint32 minBytes, Entry entry)
    {
        quint32 count = 0;
        if (!u32(&count) || qint64(count) * minBytes > remaining())
            return false;
        for (quint32 i = 0; i < count; ++i) {
            if (!entry())
                return false;
        }
        return true;
    }

    const QByteArray& m_bytes;
    qint64 m_pos = 0;
};

const QString kVariant = QStringLiteral("@Variant(");

} // namespace

namespace EncodedValue
{

bool isSafe(const QString& text)
{
    if (!text.startsWith(QLatin1Char('@')) || !text.endsWith(QLatin1Char(')')))
        return true;
    if (text == QLatin1String("@Invalid()") || text.startsWith(QLatin1String("@String(")) ||
        text.startsWith(QLatin1String("@@")))
        return true;
    if (text.startsWith(kVariant)) {
        // The reader takes the characters as Latin-1 bytes; the closing bracket is not part
        // of the stream.
        const QByteArray bytes =
            text.mid(kVariant.size(), text.size() - kVariant.size() - 1).toLatin1();
        StreamCheck check(bytes);
        return check.variant(0) && check.complete();
    }
    for (const char* decoded : {"@ByteArray(", "@DateTime(", "@Rect(", "@Size(", "@Point("}) {
        if (text.startsWith(QLatin1String(decoded)))
            return false;
    }
    return true;
}

} // namespace EncodedValue
