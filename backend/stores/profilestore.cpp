/*
 * Keeps one SettingsDocument per profile slot, each backed by a file p<n>.bin and read only when
 * the slot is first used, and sends value() and setValue() to the current slot. Without a writer
 * every change is synced on this thread at once. With batched writes, changes are gathered and
 * written from the event loop by writeBatch() through a BackgroundWriter, and
 * holdWrites()/releaseWrites() put that batch off. Import, reset and restore replace a slot's
 * content wholesale through replaceSlot() and replaceFile(), then emit slotReplaced(). flush()
 * runs from the destructor and, with batched writes, at aboutToQuit.
 */
#include "profilestore.h"

#include "atomicfile.h"
#include "backgroundwriter.h"
#include "settingsfile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstring>

namespace
{

// Mouse buttons whose codes are kept under keydefine_Q7/0..15.
constexpr int kMouseButtons = 16;
// Bytes of one stored picture; syncFW() reads this many per index.
constexpr int kPictureBytes = 512;
// syncFW() reads pictures 0 to 4.
constexpr uchar kSyncedPictures = 5;

constexpr uint kKeyboardDevice = 0;
constexpr uint kMouseDevice = 1;

} // namespace

ProfileStore::ProfileStore(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{
    // Each slot's file is read when the slot is first used: the start shows none of them.
    for (int i = 0; i < kSlots; ++i)
        m_slots.append(nullptr);
}

ProfileStore::~ProfileStore()
{
    // What the user set last is on disk before the program ends.
    flush();
    // Slots never read are still null here, which qDeleteAll passes over.
    qDeleteAll(m_slots);
}

// Only numeric variants with a whole value in 0..kSlots-1 are accepted. For example, 2.0 gives 2,
// while 2.5, -1 and the text "2" all give -1, because text types fall to the default branch.
int ProfileStore::slotIndex(const QVariant& profile)
{
    switch (profile.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = profile.toDouble();
        // NaN fails both comparisons.
        if (!(v >= 0 && v < kSlots) || v != double(int(v)))
            return -1;
        return int(v);
    }
    default:
        return -1;
    }
}

// An index out of range leaves m_current as it was and returns false.
bool ProfileStore::setCurrentProfile(int profile)
{
    if (profile < 0 || profile >= kSlots)
        return false;
    m_current = profile;
    return true;
}

// Makes the slot's document on first use. An index out of range gives null, which the callers
// below take as "no such slot".
SettingsDocument* ProfileStore::slot(int i) const
{
    if (i < 0 || i >= m_slots.size())
        return nullptr;
    if (!m_slots.at(i))
        m_slots[i] = new SettingsDocument(slotFilePath(i));
    return m_slots.at(i);
}

// Forces every slot to load, so the returned list holds no nulls.
const QList<SettingsDocument*>& ProfileStore::profileSettings() const
{
    for (int i = 0; i < kSlots; ++i)
        slot(i);
    return m_slots;
}

QVariant ProfileStore::value(const QString& key, const QVariant& defaultValue) const
{
    return current()->value(key, defaultValue);
}

// With a writer, true only means the change was recorded; a failure of the later write comes
// through writeFailed().
bool ProfileStore::setValue(const QString& key, const QVariant& value)
{
    SettingsDocument* settings = current();
    settings->setValue(key, value);
    if (m_writer) {
        scheduleWrite();
        return true;
    }
    QString error;
    if (settings->sync(&error))
        return true;
    qWarning().noquote() << "Profile not saved:" << error;
    emit writeFailed(settings->fileName());
    return false;
}

void ProfileStore::setBatchedWrites(bool on, BackgroundWriter* shared)
{
    if (on == batchedWrites())
        return;
    // Turning batching off first flushes through the old writer, then deletes that writer only
    // when this store made it; a shared writer is left alone.
    if (!on) {
        flush();
        if (m_ownsWriter)
            delete m_writer;
        m_writer = nullptr;
        m_ownsWriter = false;
        return;
    }
    m_ownsWriter = !shared;
    m_writer = shared ? shared : new BackgroundWriter(this);
    // Before the objects go: pending changes are written while the program can still tell.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                [this] { flush(); });
}

