/*
 * Edits Plasma's INI-style files line by line. readLines loads the file as UTF-8 lines. groupRange
 * finds the lines between a group's header and the next bracket line. keyOf pulls the key out of a
 * line, stripping any "[$...]" flags. value returns the first matching key in the group. setValue
 * replaces that key's line, inserts it after the group's last non-blank line, or appends a new
 * group, then writes the whole file back through AtomicFile.
 */
#include "kdeconfigfile.h"

#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace
{

// The key of a "key=value" line, without its "[$...]" flags; empty for other lines.
QString keyOf(const QString& line, bool* immutable = nullptr)
{
    const QString trimmed = line.trimmed();
    const int eq = trimmed.indexOf(QLatin1Char('='));
    // Lines without "=" or starting with it, comments, and group headers all give an empty key, so
    // they never match a requested key.
    if (eq <= 0 || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char('[')))
        return QString();
    QString key = trimmed.left(eq).trimmed();
    const int flags = key.indexOf(QLatin1String("[$"));
    // Any "i" after "[$" marks the key immutable, e.g. "Speed[$i]=2" gives key "Speed" with
    // immutable true.
    if (immutable)
        *immutable = flags >= 0 && key.mid(flags).contains(QLatin1Char('i'));
    return flags >= 0 ? key.left(flags) : key;
}

bool isGroupLine(const QString& line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringList();
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // A trailing newline leaves an empty last entry; dropping it keeps each rewrite, which appends
    // one newline, from growing the file by a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// [first line after the header, end) of the group, or (-1, -1).
QPair<int, int> groupRange(const QStringList& lines, const QString& group)
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    for (int i = 0; i < lines.size(); ++i) {
        // Headers are compared exactly after trimming, so the first "[Mouse]" wins and "[mouse]"
        // is a different group.
        if (lines[i].trimmed() != header)
            continue;
        int end = i + 1;
        // The group runs to the next line starting with "[", or to the end of the file.
        while (end < lines.size() && !isGroupLine(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

} // namespace

QString KdeConfigFile::configHome()
{
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    return home.isEmpty() || QDir::isRelativePath(home)
               ? QDir::homePath() + QStringLiteral("/.config")
               : home;
}

QString KdeConfigFile::value(const QString& group, const QString& key,
                             const QString& fallback) const
{
    const QStringList lines = readLines(m_path);
    const auto range = groupRange(lines, group);
    // i >= 0 skips the loop when the group is absent (range -1, -1), so fallback is returned.
    for (int i = range.first; i >= 0 && i < range.second; ++i) {
        if (keyOf(lines[i]) == key)
            return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return fallback;
}

bool KdeConfigFile::setValue(const QString& group, const QString& key, const QString& value)
{
    QStringList lines = readLines(m_path);
    const QString entry = key + QLatin1Char('=') + value;
    const auto range = groupRange(lines, group);
    if (range.first < 0) {
        // A new group is separated from earlier content by one blank line, unless the file is
        // empty or already ends with a blank line.
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + group + QLatin1Char(']') << entry;
    } else {
        // lastEntry starts at the header, so a key added to an empty group goes right after it.
        // For "[Mouse]", "A=1", "", "[KDE]" the new key lands after "A=1", keeping the blank line
        // before the next group.
        int at = -1, lastEntry = range.first - 1;
        for (int i = range.first; i < range.second; ++i) {
            bool immutable = false;
            if (keyOf(lines[i], &immutable) == key) {
                // An immutable key is refused and the file is left unwritten.
                if (immutable)
                    return false;
                at = i;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                lastEntry = i;
        }
        if (at >= 0)
            lines[at] = entry;
        else
            lines.insert(lastEntry + 1, entry);
    }
    // The folder is made first, so a write into a config folder that does not exist yet still
    // succeeds.
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    return AtomicFile::write(m_path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}
