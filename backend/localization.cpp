/*
 * Finds the language files of one folder, names them for display and loads one language's strings.
 * A six-digit code gives language and country numbers and, through filePath, the file's path. An
 * invalid code yields no path, so nothing is opened. globalStrings() replaces the stored messages,
 * the loaded path and the checksum result. productLayoutStrings() reads without touching that
 * state. Every file is opened through openLanguageFile, so reads decode as UTF-8.
 */
#include "localization.h"

#include "hid_thread.h"
#include "languagechecksum.h"
#include "settingsfile.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>
#include <memory>

namespace
{

// Country numbers the language list marks with a script rather than a country name.
constexpr int kCountryNone = 0;
// Used only by displayName to pick a script suffix instead of a country name.
constexpr int kCountrySimplified = 44;   // QLocale::China
constexpr int kCountryTraditional = 208; // QLocale::Taiwan

// Prefix of the slot-name keys; slot j is read from this section's key j.
const QString kSlotSection = QStringLiteral("Q7_5B7E20D/");

std::unique_ptr<QSettings> openLanguageFile(const QString& path)
{
    // Checked with the codec the file is read with, so values are seen as QSettings sees them.
    const QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    auto file =
        std::make_unique<QSettings>(SettingsFile::usablePath(path, utf8), QSettings::IniFormat);
    // Setting the codec on the QSettings makes values decode as UTF-8, the same codec usablePath
    // was given.
    file->setIniCodec("UTF-8");
    return file;
}

} // namespace

Localization::Localization(const QString& folder, QObject* parent)
    : QObject(parent), m_folder(folder)
{
}

bool Localization::isValidCode(const QString& code)
{
    // \A and \z anchor the whole text, so a trailing newline after six digits also fails.
    static const QRegularExpression sixDigits(QStringLiteral("\\A[0-9]{6}\\z"));
    return sixDigits.match(code).hasMatch();
}

QString Localization::displayName(int language, int country)
{
    QString name = QLocale::languageToString(QLocale::Language(language)).toUpper();
    switch (country) {
    case kCountryNone:
        break;
    case kCountrySimplified:
        name += QStringLiteral(" (Simp)");
        break;
    case kCountryTraditional:
        name += QStringLiteral(" (Trad)");
        break;
    default:
        // For example, country 44 adds " (Simp)", while a country with no case here adds its
        // uppercased name in parentheses.
        name += QStringLiteral(" (") +
                QLocale::countryToString(QLocale::Country(country)).toUpper() + QLatin1Char(')');
        break;
    }
    return name;
}

QString Localization::filePath(const QString& code) const
{
    if (!isValidCode(code))
        return {};
    return QDir(m_folder).filePath(QStringLiteral("lang_") + code + QStringLiteral(".ini"));
}

QVariantMap Localization::languages() const
{
    QVariantMap result;
    // Files are listed by name, ignoring case. A QVariantMap keeps its keys sorted, and two files
    // with the same display name keep the later file's code.
    const QStringList files = QDir(m_folder).entryList(
        {QStringLiteral("lang_*.ini")}, QDir::Files | QDir::Readable | QDir::CaseSensitive,
        QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Only names the loader accepts are offered; a stray "lang_x.ini" would otherwise
        // appear in the list and load nothing.
        const QString code = file.mid(5, file.size() - 9);
        if (file.size() != 15 || !isValidCode(code))
            continue;
        // "012044" splits into language 12 and country 44.
        const QString name = displayName(code.leftRef(3).toInt(), code.midRef(3).toInt());
        result.insert(name, code);
    }
    return result;
}

QStringList Localization::globalStrings(const QString& code)
{
    QStringList strings;
    QString stored;
    QString computed;
    // Both lists are cleared first, so no text of the previously loaded language survives.
    m_msgStrings.clear();
    m_furtherMsgStrings.clear();
    const QString path = filePath(code);
    m_loadedFile = path;
    if (path.isEmpty()) {
        // The further list stays empty, so msg() returns empty text for every index.
        for (int i = 0; i < kMessageCount; ++i)
            m_msgStrings.append(QString());
    } else {
        const auto file = openLanguageFile(path);
        strings.append(file->value(QStringLiteral("font/family")).toString());
        stored = file->value(QStringLiteral("font/cs")).toString();
        // readStrings appends the general texts after the font family, and their sum is compared
        // with "font/cs" below.
        computed = LanguageChecksum::fromSum(LanguageChecksum::readStrings(*file, &strings));
        for (int i = 0; i < kMessageCount; ++i)
            m_msgStrings.append(file->value(QStringLiteral("msg/%1").arg(i)).toString());
        // Reads msg/6 through msg/21; missing keys give empty strings.
        for (int i = kMessageCount; i < kMessageCount + kFurtherMessages; ++i)
            m_furtherMsgStrings.append(file->value(QStringLiteral("msg/%1").arg(i)).toString());
    }
    // An invalid code loads nothing, so it never counts as a good file.
    m_checksumOk = !path.isEmpty() && stored == computed;
    // The process-wide flag is updated as well, so other code sees the same result.
    languageChecksumOk = m_checksumOk;
    return strings;
}

QStringList Localization::productLayoutStrings(const QString& code) const
{
    QStringList names;
    const QString path = filePath(code);
    std::unique_ptr<QSettings> file;
    if (!path.isEmpty())
        file = openLanguageFile(path);
    // With no file, still returns kSlotCount empty names.
    for (int j = 0; j < kSlotCount; ++j)
        names.append(file ? file->value(kSlotSection + QString::number(j)).toString() : QString());
    return names;
}