void ProfileStore::holdWrites()
{
    // Holds are counted, so nested holds need as many releases before the batch can run.
    ++m_holds;
}

void ProfileStore::releaseWrites()
{
    // The m_holds > 0 test keeps an extra release from driving the count below zero. Only the last
    // release schedules, and only when something is unwritten.
    if (m_holds > 0 && --m_holds == 0 && hasUnwrittenChanges())
        scheduleWrite();
}

void ProfileStore::scheduleWrite()
{
    // m_writeScheduled merges requests: many setValue() calls in one action give one timer and one
    // batch.
    if (!m_writer || m_writeScheduled)
        return;
    m_writeScheduled = true;
    // From the event loop: every change the current action makes is in by then.
    QTimer::singleShot(0, this, [this] {
        m_writeScheduled = false;
        // A held action reschedules when it ends; here the loop runs inside it (a device
        // read, a box), and the action is not complete.
        if (m_holds == 0)
            writeBatch();
    });
}

// Starts a background sync for each slot that has been loaded. Each one's end checks its slot
// again and schedules one more batch for changes made while it ran.
void ProfileStore::writeBatch()
{
    for (int i = 0; i < m_slots.size(); ++i) {
        // A slot not read yet has no changes.
        SettingsDocument* settings = m_slots.at(i);
        if (!settings)
            continue;
        const QString path = settings->fileName();
        QString error;
        // The slot is looked up again by index when the write ends, since replaceFile() or
        // reloadSlot() may have put a new document there meanwhile.
        const auto done = [this, i, path](bool ok, const QString& why) {
            if (!ok) {
                qWarning().noquote() << "Profile not saved:" << why;
                emit writeFailed(path);
                return;
            }
            // Changes made while this write ran get the next one.
            if (m_slots.at(i)->hasPendingChanges())
                scheduleWrite();
        };
        // A refused start is reported here, at once.
        if (settings->syncInBackground(*m_writer, done, &error) ==
            SettingsDocument::Start::Refused) {
            qWarning().noquote() << "Profile not saved:" << error;
            emit writeFailed(path);
        }
    }
}

// A write still under way counts as unwritten, so flush() and releaseWrites() treat that slot as
// not yet on disk.
bool ProfileStore::hasUnwrittenChanges() const
{
    for (const SettingsDocument* settings : m_slots) {
        if (settings && (settings->hasPendingChanges() || settings->isWriting()))
            return true;
    }
    return false;
}

bool ProfileStore::flush()
{
    bool ok = true;
    // Synchronous path: every loaded slot is synced. One failure does not stop the others, and the
    // result is false if any of them failed.
    if (!m_writer) {
        for (SettingsDocument* settings : qAsConst(m_slots)) {
            QString error;
            if (settings && !settings->sync(&error)) {
                qWarning().noquote() << "Profile not saved:" << error;
                emit writeFailed(settings->fileName());
                ok = false;
            }
        }
        return ok;
    }
    // Nothing is written on this thread: a disk that stopped answering would hold the window
    // (and the program's end) for good.
    m_writer->writeOut([this] { writeBatch(); }, [this] { return hasUnwrittenChanges(); });
    // False here means some slot is still writing or pending, not necessarily that a write failed.
    for (SettingsDocument* settings : qAsConst(m_slots)) {
        if (settings && (settings->isWriting() || settings->hasPendingChanges())) {
            qWarning().noquote() << "Profile not saved yet:" << settings->fileName();
            ok = false;
        }
    }
    return ok;
}

QString ProfileStore::slotFilePath(int i) const
{
    if (i < 0 || i >= kSlots)
        return QString();
    // Slot 0 maps to p1.bin, slot 3 to p4.bin.
    return m_folder + QStringLiteral("/p") + QString::number(i + 1) + QStringLiteral(".bin");
}

