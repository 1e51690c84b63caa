#pragma once

#include "backgroundwriter.h"
#include "filewarning.h"
#include "settingsfile.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class SettingsDocument;

// The user's macros: one INI file "<name>.bin" per macro in one folder. A file holds the
// macro lines under [macro] and, under [config], the device slot the macro is assigned to,
// the line count, the repeat count and the device the assignment belongs to.
//
// Names become file names, so a name that could leave the folder or that the file system
// cannot hold is refused: the operation returns its failure result and touches no file.
class MacroLibrary : public QObject
{
    Q_OBJECT
public:
    static constexpr uint kKeyboard = 0;
    static constexpr uint kMouse = 1;
    // The mouse has device slots 1...12; the keyboard 0...34.
    static constexpr int kMouseSlots = 12;
    static constexpr int kKeyboardSlots = 35;
    // Longest name, in UTF-8 bytes; leaves room for the extension and a temporary suffix
    // within the usual 255-byte file-name limit.
    static constexpr int kMaxNameBytes = 200;
    // Largest file accepted on import.
    static constexpr qint64 kMaxImportBytes = 1024 * 1024;
    // Most lines saved or encoded, and the longest line: a device slot holds fewer than a
    // hundred key events, and a line is a key name or a pause and a 10-character field. A
    // macro within both bounds stays far below the size of a file the program reads.
    static constexpr int kMaxSavedLines = 1024;
    static constexpr int kMaxLineChars = 128;
    // Most lines read from one file: what the editor can save back.
    static constexpr int kMaxLines = kMaxSavedLines;

    // Sends macro `name` to device slot `slot`.
    using Resend = std::function<void(uchar slot, const QString& name)>;

    // folder: the macro folder, "./modules/macro" in the program.
    explicit MacroLibrary(const QString& folder, QObject* parent = nullptr);

    QString folder() const { return m_folder; }
    // The current device id (0 keyboard, 1 mouse). Default: always the mouse.
    void setDeviceId(std::function<uint()> deviceId) { m_deviceId = std::move(deviceId); }
    uint deviceId() const;
    // Who re-sends an assigned macro after it was saved.
    void setMouseResend(Resend resend) { m_resendMouse = std::move(resend); }
    void setKeyboardResend(Resend resend) { m_resendKeyboard = std::move(resend); }
    // Texts of the file warning, shown for a macro file that cannot be read safely.
    void setMessages(MessageTexts messages) { m_messages = std::move(messages); }
    // Files are written, renamed and removed through `writer`, off this thread and in the
    // order asked for (not owned; it must outlive the library). An operation waits for its
    // write with the event loop running (as a device read waits for its answer), at most
    // BackgroundWriter::kCallWaitMs, so its result says how the write went; on a disk that does not
    // answer in that time it returns as if done, every operation sees the change meanwhile, and a
    // failure that comes later is told through writeFailed() (an import's through
    // importFailed()). A failed change leaves the file as it was. Without a writer each
    // operation changes the files on this thread.
    void setWriter(BackgroundWriter* writer);
    // Waits (at most BackgroundWriter::kExitWaitMs) until the files hold what was asked for;
    // true when they do.
    bool flush();

    // Whether a name can be used as a macro file name: not empty, no separator or control
    // character, at most kMaxNameBytes in UTF-8, and the same text again after UTF-8 (a lone
    // surrogate is not).
    static bool isSafeName(const QString& name);
    // The file of a macro; empty for a name that is refused.
    QString filePath(const QString& name) const;
    // Whether the file of a (safe) macro name exists.
    bool exists(const QString& name) const;

