#include "macrolibrary.h"

#include "atomicfile.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace
{

const QString kExtension = QStringLiteral(".bin");

// The settings of one macro file, read only when the file passes the checks of what the
// program reads; otherwise reads give the defaults and writes fail. All changes of one
// operation are written together, as one replacement of the file.
class MacroFile : public SettingsDocument
{
public:
    explicit MacroFile(const QString& path) : SettingsDocument(path) {}
    // Writes what is pending; whether the file now holds it.
    bool commit()
    {
        QString error;
        if (sync(&error))
            return true;
        qWarning().noquote() << "Macro not saved:" << error;
        return false;
    }
};

// A count read from a file, within 0...limit.
int boundedCount(const QVariant& stored, int limit)
{
    bool ok = false;
    const qlonglong n = stored.toLongLong(&ok);
    return ok ? int(qBound<qlonglong>(0, n, limit)) : 0;
}

} // namespace

MacroLibrary::MacroLibrary(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{
}

uint MacroLibrary::deviceId() const
{
    return m_deviceId ? m_deviceId() : kMouse;
}

bool MacroLibrary::isSafeName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    const QByteArray utf8 = name.toUtf8();
    // A lone surrogate has no UTF-8 form: the file would get another name than the macro.
    if (utf8.size() > kMaxNameBytes || QString::fromUtf8(utf8) != name)
        return false;
    for (const QChar c : name) {
        // Separators of either platform; NUL and other control characters, which file systems
        // reject or which would make the name unprintable in a file dialog.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString MacroLibrary::filePath(const QString& name) const
{
    if (!isSafeName(name)) {
        qWarning().noquote() << "Macro name refused:" << name.toUtf8().toPercentEncoding(" ");
        return QString();
    }
    return m_folder + QLatin1Char('/') + name + kExtension;
}

bool MacroLibrary::exists(const QString& name) const
{
    const QString path = filePath(name);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString MacroLibrary::macroName(int n)
{
    return QStringLiteral("Macro. ") + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QStringList MacroLibrary::getMacroIniNames() const
{
    // The extension is matched exactly, as the operations open "<name>.bin": a file named
    // "X.BIN" would be listed but could be neither opened nor deleted.
    const QStringList files =
        QDir(m_folder).entryList({QStringLiteral("*") + kExtension},
                                 QDir::Files | QDir::CaseSensitive, QDir::Name | QDir::IgnoreCase);
    // For the same reason a file whose name the operations refuse (a control character, too
    // long) is left out.
    QStringList names;
    for (const QString& file : files) {
        if (isSafeName(file.left(file.size() - kExtension.size())))
            names.append(file);
    }
    return names;
}

QVariant MacroLibrary::createMacroIni()
{
    int n = 1;
    while (QFileInfo::exists(filePath(macroName(n))))
        ++n;
    const QString name = macroName(n);
    QDir().mkpath(m_folder);
    {
        MacroFile file(filePath(name));
        file.setValue(QStringLiteral("config/index"), -1);
        file.setValue(QStringLiteral("config/total"), 0);
        file.setValue(QStringLiteral("config/repeat"), 1);
        file.setValue(QStringLiteral("config/did"), -1);
        if (!file.commit()) {
            emit writeFailed(file.fileName());
            return QString();
        }
    }
    return name;
}

QVariant MacroLibrary::deleteMacroIni(const QVariant& name)
{
    const QString n = name.toString();
    if (!exists(n))
        return false;
    return QFile::remove(filePath(n));
}

bool MacroLibrary::renameMacroIniFile(const QVariant& oldName, const QVariant& newName,
                                      bool* badName)
{
    const QString from = oldName.toString();
    const QString to = newName.toString();
    if (badName)
        *badName = !isSafeName(to);
    if (!isSafeName(to))
        return false;
    if (!exists(from))
        return false;
    // QFile::rename refuses an existing target, so a rename onto another macro keeps both.
    return QFile::rename(filePath(from), filePath(to));
}

QStringList MacroLibrary::loadMacroIni(const QVariant& name, SettingsFile::Refusal* why) const
{
    if (why)
        *why = SettingsFile::Refusal::None;
    const QString n = name.toString();
    QStringList lines;
    if (!exists(n))
        return lines;
    // Checked and parsed from the same bytes.
    const MacroFile file(filePath(n));
    if (file.refusal() != SettingsFile::Refusal::None) {
        qWarning().noquote() << "loadMacroIni:" << file.refusalDetail();
        if (why)
            *why = file.refusal();
        return lines;
    }
    // The count comes from the file. It is held to what the editor can save back (a larger
    // one would leave a macro whose every edit is refused), and to the lines the file holds:
    // a small file that declares thousands of lines gives the lines it has, not thousands
    // of empty ones.
    int total = boundedCount(file.value(QStringLiteral("config/total"), 0), kMaxSavedLines);
    int stored = 0;
    for (int i = 0; i < total; ++i) {
        if (file.contains(QStringLiteral("macro/") + QString::number(i)))
            stored = i + 1;
    }
    total = stored;
    for (int i = 0; i < total; ++i)
        lines.append(file.value(QStringLiteral("macro/") + QString::number(i)).toString());
    return lines;
}

QVariant MacroLibrary::saveMacroIni(const QVariant& name, const QStringList& macros,
                                    std::optional<ResendTarget>* resend)
{
    if (resend)
        resend->reset();
    const QString n = name.toString();
    if (!exists(n))
        return false;
    // The editor never builds more; a longer list would only grow the file past what the
    // program reads back.
    const bool fits = macros.size() <= kMaxSavedLines &&
                      std::all_of(macros.cbegin(), macros.cend(),
                                  [](const QString& line) { return line.size() <= kMaxLineChars; });
    if (!fits) {
        qWarning() << "saveMacroIni: refused" << macros.size() << "lines for" << n;
        return false;
    }
    int index = -1;
    {
        MacroFile file(filePath(n));
        file.remove(QStringLiteral("macro"));
        file.setValue(QStringLiteral("config/total"), macros.size());
        for (int i = 0; i < macros.size(); ++i)
            file.setValue(QStringLiteral("macro/") + QString::number(i), macros.at(i));
        index = file.value(QStringLiteral("config/index"), -1).toInt();
        // Lines that did not reach the disk are not saved: say so, and do not re-send the
        // old ones as if they were the new.
        if (!file.commit()) {
            emit writeFailed(file.fileName());
            return false;
        }
    }
    // The device gets the new lines only after they are on disk: the re-send reads the file.
    std::optional<ResendTarget> target;
    if (index >= 0) {
        const uint did = deviceId();
        if (did == kMouse && index < kMouseSlots)
            target = ResendTarget{kMouse, uchar(index + 1)};
        else if (did == kKeyboard && index < kKeyboardSlots)
            target = ResendTarget{kKeyboard, uchar(index)};
    }
    if (resend) {
        *resend = target;
    } else if (target) {
        const ResendTarget& r = *target;
        if (r.device == kMouse && m_resendMouse)
            m_resendMouse(r.slot, n);
        else if (r.device == kKeyboard && m_resendKeyboard)
            m_resendKeyboard(r.slot, n);
    }
    return true;
}

QVariantList MacroLibrary::loadMacroIniConfig(const QVariant& name) const
{
    const QString n = name.toString();
    if (!exists(n))
        return {};
    MacroFile file(filePath(n));
    const int did = file.value(QStringLiteral("config/did"), -1).toInt();
    const int repeat = file.value(QStringLiteral("config/repeat"), 1).toInt();
    const int index = did >= 0 && uint(did) == deviceId()
                          ? file.value(QStringLiteral("config/index"), -1).toInt()
                          : -1;
    return {index, repeat};
}

bool MacroLibrary::setMacroIniConfig(const QVariant& name, const QVariantList& config)
{
    const QString n = name.toString();
    // Both values are needed; a short list would otherwise write half an assignment.
    if (config.size() < 2 || !exists(n))
        return false;
    MacroFile file(filePath(n));
    file.setValue(QStringLiteral("config/index"), config.at(0).toInt());
    file.setValue(QStringLiteral("config/repeat"), config.at(1).toInt());
    file.setValue(QStringLiteral("config/did"), int(deviceId()));
    if (file.commit())
        return true;
    emit writeFailed(file.fileName());
    return false;
}

quint16 MacroLibrary::storedRepeat(const QVariant& name) const
{
    const QString n = name.toString();
    if (!exists(n))
        return 1;
    MacroFile file(filePath(n));
    return quint16(file.value(QStringLiteral("config/repeat"), 1).toUInt() & 0xFFFF);
}

bool MacroLibrary::importFrom(const QVariant& name, const QString& source,
                              SettingsFile::Refusal* why, QString* failedPath)
{
    const QString n = name.toString();
    *why = SettingsFile::Refusal::None;
    failedPath->clear();
    if (source.isEmpty() || !exists(n))
        return false;
    QString error;
    // Checked as it will be read, before the macro's file is touched.
    QByteArray content;
    *why = SettingsFile::readChecked(source, &content, &error, nullptr, nullptr);
    if (*why == SettingsFile::Refusal::None && QFileInfo(source).size() > kMaxImportBytes)
        *why = SettingsFile::Refusal::TooLarge;
    if (*why == SettingsFile::Refusal::None && !SettingsFile::isSettingsText(content))
        *why = SettingsFile::Refusal::NotSettings;
    if (*why != SettingsFile::Refusal::None) {
        qWarning().noquote() << "loadMacroIniFromFile: refused" << source << error;
        *failedPath = source;
        return false;
    }
    // The macro keeps its old file until the new copy is complete.
    if (!AtomicFile::write(filePath(n), content, &error)) {
        qWarning().noquote() << "loadMacroIniFromFile:" << error;
        *failedPath = filePath(n);
        return false;
    }
    return true;
}

bool MacroLibrary::exportTo(const QVariant& name, const QString& target, SettingsFile::Refusal* why)
{
    const QString n = name.toString();
    *why = SettingsFile::Refusal::None;
    if (!exists(n))
        return false;
    if (!SettingsFile::isNameable(target)) {
        *why = SettingsFile::Refusal::NotAFile;
        return false;
    }
    QString error;
    // A file already at the target keeps its content unless the copy completes.
    if (!AtomicFile::copy(filePath(n), target, SettingsFile::kMaxFileSize, &error)) {
        qWarning().noquote() << "saveMacroIniToFile:" << error;
        return false;
    }
    return true;
}
