#include "macrolibrary.h"

#include "atomicfile.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace
{

const QString kExtension = QStringLiteral(".bin");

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

void MacroLibrary::setWriter(BackgroundWriter* writer)
{
    flush();
    m_writer = writer;
}

bool MacroLibrary::flush()
{
    if (!m_writer || m_pending.isEmpty())
        return true;
    m_writer->waitForIdle(BackgroundWriter::exitWaitMs());
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        qWarning().noquote() << "Macro file not changed yet:" << it.key();
    return m_pending.isEmpty();
}

bool MacroLibrary::fileExists(const QString& path) const
{
    const auto it = m_pending.constFind(path);
    if (it == m_pending.cend())
        return QFileInfo(path).isFile();
    return it->state != Pending::Removed;
}

std::unique_ptr<SettingsDocument> MacroLibrary::open(const QString& path) const
{
    // Read only when the file passes the checks of what the program reads; otherwise reads
    // give the defaults and writes fail.
    const auto it = m_pending.constFind(path);
    if (it == m_pending.cend())
        return std::make_unique<SettingsDocument>(path);
    if (it->state == Pending::Bytes)
        return std::make_unique<SettingsDocument>(path, it->bytes, nullptr);
    QByteArray bytes;
    if (it->state == Pending::SameAs) {
        // Through the checks the file would pass.
        QString why;
        if (!SettingsFile::readChecked(it->sameAs, &bytes, &why))
            qWarning().noquote() << "Macro file renamed a moment ago unreadable:" << why;
    }
    return std::make_unique<SettingsDocument>(path, bytes, nullptr);
}

// All changes of one operation are written together, as one replacement of the file. A
// failure is told through writeFailed().
bool MacroLibrary::commit(SettingsDocument& file)
{
    QString error;
    if (!m_writer) {
        if (file.sync(&error))
            return true;
        qWarning().noquote() << "Macro not saved:" << error;
        emit writeFailed(file.fileName());
        return false;
    }
    if (!file.hasPendingChanges())
        return true;
    if (file.refusal() != SettingsFile::Refusal::None) {
        qWarning().noquote() << "Macro not saved:" << file.refusalDetail();
        emit writeFailed(file.fileName());
        return false;
    }
    const QString path = file.fileName();
    const QByteArray bytes = file.text();
    Pending& p = m_pending[path];
    p.state = Pending::Bytes;
    p.bytes = bytes;
    p.sameAs.clear();
    const auto outcome = std::make_shared<Outcome>();
    m_writer->write(path, bytes, track({path}, path, outcome));
    return await(outcome);
}

BackgroundWriter::Done MacroLibrary::track(const QStringList& paths, const QString& told,
                                           const std::shared_ptr<Outcome>& outcome)
{
    for (const QString& path : paths)
        ++m_pending[path].jobs;
    return BackgroundWriter::track(outcome, [self = QPointer<MacroLibrary>(this), paths, told,
                                             outcome](bool ok, const QString& why) {
        if (!self)
            return;
        // Once the last job on a file has ended, the disk says what it holds.
        for (const QString& path : paths) {
            const auto it = self->m_pending.find(path);
            if (it != self->m_pending.end() && --it->jobs <= 0)
                self->m_pending.erase(it);
        }
        if (ok)
            return;
        qWarning().noquote() << "Macro file not changed:" << why;
        if (!outcome->callerTells)
            emit self->writeFailed(told);
        else if (!outcome->waiting)
            emit(self->*(outcome->late))(told);
    });
}

bool MacroLibrary::await(const std::shared_ptr<Outcome>& outcome)
{
    return m_writer->await(outcome);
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
    return !path.isEmpty() && fileExists(path);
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
    if (m_pending.isEmpty())
        return names;
    // Files created, renamed or removed a moment ago, as they will be.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        const QString file = QFileInfo(it.key()).fileName();
        names.removeAll(file);
        if (it->state != Pending::Removed)
            names.append(file);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QVariant MacroLibrary::createMacroIni()
{
    int n = 1;
    // Any entry takes a name (a folder too); a removal asked for frees it, as the writer
    // removes before it writes what is asked later.
    const auto taken = [this](const QString& path) {
        const auto it = m_pending.constFind(path);
        return it != m_pending.cend() ? it->state != Pending::Removed : QFileInfo::exists(path);
    };
    while (taken(filePath(macroName(n))))
        ++n;
    const QString name = macroName(n);
    QDir().mkpath(m_folder);
    SettingsDocument file(filePath(name), QByteArray(), nullptr);
    file.setValue(QStringLiteral("config/index"), -1);
    file.setValue(QStringLiteral("config/total"), 0);
    file.setValue(QStringLiteral("config/repeat"), 1);
    file.setValue(QStringLiteral("config/did"), -1);
    if (!commit(file))
        return QString();
    return name;
}

QVariant MacroLibrary::deleteMacroIni(const QVariant& name)
{
    const QString n = name.toString();
    if (!exists(n))
        return false;
    if (!m_writer)
        return QFile::remove(filePath(n));
    const QString path = filePath(n);
    const auto outcome = std::make_shared<Outcome>();
    m_writer->remove(path, track({path}, path, outcome));
    m_pending[path].state = Pending::Removed;
    return await(outcome);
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
    if (!m_writer) {
        // QFile::rename refuses an existing target, so a rename onto another macro keeps both.
        return QFile::rename(filePath(from), filePath(to));
    }
    const QString source = filePath(from);
    const QString target = filePath(to);
    // A removal of the new name asked for before comes first in the writer's turn.
    if (exists(to))
        return false;
    // The new name reads what the old one held: its content on the way to the disk, or the
    // file that is renamed.
    const auto renamed = m_pending.constFind(source);
    Pending moved;
    if (renamed != m_pending.cend()) {
        moved = *renamed;
    } else {
        moved.state = Pending::SameAs;
        moved.sameAs = source;
    }
    moved.jobs = m_pending.value(target).jobs;
    m_pending.insert(target, moved);
    const auto outcome = std::make_shared<Outcome>();
    m_writer->rename(source, target, track({source, target}, target, outcome));
    m_pending[source].state = Pending::Removed;
    return await(outcome);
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
    const std::unique_ptr<SettingsDocument> opened = open(filePath(n));
    const SettingsDocument& file = *opened;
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
        const std::unique_ptr<SettingsDocument> file = open(filePath(n));
        file->remove(QStringLiteral("macro"));
        file->setValue(QStringLiteral("config/total"), macros.size());
        for (int i = 0; i < macros.size(); ++i)
            file->setValue(QStringLiteral("macro/") + QString::number(i), macros.at(i));
        index = file->value(QStringLiteral("config/index"), -1).toInt();
        // Lines that could not be written are not saved: say so, and do not re-send the old
        // ones as if they were the new.
        if (!commit(*file))
            return false;
    }
    // The device gets the new lines once they are written, or on their way to the disk in
    // the writer's turn: the re-send reads what the library holds.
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
    const std::unique_ptr<SettingsDocument> file = open(filePath(n));
    const int did = file->value(QStringLiteral("config/did"), -1).toInt();
    const int repeat = file->value(QStringLiteral("config/repeat"), 1).toInt();
    const int index = did >= 0 && uint(did) == deviceId()
                          ? file->value(QStringLiteral("config/index"), -1).toInt()
                          : -1;
    return {index, repeat};
}

bool MacroLibrary::setMacroIniConfig(const QVariant& name, const QVariantList& config)
{
    const QString n = name.toString();
    // Both values are needed; a short list would otherwise write half an assignment.
    if (config.size() < 2 || !exists(n))
        return false;
    const std::unique_ptr<SettingsDocument> file = open(filePath(n));
    file->setValue(QStringLiteral("config/index"), config.at(0).toInt());
    file->setValue(QStringLiteral("config/repeat"), config.at(1).toInt());
    file->setValue(QStringLiteral("config/did"), int(deviceId()));
    return commit(*file);
}

quint16 MacroLibrary::storedRepeat(const QVariant& name) const
{
    const QString n = name.toString();
    if (!exists(n))
        return 1;
    return quint16(open(filePath(n))->value(QStringLiteral("config/repeat"), 1).toUInt() & 0xFFFF);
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
    if (m_writer) {
        const QString path = filePath(n);
        Pending& p = m_pending[path];
        p.state = Pending::Bytes;
        p.bytes = content;
        const auto outcome = std::make_shared<Outcome>();
        outcome->callerTells = true;
        m_writer->write(path, content, track({path}, path, outcome));
        if (await(outcome))
            return true;
        *failedPath = path;
        return false;
    }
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
    const QString source = filePath(n);
    const auto it = m_pending.constFind(source);
    if (m_writer) {
        const auto outcome = std::make_shared<Outcome>();
        outcome->callerTells = true;
        outcome->late = &MacroLibrary::exportFailed;
        const BackgroundWriter::Done done = track({}, target, outcome);
        // Its content on the way to the disk, or the file as the writes before this one in
        // the writer's turn (a rename among them) leave it.
        if (it != m_pending.cend() && it->state == Pending::Bytes)
            m_writer->write(target, it->bytes, done);
        else
            m_writer->copy(source, target, SettingsFile::kMaxFileSize, done);
        return await(outcome);
    }
    QString error;
    const bool copied = AtomicFile::copy(source, target, SettingsFile::kMaxFileSize, &error);
    // A file already at the target keeps its content unless the copy completes.
    if (!copied) {
        qWarning().noquote() << "saveMacroIniToFile:" << error;
        return false;
    }
    return true;
}

bool MacroLibrary::putBack(const QMap<QString, QByteArray>& files, QString* error)
{
    if (!m_writer) {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (!AtomicFile::write(m_folder + QLatin1Char('/') + it.key(), it.value(), error))
                return false;
        }
        return true;
    }
    const auto outcome = std::make_shared<Outcome>();
    outcome->callerTells = true;
    outcome->late = &MacroLibrary::writeFailed;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = m_folder + QLatin1Char('/') + it.key();
        Pending& p = m_pending[path];
        p.state = Pending::Bytes;
        p.bytes = it.value();
        p.sameAs.clear();
        m_writer->write(path, it.value(), track({path}, path, outcome));
    }
    if (await(outcome))
        return true;
    if (error)
        *error = outcome->error;
    return false;
}