QString ProfileStore::defaultFilePath() const
{
    return m_folder + QStringLiteral("/pD.bin");
}

// Builds one flat list for the page from pD.bin, in the fixed order of the appends below; any
// other page id gives an empty list.
QVariantList ProfileStore::loadDefaultProfile(uchar uiPageId) const
{
    QVariantList result;
    if (uiPageId != ButtonPage && uiPageId != LightingPage && uiPageId != SensorPage)
        return result;

    // A local document that is only read here, never synced.
    const SettingsDocument defaults(defaultFilePath());
    // A list key read from the file yields strings; a missing key adds nothing.
    const auto appendList = [&](const QString& key) { result += defaults.value(key).toList(); };
    // A missing key gives the page default; for example, reportRate_Q7 reads 2 when pD.bin lacks
    // it.
    const auto appendInt = [&](const QString& key, int pageDefault) {
        result.append(defaults.value(key, pageDefault).toInt());
    };

    switch (uiPageId) {
    case ButtonPage:
        for (int n = 0; n < kMouseButtons; ++n)
            appendList(QStringLiteral("keydefine_Q7/") + QString::number(n));
        break;
    case LightingPage:
        appendList(QStringLiteral("color_Q7/type0"));
        appendList(QStringLiteral("color_Q7/ledEffect"));
        break;
    case SensorPage:
        appendInt(QStringLiteral("sensor/reportRate_Q7"), 2);
        appendInt(QStringLiteral("sensor/cursorSpeed_Q7"), 5);
        appendInt(QStringLiteral("sensor/verticalScrollLines_Q7"), 2);
        appendInt(QStringLiteral("sensor/doubleClickSpeed_Q7"), 5);
        appendList(QStringLiteral("sensor/dpi_Q7"));
        appendInt(QStringLiteral("sensor/stage_Q7"), 2);
        appendList(QStringLiteral("color_Q7/type1"));
        appendList(QStringLiteral("color_Q7/type2"));
        break;
    }
    return result;
}

bool ProfileStore::importProfileFrom(int profile, const QString& path, QString* error,
                                     QString* failedPath, SettingsFile::Refusal* why)
{
    QString ignoredText, ignoredPath;
    SettingsFile::Refusal ignoredWhy = SettingsFile::Refusal::None;
    // Null out-parameters are pointed at locals, so replaceSlot() can write through them
    // unconditionally.
    QString* e = error ? error : &ignoredText;
    QString* f = failedPath ? failedPath : &ignoredPath;
    SettingsFile::Refusal* w = why ? why : &ignoredWhy;
    // slot() is null only for an index out of range, the one case rejected before the file is
    // read.
    if (!slot(profile)) {
        *e = QStringLiteral("there is no profile slot %1").arg(profile);
        return false;
    }
    return replaceSlot(profile, path, e, f, w);
}

