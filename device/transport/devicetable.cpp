/*
 * Parses the device table and the application configuration into descriptors and the shared
 * scrambling state. readDeviceTable sets isEncode, loadSecrecyCode fills bytes 1..6 of
 * SecrecyCode, and currentScrambling copies both out. All three go through one mutex, so a reader
 * never sees half of a change.
 */
#include "devicetable.h"

#include "settingsfile.h"

#include <QMutex>
#include <QSettings>
#include <QStringList>
#include <cstring>

bool isEncode = false;
unsigned char SecrecyCode[8] = {};

namespace
{

QMutex& scramblingLock()
{
    // The function-local static is built on first use, and C++ makes that construction
    // thread-safe.
    static QMutex lock;
    return lock;
}

// Hexadecimal table values keep their low 16 bits; text that is no number reads as 0.
quint16 hex16(const QSettings& table, const QString& key)
{
    bool ok = false;
    const qlonglong v =
        table.value(key, QStringLiteral("0")).toString().trimmed().toLongLong(&ok, 16);
    // Only the low 16 bits are kept, so "1A2B3" reads as 0x1A2B3 and is stored as 0xA2B3.
    return ok ? quint16(v & 0xFFFF) : 0;
}

// The table's own bool rule: true unless empty, "0" or "false" in any letter case.
bool tableBool(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    return !(text.isEmpty() || text == QLatin1String("0") ||
             text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

QList<DeviceDescriptor> readDeviceTable(const QString& tablePath, const QString& apConfigPath)
{
    const QSettings table(tablePath, QSettings::IniFormat);
    const QSettings config(SettingsFile::usablePath(apConfigPath), QSettings::IniFormat);
    const QStringList names = config.value(QStringLiteral("common/product_name")).toStringList();

    QList<DeviceDescriptor> list;
    // Sections are numbered 0 to total-1; a missing total gives an empty list.
    for (int n = 0; n < table.value(QStringLiteral("common/total"), 0).toInt(); ++n) {
        const QString s = QString::number(n) + QLatin1Char('/');
        DeviceDescriptor d;
        bool ok = false;
        const int type = table.value(s + QStringLiteral("type"), QStringLiteral("-1"))
                             .toString()
                             .trimmed()
                             .toInt(&ok, 16);
        // Text that does not parse gives 0, unlike the struct's default of -1.
        d.type = ok ? type : 0;
        d.vid = hex16(table, s + QStringLiteral("vid"));
        d.pid = hex16(table, s + QStringLiteral("pid"));
        d.usagePage = hex16(table, s + QStringLiteral("usagePage"));
        d.usage = hex16(table, s + QStringLiteral("usage"));
        d.usagePage2 = hex16(table, s + QStringLiteral("usagePage2"));
        d.usage2 = hex16(table, s + QStringLiteral("usage2"));
        // A name list shorter than the table leaves the name empty.
        d.name = names.value(n);
        d.reportLength =
            table.value(s + QStringLiteral("reportLength"), 0).toString().trimmed().toUInt();
        list.append(d);
    }
    const bool encode = tableBool(table.value(QStringLiteral("common/isEncode"), false));
    // isEncode is changed only after the whole table has been read, and only under the lock.
    QMutexLocker l(&scramblingLock());
    isEncode = encode;
    return list;
}

void loadSecrecyCode(uint n, const QString& apConfigPath)
{
    const QSettings config(SettingsFile::usablePath(apConfigPath), QSettings::IniFormat);
    const QVariant value =
        config.value(QStringLiteral("common/sCode") + QString::number(n), QStringLiteral("284613"));
    // A value holding a comma reads back as a list; it is no six-character code.
    if (value.type() != QVariant::String)
        return;
    const QString code = value.toString();
    if (code.size() != 6)
        return;
    unsigned char bytes[6];
    for (int i = 0; i < 6; ++i) {
        const ushort c = code.at(i).unicode();
        // A character above 0xFF becomes a 0 byte.
        bytes[i] = c <= 0xFF ? static_cast<unsigned char>(c) : 0;
    }
    QMutexLocker l(&scramblingLock());
    // Bytes 0 and 7 are left as they are. A rejected value returns earlier and keeps the previous
    // code.
    std::memcpy(SecrecyCode + 1, bytes, sizeof bytes);
}

Scrambling currentScrambling()
{
    Scrambling s;
    QMutexLocker l(&scramblingLock());
    s.on = isEncode;
    std::memcpy(s.code, SecrecyCode, sizeof s.code);
    return s;
}
