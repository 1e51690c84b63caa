#pragma once

#include "filewarning.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

class BackgroundWriter;

// The program's own settings: "apConfig.bin" in the settings folder, with the factory copy
// "apConfigD.bin" used by reset. The global settings page keeps its values as one ordered
// list ("common/total" and "common/0".."common/<total-1>"), which this store treats as
// opaque; the file also carries the window title and a few device constants.
class ApConfigStore : public QObject
{
    Q_OBJECT
public:
    // settingFolder: "./modules/setting" in the program; imageFolder: "./modules/img".
    ApConfigStore(const QString& settingFolder, const QString& imageFolder,
                  QObject* parent = nullptr);
    ~ApConfigStore() override;

    void setMessages(MessageTexts messages) { m_messages = std::move(messages); }
    const MessageTexts& messages() const { return m_messages; }

    // The page's list: 32 positional values.
    static constexpr int kMaxEntries = 32;
    // Longest text entry: "file:" and the longest path the system takes (the background
    // picture); the link address and the numbers are far shorter.
    static constexpr int kMaxEntryChars = 5 + 4096;

    // Writes the list: "common/total" = its length, "common/<i>" = entry i, and the file at
    // once. Entries an older, longer list left behind stay in the file but are no longer
    // read. A list the configuration cannot hold (more than kMaxEntries entries, an entry
    // that is a list or map, or text longer than kMaxEntryChars) writes nothing. False when
    // refused or when the file could not be written. With a writer (setWriter()) the file is
    // replaced off this thread while the call runs the event loop, at most
    // BackgroundWriter::kCallWaitMs; on a disk that does not answer in that time the call
    // returns true, and a failure that comes later is told through writeFailed(). Reads give
    // the list at once; after a failure it is kept for the next write.
    bool save(const QVariantList& values);
    // Writes through `writer` off this thread (not owned; it must outlive the store), or, with
    // none, on this thread at once. Pending changes are written out when the application
    // is about to quit.
    void setWriter(BackgroundWriter* writer);
    // Writes what is not yet on disk and waits for it (see ProfileStore::flush()). True when
    // the file holds everything.
    bool flush();
    bool hasUnwrittenChanges() const;
    // Entries 0..total-1 (at most kMaxEntries); a missing entry reads as the integer 0.
    QVariantList load() const;
    // The same list from the factory copy apConfigD.bin, read only; empty when there is none
    // (or it is refused). The page starts from it when apConfig.bin holds no list.
    QVariantList loadFactory() const;
    // One entry: the number of colour stages of the lighting page ("Q7/colorMaxStage", 8),
    // within 1..8.
    QVariantList loadDevice() const;
    // Replaces apConfig.bin by a copy of apConfigD.bin and reopens it. On failure (no factory
    // copy or one that cannot be read safely, unwritable folder, full disk) the old file and
    // the open settings stay as they were, and the call says why and which file failed
    // (the factory copy, with the kind of refusal, or apConfig.bin). With a writer the file
    // is replaced off this thread and the call waits for it as save() does; reads give the
    // factory values at once, and a failure that comes after the wait puts the settings back
    // and is told through writeFailed().
    bool reset(QString* error = nullptr, QString* failedPath = nullptr,
               SettingsFile::Refusal* why = nullptr);
    // Whether the image folder holds more than one skin folder.
    bool isSkinShow() const;

    // "common/name": the window title.
    QString windowTitle() const;

    SettingsDocument* settings() const { return m_settings; }
    QString filePath() const;
    QString factoryFilePath() const;

signals:
    // reset() replaced the settings (without a writer by a new object: earlier pointers from
    // settings() are gone).
    void reopened();
    // The configuration could not be written to this file (a full disk, a read-only folder).
    void writeFailed(const QString& path);

private:
    // Starts the write of what is pending, unless one is under way (its end starts the next);
    // `told` (may be empty) gets the outcome of the write it started. A file on disk that is
    // refused is told through writeFailed().
    SettingsDocument::Start startWrite(const std::function<void(bool ok)>& told);

    BackgroundWriter* m_writer = nullptr;
    QString m_settingFolder;
    QString m_imageFolder;
    SettingsDocument* m_settings = nullptr;
    MessageTexts m_messages;
};