bool ProfileStore::exportProfileTo(int profile, const QString& path, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    SettingsDocument* settings = slot(profile);
    if (!settings) {
        why = QStringLiteral("there is no profile slot %1").arg(profile);
        return false;
    }
    // The target name is checked before anything is synced or written.
    if (!SettingsFile::isNameable(path)) {
        why = QStringLiteral("%1: the name cannot be used").arg(path);
        return false;
    }
    const QString source = slotFilePath(profile);
    // Without a writer: sync first, then copy the slot file within kMaxFileSize, or write an empty
    // file when the slot has none.
    if (!m_writer) {
        // The export carries what the user has set so far, not only what reached the disk.
        settings->sync();
        // A slot never written has no file yet; it reads as an empty profile, and so does the
        // empty file exported for it.
        return QFileInfo::exists(source)
                   ? AtomicFile::copy(source, path, SettingsFile::kMaxFileSize, &why)
                   : AtomicFile::write(path, QByteArray(), &why);
    }
    // The outcome is shared between the callback and await(), because the callback may run after
    // the call has stopped waiting. A failure seen while outcome->waiting is false is emitted as
    // exportFailed().
    const auto outcome = std::make_shared<BackgroundWriter::Outcome>();
    const auto done =
        BackgroundWriter::track(outcome, [this, outcome, path](bool ok, const QString& e) {
            if (ok)
                return;
            qWarning().noquote() << "Profile not exported:" << e;
            if (!outcome->waiting)
                emit exportFailed(path);
        });
    // What the user has set so far: the slot's text while changes are on their way to its
    // file, else the file itself, byte for byte, copied in turn after the writes before it.
    if (settings->refusal() == SettingsFile::Refusal::None &&
        (settings->hasPendingChanges() || settings->isWriting()))
        m_writer->write(path, settings->text(), done);
    else if (QFileInfo::exists(source))
        m_writer->copy(source, path, SettingsFile::kMaxFileSize, done);
    else
        m_writer->write(path, QByteArray(), done);
    if (m_writer->await(outcome))
        return true;
    // On false, the reason the writer recorded is handed to the caller.
    why = outcome->error;
    return false;
}

// Replaces the slot with pD.bin, going through the same checks as an import.
bool ProfileStore::resetProfile(int profile, QString* error, QString* failedPath,
                                SettingsFile::Refusal* why)
{
    QString ignoredText, ignoredPath;
    SettingsFile::Refusal ignoredWhy = SettingsFile::Refusal::None;
    QString* e = error ? error : &ignoredText;
    QString* f = failedPath ? failedPath : &ignoredPath;
    SettingsFile::Refusal* w = why ? why : &ignoredWhy;
    if (!slot(profile)) {
        *e = QStringLiteral("there is no profile slot %1").arg(profile);
        return false;
    }
    return replaceSlot(profile, defaultFilePath(), e, f, w);
}

// The content goes to replaceFile() as given, without the readChecked() and isSettingsText()
// checks that replaceSlot() makes.
bool ProfileStore::restoreSlot(int profile, const std::optional<QByteArray>& content,
                               QString* error)
{
    if (!slot(profile))
        return false;
    return replaceFile(profile, content, error);
}

void ProfileStore::reloadSlot(int profile)
{
    // Pending changes are synced before the new document reads the file, so they are not lost. The
    // sync's result is not checked.
    SettingsDocument* old = slot(profile);
    if (!old)
        return;
    old->sync();
    // The new document is stored before the old one is deleted, so m_slots never holds a deleted
    // pointer.
    m_slots[profile] = new SettingsDocument(slotFilePath(profile));
    delete old;
    emit slotReplaced(profile);
}

bool ProfileStore::replaceSlot(int profile, const QString& source, QString* error,
                               QString* failedPath, SettingsFile::Refusal* why)
{
    // The new content is checked as it will be read, before the slot is touched.
    QByteArray content;
    *why = SettingsFile::readChecked(source, &content, error, nullptr, nullptr);
    // Text that reads within the limits but is not settings text is refused as NotSettings, with
    // the source as the failed path.
    if (*why == SettingsFile::Refusal::None && !SettingsFile::isSettingsText(content))
        *why = SettingsFile::Refusal::NotSettings;
    if (*why != SettingsFile::Refusal::None) {
        *failedPath = source;
        return false;
    }
    // Once the source has passed, a failure can only be at the slot's own file, so that file is
    // named as the failed path.
    if (!replaceFile(profile, content, error)) {
        *failedPath = slotFilePath(profile);
        return false;
    }
    return true;
}

