#pragma once

#include "filewarning.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class BackgroundWriter;

// The ten profile slots ("p1.bin".."p10.bin") and the read-only default profile ("pD.bin")
// in one settings folder. Slot n is file p(n+1).bin.
//
// Import and reset replace a slot's file atomically and then its settings (without batched
// writes a new settings object, so a pointer taken from slot() or current() is valid only
// until the next import or reset of that slot; slotReplaced() tells when); read through
// value()/setValue() or fetch the pointer again instead of keeping it.
//
// With batched writes, import, reset, restore and export are written off this thread too:
// each waits for its own write with the event loop running (the user's input waits), at most
// BackgroundWriter::kCallWaitMs, so its result says how the write went; on a disk that does
// not answer in that time it returns as if done, reads give the new content meanwhile, and a
// failure that comes later is told through writeFailed() (an export's through exportFailed())
// and leaves the slot as it was.
class ProfileStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSlots = 10;
    // Profile files the user imports are refused above this size: a profile is a few KiB.
    static constexpr qint64 kMaxImportSize = SettingsFile::kMaxFileSize;

    // Page ids of loadDefaultProfile().
    enum PageId : uchar { ButtonPage = 0, LightingPage = 2, SensorPage = 3 };

    // Reads one picture of the keyboard into a 512-byte buffer (the transport's 92H read).
    using PictureReader = std::function<void(uchar index, uchar* buffer512)>;

    // folder: the settings folder, "./modules/setting" in the program.
    explicit ProfileStore(const QString& folder, QObject* parent = nullptr);
    ~ProfileStore() override;

    // The slot a document names: an integer 0..9 (a whole number held as a floating-point
    // value included); -1 for anything else (text, NaN, fractions, flags, out of range).
    static int slotIndex(const QVariant& profile);

    int currentProfile() const { return m_current; }
    // Changes the slot in use; false (and no change) for an index outside 0..9.
    bool setCurrentProfile(int profile);

    // Slot i's settings (its file read on first use), or nullptr outside 0..9.
    SettingsDocument* slot(int i) const;
    SettingsDocument* current() const { return slot(m_current); }
    // Every slot's settings, each file read by now.
    const QList<SettingsDocument*>& profileSettings() const;

    // Read and write a key of the current slot. Reads give what was set, written or not.
    // Without batched writes setValue() writes the file at once (one whole-file replacement
    // per call) and returns false when that failed (a full disk, a refused or unwritable
    // file): the file keeps its old content, the value stays in memory and is written with
    // the next change that succeeds, and writeFailed() is emitted. With batched writes it
    // keeps the value for the batch's write and returns true; a failure of that write is told
    // through writeFailed() in the same way.
    QVariant value(const QString& key, const QVariant& defaultValue = QVariant()) const;
    bool setValue(const QString& key, const QVariant& value);

    // Batched writes: the changes of one user action (a page's APPLY stores up to twenty
    // keys) reach each file as one replacement, made off this thread, when the event loop
    // next runs while no action is held open. Off until turned on. The writes go through
    // `shared` when given (not owned; it must outlive this store), else a writer of its own.
    void setBatchedWrites(bool on, BackgroundWriter* shared = nullptr);
    bool batchedWrites() const { return m_writer != nullptr; }
    // An action is under way (a call from the documents, which may run the event loop while
    // it waits for the mouse): batched writes wait until the last hold is released.
    void holdWrites();
    void releaseWrites();
    // Writes every slot's changes not yet on disk now and waits for them: with batched
    // writes off this thread, waiting at most BackgroundWriter::kExitWaitMs in all (a disk
    // that does not answer is not waited for again); without, on this thread. False when a
    // file could not be written (writeFailed() names it) or its write has not ended (the log
    // names it).
    bool flush();
    // Whether a batched write is under way or changes wait for one.
    bool hasUnwrittenChanges() const;

    QString folder() const { return m_folder; }
    // The file of slot i ("p<i+1>.bin"), or empty outside 0..9.
    QString slotFilePath(int i) const;
    QString defaultFilePath() const;

    void setMessages(MessageTexts messages) { m_messages = std::move(messages); }

    // Values of one UI page from pD.bin (button page: the sixteen 4-entry codes; lighting
    // page: 24 colour numbers and the 3 effect numbers; sensor page: the 45 values); empty
    // for any other page.
    QVariantList loadDefaultProfile(uchar uiPageId) const;

    // Import: `path` replaces slot `profile` after the checks of what the program reads (a
    // file too large or holding values the program cannot read safely is refused); the
    // slot's settings are reopened at once. On failure the slot is unchanged, and the call
    // says why, which file failed (the source or the slot's) and, for the source, the kind
    // of refusal. The profile menu's LOAD asks for the file first (StorePrompts).
    bool importProfileFrom(int profile, const QString& path, QString* error = nullptr,
                           QString* failedPath = nullptr, SettingsFile::Refusal* why = nullptr);
    // Export: `path`, as given, becomes a byte copy of slot `profile` with the changes not
    // yet written (their text, while they are on the way to the slot's file), replaced
    // atomically. On failure says why; a file already at `path` keeps its content, and no
    // part of the new one is left there.
    bool exportProfileTo(int profile, const QString& path, QString* error = nullptr);
    // Replaces slot `profile` by a copy of pD.bin; on failure the slot is unchanged and the
    // call says why and which file failed (pD.bin, with the kind of refusal, or the slot's).
    bool resetProfile(int profile, QString* error = nullptr, QString* failedPath = nullptr,
                      SettingsFile::Refusal* why = nullptr);
    // Puts `content` back as slot `profile`'s file (no content: the slot has no file, an
    // empty profile) and reopens the slot; the undo of an import or reset. False, with the
    // reason in *error, when the file cannot be written; the slot is unchanged then.
    bool restoreSlot(int profile, const std::optional<QByteArray>& content, QString* error);
    // Reads slot `profile` again from its file, which another process replaced (a command
    // line's import); changes not yet written go on top of the new content first.
    void reloadSlot(int profile);

    // The stored function code of one button: "keydefine/<id>" for the keyboard (device 0),
    // "keydefine_Q7/<id>" for the mouse (device 1), as strings; empty otherwise.
    QVariantList keydefine(const QVariant& matrixId, uint device) const;
    // The mouse's macro slot indexes (0..11, device slot - 1) that a stored button code
    // (09 mode slot 00) of any profile but `except` refers to, each once, in rising order.
    // The mouse keeps one set of macro slots for all profiles, so a slot is free only when
    // no profile refers to it.
    QVariantList macroIndexesUsed(int except) const;

    // Keyboard only (device 0): copies user pictures 0..4 from the device into the current
    // slot as "userPicture/<index>". Does nothing for any other device.
    void syncFW(uint device, const PictureReader& readPicture);

