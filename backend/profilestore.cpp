/*
 * Keeps a fixed set of profile slots, each an INI-format QSettings on its own file "pN.bin" in the
 * folder. Reads and writes go to the current slot, and each write is synced at once, with a
 * failure emitted as writeFailed. Import, reset and export copy whole files. The first two go
 * through replaceSlot(), which checks the new content, writes it atomically and swaps in a fresh
 * QSettings for the slot, then emits slotReplaced. A separate "pD.bin" file holds the defaults for
 * reset and for the pages' default values.
 */
#include "profilestore.h"

#include "atomicfile.h"
#include "dialogs.h"
#include "settingsfile.h"

#include <QDebug>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

namespace
{

// Mouse button codes live under keydefine_Q7/0 through keydefine_Q7/15.
constexpr int kMouseButtons = 16;
constexpr int kPictureBytes = 512;
// Keyboard pictures 0..4 are read and stored by syncFW().
constexpr uchar kSyncedPictures = 5;

constexpr uint kKeyboardDevice = 0;
constexpr uint kMouseDevice = 1;

QString desktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

ProfileStore::ProfileStore(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{
    // Every slot gets its object at construction, whether or not its file exists yet.
    for (int i = 0; i < kSlots; ++i)
        m_slots.append(
            new QSettings(SettingsFile::usablePath(slotFilePath(i)), QSettings::IniFormat));
}

ProfileStore::~ProfileStore()
{
    qDeleteAll(m_slots);
}

int ProfileStore::slotIndex(const QVariant& profile)
{
    // Only numeric variants count; a string such as "2" falls to the default and gives -1.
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

bool ProfileStore::setCurrentProfile(int profile)
{
    // An out-of-range profile leaves the current slot unchanged.
    if (profile < 0 || profile >= kSlots)
        return false;
    m_current = profile;
    return true;
}

QSettings* ProfileStore::slot(int i) const
{
    // A null result is how the import, export and reset paths reject a bad slot number.
    return (i >= 0 && i < m_slots.size()) ? m_slots.at(i) : nullptr;
}

QVariant ProfileStore::value(const QString& key, const QVariant& defaultValue) const
{
    return current()->value(key, defaultValue);
}

bool ProfileStore::setValue(const QString& key, const QVariant& value)
{
    QSettings* settings = current();
    // Syncing right away lets status() report this write, so a failing disk is noticed at the
    // change that hit it.
    settings->setValue(key, value);
    settings->sync();
    const bool ok = settings->status() == QSettings::NoError;
    if (!ok)
        emit writeFailed(settings->fileName());
    return ok;
}

QString ProfileStore::slotFilePath(int i) const
{
    if (i < 0 || i >= kSlots)
        return QString();
    // Slot indexes are 0-based and file numbers 1-based: slot 0 is "<folder>/p1.bin".
    return m_folder + QStringLiteral("/p") + QString::number(i + 1) + QStringLiteral(".bin");
}

QString ProfileStore::defaultFilePath() const
{
    return m_folder + QStringLiteral("/pD.bin");
}

QVariantList ProfileStore::loadDefaultProfile(uchar uiPageId) const
{
    QVariantList result;
    // Any other page gets an empty list.
    if (uiPageId != ButtonPage && uiPageId != LightingPage && uiPageId != SensorPage)
        return result;

    const QSettings defaults(SettingsFile::usablePath(defaultFilePath()), QSettings::IniFormat);
    // A list key read from the file yields strings; a missing key adds nothing.
    const auto appendList = [&](const QString& key) { result += defaults.value(key).toList(); };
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
        // The sensor order is fixed: report rate, speed, wheel lines, double-click, then the dpi
        // items, stage and the two color lists. A missing list shifts every later position.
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

bool ProfileStore::importProfile(int profile, QWidget* dialogParent)
{
    if (!slot(profile))
        return false;
    const QString path = Dialogs::instance().openFileName(dialogParent, tr("Open File"),
                                                          desktopFolder(), tr("Profile(*.pf)"));
    // A cancelled dialog returns false without a warning.
    if (path.isEmpty())
        return false;
    QString error;
    QString failed;
    if (!importProfileFrom(profile, path, &error, &failed)) {
        qWarning().noquote() << "loadProfile:" << error;
        showFileWarning(m_messages, failed);
        return false;
    }
    return true;
}

bool ProfileStore::importProfileFrom(int profile, const QString& path, QString* error,
                                     QString* failedPath)
{
    QString ignored;
    // Both out-parameters may be null; they then bind to one local string that is thrown away.
    QString& why = error ? *error : ignored;
    QString& failed = failedPath ? *failedPath : ignored;
    if (!slot(profile)) {
        why = QStringLiteral("there is no profile slot %1").arg(profile);
        return false;
    }
    if (!SettingsFile::isNameable(path)) {
        why = QStringLiteral("%1: the name cannot be used").arg(path);
        failed = path;
        return false;
    }
    // The slot is only touched when the file passes the checks in replaceSlot().
    return replaceSlot(profile, path, &why, &failed);
}

bool ProfileStore::exportProfile(int profile, QWidget* dialogParent)
{
    if (!slot(profile))
        return false;
    const QString path = Dialogs::instance().saveFileName(dialogParent, tr("Save File"),
                                                          desktopFolder(), tr("Profile(*.pf)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!exportProfileTo(profile, path, &error)) {
        qWarning().noquote() << "saveProfile:" << error;
        showFileWarning(m_messages, path);
        return false;
    }
    return true;
}

bool ProfileStore::exportProfileTo(int profile, const QString& path, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    QSettings* settings = slot(profile);
    if (!settings) {
        why = QStringLiteral("there is no profile slot %1").arg(profile);
        return false;
    }
    if (!SettingsFile::isNameable(path)) {
        why = QStringLiteral("%1: the name cannot be used").arg(path);
        return false;
    }
    // The export carries what the user has set so far, not only what reached the disk.
    settings->sync();
    const QString source = slotFilePath(profile);
    // A slot never written has no file yet; it reads as an empty profile, and so does the
    // empty file exported for it.
    return QFileInfo::exists(source)
               ? AtomicFile::copy(source, path, SettingsFile::kMaxFileSize, &why)
               : AtomicFile::write(path, QByteArray(), &why);
}

bool ProfileStore::resetProfile(int profile)
{
    if (!slot(profile))
        return false;
    QString error;
    QString failed;
    // Reset copies the default file over the slot, using the same checks as an import.
    if (!replaceSlot(profile, defaultFilePath(), &error, &failed)) {
        qWarning().noquote() << "resetProfile:" << error;
        showFileWarning(m_messages, failed);
        return false;
    }
    return true;
}

bool ProfileStore::replaceSlot(int profile, const QString& source, QString* error,
                               QString* failedPath)
{
    // The new content is checked as it will be read, before the slot is touched.
    QByteArray content;
    // If the check fails, the slot and its object stay as they were.
    if (!SettingsFile::readChecked(source, &content, error)) {
        *failedPath = source;
        return false;
    }
    QSettings* old = m_slots.at(profile);
    // Flush first: once the file is replaced, the old object must have nothing pending that
    // it could write over the new content when it is destroyed.
    old->sync();
    if (!AtomicFile::write(slotFilePath(profile), content, error)) {
        *failedPath = slotFilePath(profile);
        // When the write fails the old object stays in place; it was already synced, so it matches
        // what the slot held before.
        return false;
    }
    // A fresh object is made so the new file content is read rather than the old object's cached
    // values. slotReplaced lets holders re-read the slot.
    m_slots[profile] =
        new QSettings(SettingsFile::usablePath(slotFilePath(profile)), QSettings::IniFormat);
    delete old;
    emit slotReplaced(profile);
    return true;
}

QVariantList ProfileStore::keydefine(const QVariant& matrixId, uint device) const
{
    QString family;
    // Device 0 reads the "keydefine/" family and device 1 reads "keydefine_Q7/"; any other device
    // gives an empty list.
    if (device == kKeyboardDevice)
        family = QStringLiteral("keydefine/");
    else if (device == kMouseDevice)
        family = QStringLiteral("keydefine_Q7/");
    else
        return {};
    const QVariantList stored = value(family + matrixId.toString()).toList();
    QVariantList result;
    result.reserve(stored.size());
    // Items are returned as strings whatever type they were stored as.
    for (const QVariant& v : stored)
        result.append(v.toString());
    return result;
}

QVariantList ProfileStore::macroIndexesUsed(int except) const
{
    constexpr int kMacroType = 0x09;
    constexpr int kMouseMacroSlots = 12;
    bool used[kMouseMacroSlots] = {};
    for (int i = 0; i < m_slots.size(); ++i) {
        // Any value that is not a slot index, such as -1, excludes no slot.
        if (i == except)
            continue;
        for (int button = 0; button < kMouseButtons; ++button) {
            const QVariantList code =
                m_slots.at(i)
                    ->value(QStringLiteral("keydefine_Q7/") + QString::number(button))
                    .toList();
            // A macro assignment is a 4-item code whose first item is the macro type and whose
            // third item is the 1-based macro slot. For example, {9, x, 3, y} marks index 2.
            if (code.size() != 4)
                continue;
            bool typeOk = false;
            bool slotOk = false;
            const int type = code.at(0).toInt(&typeOk);
            const int slot = code.at(2).toInt(&slotOk);
            if (typeOk && slotOk && type == kMacroType && slot >= 1 && slot <= kMouseMacroSlots)
                used[slot - 1] = true;
        }
    }
    QVariantList result;
    // The result lists the used macro slots as 0-based indexes in ascending order, each listed
    // once however many buttons use it.
    for (int index = 0; index < kMouseMacroSlots; ++index)
        if (used[index])
            result.append(index);
    return result;
}

void ProfileStore::syncFW(uint device, const PictureReader& readPicture)
{
    // Only the keyboard has pictures, and a null reader does nothing.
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
        // Each byte is stored as an int, giving a 512-item list under userPicture/<index> in the
        // current slot.
        for (uchar b : buffer)
            picture.append(int(b));
        setValue(QStringLiteral("userPicture/") + QString::number(index), picture);
    }
}