    QStringList getMacroIniNames() const;
    QVariant createMacroIni();
    QVariant deleteMacroIni(const QVariant& name);
    // False when nothing was renamed: the new name is refused (then *badName is set, so the
    // user can be told), the old file is missing, or a macro of the new name exists.
    bool renameMacroIniFile(const QVariant& oldName, const QVariant& newName,
                            bool* badName = nullptr);
    // The lines; empty for a missing file, and for one that cannot be read safely (too
    // large, encoded values the program does not write), which *why then names. At most
    // kMaxLines, and none past the last line the file holds.
    QStringList loadMacroIni(const QVariant& name, SettingsFile::Refusal* why = nullptr) const;
    // Where a saved macro goes again: the device slot it is assigned to.
    struct ResendTarget {
        uint device = kMouse;
        uchar slot = 0;
    };
    // False when the file is missing or cannot be written, or when the lines are more than
    // kMaxSavedLines or one is longer than kMaxLineChars (then nothing is written). An
    // assigned macro is to be re-sent once its lines are written: given `resend`, the call
    // says where (resend->slot stays 0 with no assignment) and sends nothing; without it,
    // the re-send callbacks send it before the call returns.
    QVariant saveMacroIni(const QVariant& name, const QStringList& macros,
                          std::optional<ResendTarget>* resend = nullptr);
    QVariantList loadMacroIniConfig(const QVariant& name) const;
    // False when nothing was written (missing file, short list, the write failed).
    bool setMacroIniConfig(const QVariant& name, const QVariantList& config);
    // The stored repeat count as the device takes it (low 16 bits); 1 when not stored.
    quint16 storedRepeat(const QVariant& name) const;

    // Import: replaces the macro's file by `source` (a ".mc" file the user picked). False
    // when the macro has no file, or when `source` cannot be read safely (then *why says
    // how, and *failedPath names it) or the macro's file cannot be written (*why None,
    // *failedPath the macro's file): the macro keeps its file.
    bool importFrom(const QVariant& name, const QString& source, SettingsFile::Refusal* why,
                    QString* failedPath);
    // Export: `target` becomes a byte copy of the macro's file, as the operations asked for so
    // far leave it. False when the macro has no file, or when `target` cannot be named (*why
    // NotAFile) or written (*why None): a file already there keeps its content, and no part of
    // the new one is left there. With a writer the copy is made in its turn, off this thread;
    // one that fails after the call's wait is told through exportFailed().
    bool exportTo(const QVariant& name, const QString& target, SettingsFile::Refusal* why);
    // Puts macro files back as an undo kept them: each file name of `files` (in the folder)
    // gets its bytes again, recreated when it was removed. With a writer, all in its turn,
    // waited for once; a failure after the wait is told through writeFailed(). False, with
    // the reason in *error, when a file could not be written.
    bool putBack(const QMap<QString, QByteArray>& files, QString* error);

    // New macro names: "Macro. " and the number, at least three digits.
    static QString macroName(int n);

signals:
    // A macro file could not be written (a full disk, a read-only folder); it keeps its old
    // content.
    void writeFailed(const QString& path);
    // An import asked of the writer could not replace this macro file, which keeps its
    // content.
    void importFailed(const QString& path);
    // An export that had returned before its write ended could not write this file, which
    // keeps what it held.
    void exportFailed(const QString& path);

private:
    // A change of a file asked of the writer and not yet done: what reads see meanwhile.
    struct Pending {
        enum State { Bytes, SameAs, Removed } state = Bytes;
        QByteArray bytes; // Bytes: the new content
        QString sameAs;   // SameAs: the file on disk that holds the content (a rename's source)
        int jobs = 0;     // writer jobs on this file not yet ended
    };
    // The settings of a macro file as the operations asked for so far leave it.
    std::unique_ptr<SettingsDocument> open(const QString& path) const;
    // Writes what `file` holds pending; false, told through writeFailed(), when it could not
    // be written or the file on disk is refused.
    bool commit(SettingsDocument& file);
    // How the writer jobs of one operation went, for the operation that asked for them.
    struct Outcome : BackgroundWriter::Outcome {
        // An import, export or undo: the operation tells a failure it waited for; one that
        // comes later is told through this signal.
        bool callerTells = false;
        void (MacroLibrary::*late)(const QString& path) = &MacroLibrary::importFailed;
    };
    // Bookkeeping of one writer job on `paths`; a failure is told about `told` through
    // writeFailed() (one the caller tells, when it came after its wait, through
    // outcome->late).
    BackgroundWriter::Done track(const QStringList& paths, const QString& told,
                                 const std::shared_ptr<Outcome>& outcome);
    // Waits at most BackgroundWriter::kCallWaitMs, with the event loop running, for the jobs'
    // outcomes; false when one failed, true when all were done or some are still on their way.
    bool await(const std::shared_ptr<Outcome>& outcome);
    bool fileExists(const QString& path) const;

    BackgroundWriter* m_writer = nullptr;
    QHash<QString, Pending> m_pending;
    QString m_folder;
    std::function<uint()> m_deviceId;
    Resend m_resendMouse;
    Resend m_resendKeyboard;
    MessageTexts m_messages;
};
