#pragma once

#include "initext.h"
#include "settingsfile.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class BackgroundWriter;
class QTextCodec;

// One settings file held in memory, read and written by the program itself rather than by
// QSettings: its bytes are read once, checked (SettingsFile) and parsed from those same
// bytes (IniText), so nothing unchecked is ever decoded, and its new content is written
// whole through AtomicFile, so a failed write (a full disk) leaves the old file as it was.
// No lock file is used: every write is one rename, and nothing waits on another process.
//
// Changes stay pending until sync(), so one user action can write each file once. A file
// changed on disk by another program is read again (and checked again) by the next sync(),
// which puts the pending changes on top of it, as QSettings does.
class SettingsDocument
{
public:
    // Reads the file at `path` (codec: nullptr for none). A refused file reads as empty and is
    // not written while it stays refused: it keeps what it holds. A missing file reads as
    // empty and is created by the first sync().
    explicit SettingsDocument(const QString& path, const QTextCodec* codec = nullptr);

    // A document of the file at `path` whose content is `bytes` (checked as the file's would
    // be), not read from the disk: a new content that is still on its way there.
    SettingsDocument(const QString& path, const QByteArray& bytes, const QTextCodec* codec);

    QString fileName() const { return m_path; }
    // The text the file gets with every change made so far; what the disk holds meanwhile
    // is not read again.
    QByteArray text() const;

    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    bool contains(const QString& key) const;
    QStringList allKeys() const;
    void setValue(const QString& key, const QVariant& value);
    // The key and every key below it ("macro" removes "macro/0", "macro/1", ...).
    void remove(const QString& key);

    // Writes the pending changes. True when there were none or the file now holds them;
    // false (changes kept pending, file unchanged) when the file on disk is refused or the
    // write failed, and then `error` says why.
    bool sync(QString* error = nullptr);
    // What syncInBackground() did.
    enum class Start {
        Nothing, // no changes pending
        Busy,    // a write of this file is under way; the changes wait for the next call
        Started, // the changes are being written; `done` tells how it went
        Refused, // the file on disk is refused: nothing written, `error` says why
    };
    using Done = std::function<void(bool ok, const QString& error)>;
    // The same as sync(), but the file is replaced by `writer` off this thread. Reads give
    // the new values meanwhile. `done` gets the outcome on this thread; after a failure the
    // changes are pending again and status() is AccessError, as after a failed sync(). The
    // writer must outlive the write (waitForIdle(), or its destructor, sees to that).
    Start syncInBackground(BackgroundWriter& writer, Done done, QString* error = nullptr);
    // Replaces the whole content by `bytes` (no bytes: the file is removed, the document is
    // empty) and the file by `writer`, off this thread, in one replacement. Reads give the new
    // content at once, and later changes go on top of it, written once this write has ended.
    // After a failure the document is again what it was before (the changes made since on top
    // of it), as the file still is. Busy while a write of this file is under way, Refused for
    // bytes the program would not read (then `error` says why), Nothing when there is no file
    // to remove; `done` gets the outcome of a write Started.
    Start replaceInBackground(BackgroundWriter& writer, const std::optional<QByteArray>& bytes,
                              Done done, QString* error = nullptr);
    // replaceInBackground() for an operation that needs its result: lets a write of this file
    // under way end first, then waits for the replacement, both with the event loop running
    // (BackgroundWriter::waitWithEvents()) and at most BackgroundWriter::callWaitMs() in all.
    // False, with the reason in *error, when the earlier write did not end in time, the bytes
    // are refused or the replacement failed (the document is as before); true when it was
    // done or is still on its way. `ended` (may be empty) gets the write's outcome, and
    // whether the operation was still waiting for it (a later failure is for it to tell).
    using Ended = std::function<void(bool ok, const QString& error, bool waited)>;
    bool replaceAndWait(BackgroundWriter& writer, const std::optional<QByteArray>& bytes,
                        QString* error, Ended ended = {});
    // Whether a write started by syncInBackground() or replaceInBackground() has not yet
    // told its outcome.
    bool isWriting() const { return m_writing; }

    // AccessError after a failed sync() until one succeeds.
    QSettings::Status status() const { return m_status; }
    bool hasPendingChanges() const { return !m_pending.isEmpty(); }

    // Why the file was refused when it was last read; None when it was read (or missing).
    SettingsFile::Refusal refusal() const { return m_refusal; }
    QString refusalDetail() const { return m_refusalDetail; }

private:
    // Reads and checks the file; true when it was read or is missing.
    bool read(QByteArray* bytes);
    // The text the file gets: the pending changes on top of what the disk holds now. False
    // (status AccessError) when the file on disk is refused.
    bool prepare(QByteArray* text, QString* error);
    void apply(const QString& key, const std::optional<QVariant>& value);
    // The outcome callback of a background write of `bytes` to this file: notes what the
    // disk holds, lets `settle` put the document in order (after a failure too), then tells
    // `done`; nothing once the document is gone.
    Done whenWritten(const QByteArray& bytes, Done done, std::function<void(bool ok)> settle);

    QString m_path;
    const QTextCodec* m_codec = nullptr;
    IniText::Content m_content;
    // The bytes the content was parsed from or last written as.
    QByteArray m_disk;
    using Changes = QVector<QPair<QString, std::optional<QVariant>>>;
    Changes m_pending;
    // The changes a background write is putting on disk, and who writes them.
    Changes m_writingChanges;
    bool m_writing = false;
    // While a replacement is being written: what the document was before it, put back when
    // the write fails.
    struct Replaced {
        Changes pending;
        SettingsFile::Refusal refusal;
        QString refusalDetail;
    };
    std::optional<Replaced> m_replaced;
    BackgroundWriter* m_writer = nullptr;
    // Lets a write's outcome that arrives after this document is gone be dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    QSettings::Status m_status = QSettings::NoError;
    SettingsFile::Refusal m_refusal = SettingsFile::Refusal::None;
    QString m_refusalDetail;
};