signals:
    // Slot `profile` got a new file and settings object (import or reset).
    void slotReplaced(int profile);
    // A value could not be written to this file (a full disk, a read-only folder).
    void writeFailed(const QString& path);
    // An export that had returned before its write ended could not write this file, which
    // keeps what it held.
    void exportFailed(const QString& path);

private:
    void scheduleWrite();
    // Starts the batched write of every slot with changes.
    void writeBatch();
    // Replaces slot `profile`'s file by `content` (none: removes it) and its settings with
    // it; with batched writes off this thread (SettingsDocument::replaceAndWait()), a failure
    // that comes after the wait told through writeFailed(). False, with the reason in *error,
    // when it failed: the slot is unchanged.
    bool replaceFile(int profile, const std::optional<QByteArray>& content, QString* error);
    // Replaces slot `profile` by the checked content of `source`; on failure names the file
    // that failed (source or slot) in failedPath.
    bool replaceSlot(int profile, const QString& source, QString* error, QString* failedPath,
                     SettingsFile::Refusal* why);

    QString m_folder;
    // Null for a slot not used yet (slot() reads it).
    mutable QList<SettingsDocument*> m_slots;
    int m_current = 0;
    MessageTexts m_messages;
    BackgroundWriter* m_writer = nullptr; // batched writes when set
    bool m_ownsWriter = false;            // m_writer is a child of this store
    int m_holds = 0;
    bool m_writeScheduled = false;
};
