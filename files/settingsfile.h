#pragma once

#include <QByteArray>
#include <QString>

class QTextCodec;

// Where the program's INI files may be opened from, and the check every file passes before
// QSettings reads it. The files under modules/ may come from the user (imports, hand edits)
// or another program, so nothing in them may stop or stall the program.
namespace SettingsFile
{

// Larger than any real setting file (a profile or a language file is a few KiB): such a file
// is refused before it is read.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Why a file was refused, for the user: each names its own text (see FileWarning).
enum class Refusal {
    None,
    // A folder, pipe, socket or device, or a path the file system cannot hold.
    NotAFile,
    TooLarge,
    // It could not be opened or read.
    Unreadable,
    // A value holds encoded data the program does not write (crafted or damaged).
    UnsafeValue,
    // Text without a single key, or with NUL bytes (a picture, an archive): only files the
    // user imports are held to this.
    NotSettings,
};

// Whether `data` can be a settings file: empty (an empty profile), or text without NUL bytes
// that holds at least one key.
bool isSettingsText(const QByteArray& data);

// Why the INI text `data` must not reach QSettings, or empty when it may: a value that the
// reader would decode as typed data other than the program's own (see EncodedValue). codec:
// the codec the file is read with (nullptr for none).
QString refusalOfText(const QByteArray& data, const QTextCodec* codec = nullptr);

// Why the file at `path` must not reach QSettings, or empty when it may (a plain file that
// passes the checks, or nothing yet). Refused: anything that is not a plain file or a
// folder (a pipe, a socket, a device: QSettings would block on it), a file larger than
// kMaxFileSize, a file that cannot be read, a file whose text is refused.
QString refusal(const QString& path, const QTextCodec* codec = nullptr);

// The path to hand to QSettings for the file at `path`: the path itself when refusal() is
// empty. Otherwise a path below that entry, which cannot exist: reads then give the
// defaults and writes fail, as for a file that cannot be read, and the entry itself keeps
// what it holds. A refused file is logged.
QString usablePath(const QString& path, const QTextCodec* codec = nullptr);

// Reads a plain file of at most kMaxFileSize bytes whose text passes refusalOfText(). On
// failure returns false and, when error is given, says why.
bool readChecked(const QString& path, QByteArray* bytes, QString* error = nullptr,
                 const QTextCodec* codec = nullptr);

// As readChecked(), with the kind of refusal; a missing file is Unreadable.
Refusal readChecked(const QString& path, QByteArray* bytes, QString* error, const QTextCodec* codec,
                    bool* missing);

// Whether `path` names the same file after it was encoded for the file system and decoded
// again: a lone UTF-16 surrogate, for one, has no UTF-8 form and would name another file.
bool isNameable(const QString& path);

} // namespace SettingsFile
