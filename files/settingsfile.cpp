/*
 * Checks INI files before QSettings may read them. readBounded refuses anything that is not a
 * plain file, is larger than kMaxFileSize, or cannot be read, and refusalOfText scans the values
 * with IniValueScan and refuses the first one that EncodedValue::isSafe rejects. refusal and
 * usablePath run both checks on a path; usablePath replaces a refused path with one below it that
 * cannot be opened. readChecked hands back the checked bytes themselves, clears them on any
 * refusal, and reports the Refusal kind.
 */
#include "settingsfile.h"

#include "encodedvalue.h"
#include "inivaluescan.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace SettingsFile
{

namespace
{

// Reads at most kMaxFileSize bytes of a plain file; a file that grew past the limit since
// its size was checked is refused too.
QString readBounded(const QString& path, QByteArray* bytes, Refusal* kind = nullptr)
{
    // The dummy lets the body assign `why` unconditionally, whether or not the caller asked for
    // the kind.
    Refusal dummy;
    Refusal& why = kind ? *kind : dummy;
    const QFileInfo info(path);
    // `why` is set before each check, so an early return leaves the kind that matches its message.
    why = Refusal::NotAFile;
    if (!info.isFile())
        return QStringLiteral("%1 is not a plain file").arg(path);
    why = Refusal::TooLarge;
    if (info.size() > kMaxFileSize)
        return QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileSize);
    QFile file(path);
    why = Refusal::Unreadable;
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    *bytes = file.read(kMaxFileSize + 1);
    // Reading one byte past the limit catches a file that grew after the size check: a file of 1
    // MiB + 1 bytes is refused here.
    if (bytes->size() > kMaxFileSize) {
        why = Refusal::TooLarge;
        return QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxFileSize);
    }
    // An error during the read is refused even when some bytes arrived.
    if (file.error() != QFileDevice::NoError)
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    why = Refusal::None;
    return QString();
}

} // namespace

QString refusalOfText(const QByteArray& data, const QTextCodec* codec)
{
    // Only a value that starts with '@' can be decoded; most files have none, and those
    // that do are scanned value by value.
    if (!data.contains('@') && !data.contains('\\'))
        return QString();
    const QStringList values = IniValueScan::values(data, codec);
    for (const QString& value : values) {
        // The message shows at most 40 characters, percent-encoded except space, '@' and
        // parentheses, so control bytes from the file never reach the log.
        if (!EncodedValue::isSafe(value))
            return QStringLiteral("a value holds encoded data the program does not write: %1")
                .arg(value.left(40).toUtf8().toPercentEncoding(" @()").constData());
    }
    return QString();
}

QString refusal(const QString& path, const QTextCodec* codec)
{
    const QFileInfo info(path);
    // A missing entry passes, since there is nothing yet to read; a folder is not checked here.
    if (!info.exists() || info.isDir())
        return QString();
    QByteArray bytes;
    const QString why = readBounded(path, &bytes);
    return why.isEmpty() ? refusalOfText(bytes, codec) : why;
}

QString usablePath(const QString& path, const QTextCodec* codec)
{
    const QString why = refusal(path, codec);
    if (why.isEmpty())
        return path;
    qWarning().noquote() << "Settings file refused:" << path << "-" << why;
    // Not a folder, so nothing can be below it: the open fails at once (ENOTDIR).
    return path + QStringLiteral("/unreadable");
}

bool readChecked(const QString& path, QByteArray* bytes, QString* error, const QTextCodec* codec)
{
    return readChecked(path, bytes, error, codec, nullptr) == Refusal::None;
}

Refusal readChecked(const QString& path, QByteArray* bytes, QString* error, const QTextCodec* codec,
                    bool* missing)
{
    if (missing)
        *missing = !QFileInfo::exists(path) && !QFileInfo(path).isSymLink();
    Refusal kind = Refusal::None;
    // A path that does not round-trip through the file-system encoding is never opened.
    QString why = isNameable(path) ? readBounded(path, bytes, &kind)
                                   : QStringLiteral("the name cannot be used");
    // readBounded was not called for such a path, so the kind is set here.
    if (!isNameable(path))
        kind = Refusal::NotAFile;
    if (why.isEmpty()) {
        why = refusalOfText(*bytes, codec);
        if (!why.isEmpty())
            kind = Refusal::UnsafeValue;
    }
    if (why.isEmpty())
        return Refusal::None;
    if (error)
        *error = path + QStringLiteral(": ") + why;
    // On any refusal the bytes are cleared, so a caller never works with refused or partly read
    // text.
    bytes->clear();
    return kind;
}

bool isSettingsText(const QByteArray& data)
{
    // Whitespace alone counts as settings text (an empty profile).
    if (data.trimmed().isEmpty())
        return true;
    // A NUL byte marks binary data; otherwise at least one entry must be found.
    return !data.contains('\0') && !IniValueScan::entries(data).isEmpty();
}

bool isNameable(const QString& path)
{
    // Example: a lone UTF-16 surrogate encodes to a replacement, so the decoded name differs and
    // the path is refused.
    return QFile::decodeName(QFile::encodeName(path)) == path;
}

} // namespace SettingsFile