bool ProfileStore::replaceFile(int profile, const std::optional<QByteArray>& content,
                               QString* error)
{
    const QString path = slotFilePath(profile);
    if (m_writer) {
        const auto ended = [this, profile, path](bool ok, const QString& why, bool waited) {
            if (!ok)
                qWarning().noquote() << "Profile not replaced:" << why;
            // Told like any write that failed once the operation no longer waits to tell it.
            if (!ok && !waited)
                emit writeFailed(path);
            // After the replace, changes made during the wait still get a batched write.
            if (m_slots.at(profile)->hasPendingChanges())
                scheduleWrite();
        };
        if (!slot(profile)->replaceAndWait(*m_writer, content, error, ended))
            return false;
        emit slotReplaced(profile);
        return true;
    }
    // No writer: write the content atomically, or remove the file when there is none. A missing
    // file is not an error.
    if (content) {
        if (!AtomicFile::write(path, *content, error))
            return false;
    } else if (QFileInfo::exists(path) && !QFile::remove(path)) {
        if (error)
            *error = QStringLiteral("cannot remove %1").arg(path);
        return false;
    }
    // The old settings never write by themselves, so nothing of them reaches the new file.
    SettingsDocument* old = m_slots.at(profile);
    m_slots[profile] = new SettingsDocument(path);
    delete old;
    emit slotReplaced(profile);
    return true;
}

// Device 0 reads keydefine/<id>, device 1 reads keydefine_Q7/<id>, and any other device gives an
// empty list. Each stored entry is turned to text, so a stored 9 becomes "9".
QVariantList ProfileStore::keydefine(const QVariant& matrixId, uint device) const
{
    QString family;
    if (device == kKeyboardDevice)
        family = QStringLiteral("keydefine/");
    else if (device == kMouseDevice)
        family = QStringLiteral("keydefine_Q7/");
    else
        return {};
    const QVariantList stored = value(family + matrixId.toString()).toList();
    QVariantList result;
    result.reserve(stored.size());
    for (const QVariant& v : stored)
        result.append(v.toString());
    return result;
}

// Scans every slot except `except`, loading those not yet read. A button code marks a macro when
// it has exactly 4 entries, entry 0 is 9 and entry 2 is in 1..12. The result holds 0-based
// indexes, so a code like [9, x, 3, y] marks index 2.
QVariantList ProfileStore::macroIndexesUsed(int except) const
{
    constexpr int kMacroType = 0x09;
    constexpr int kMouseMacroSlots = 12;
    bool used[kMouseMacroSlots] = {};
    for (int i = 0; i < m_slots.size(); ++i) {
        if (i == except)
            continue;
        for (int button = 0; button < kMouseButtons; ++button) {
            const QVariantList code =
                slot(i)->value(QStringLiteral("keydefine_Q7/") + QString::number(button)).toList();
            if (code.size() != 4)
                continue;
            bool typeOk = false;
            bool slotOk = false;
            const int type = code.at(0).toInt(&typeOk);
            // This local shadows slot(), which is why slot(i) above is called before this line.
            const int slot = code.at(2).toInt(&slotOk);
            if (typeOk && slotOk && type == kMacroType && slot >= 1 && slot <= kMouseMacroSlots)
                used[slot - 1] = true;
        }
    }
    QVariantList result;
    for (int index = 0; index < kMouseMacroSlots; ++index)
        if (used[index])
            result.append(index);
    return result;
}

// Runs only for the keyboard device with a callable reader. Pictures 0..4 are read, 512 bytes
// each, and each is stored in the current slot under userPicture/<index> as a list of ints 0..255,
// with one setValue() per picture.
void ProfileStore::syncFW(uint device, const PictureReader& readPicture)
{
    if (device != kKeyboardDevice || !readPicture)
        return;
    uchar buffer[kPictureBytes];
    for (uchar index = 0; index < kSyncedPictures; ++index) {
        // Zeroed before every read: a read that fails must not store the previous
        // picture's bytes under this index.
        std::memset(buffer, 0, sizeof buffer);
        readPicture(index, buffer);
        QVariantList picture;
        picture.reserve(kPictureBytes);
        for (uchar b : buffer)
            picture.append(int(b));
        setValue(QStringLiteral("userPicture/") + QString::number(index), picture);
    }
}
