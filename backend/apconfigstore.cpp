#include "apconfigstore.h"

#include "atomicfile.h"
#include "dialogs.h"
#include "picturecheck.h"
#include "settingsfile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace
{

const char kFileName[] = "apConfig.bin";
const char kFactoryFileName[] = "apConfigD.bin";

constexpr int kMinColourStages = 1;
constexpr int kMaxColourStages = 8;

// An entry the page can have written: a flag, a number or a bounded text.
bool isStorableEntry(const QVariant& entry)
{
    switch (entry.userType()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    case QMetaType::QString:
        return entry.toString().size() <= ApConfigStore::kMaxEntryChars;
    default:
        return false;
    }
}

// Entries 0..total-1 of the page's list (at most kMaxEntries); a missing entry reads as 0.
QVariantList readList(const QSettings& settings)
{
    // A damaged or hostile "common/total" must not make the reader build a list of millions
    // of zeros.
    const int total = qBound(0, settings.value(QStringLiteral("common/total"), 0).toInt(),
                             ApConfigStore::kMaxEntries);
    QVariantList values;
    values.reserve(total);
    for (int i = 0; i < total; ++i)
        values.append(settings.value(QStringLiteral("common/") + QString::number(i), 0));
    return values;
}

} // namespace

ApConfigStore::ApConfigStore(const QString& settingFolder, const QString& imageFolder,
                             QObject* parent)
    : QObject(parent), m_settingFolder(settingFolder), m_imageFolder(imageFolder)
{
    m_settings = new QSettings(SettingsFile::usablePath(filePath()), QSettings::IniFormat);
}

ApConfigStore::~ApConfigStore()
{
    delete m_settings;
}

QString ApConfigStore::filePath() const
{
    return m_settingFolder + QLatin1Char('/') + QLatin1String(kFileName);
}

QString ApConfigStore::factoryFilePath() const
{
    return m_settingFolder + QLatin1Char('/') + QLatin1String(kFactoryFileName);
}

bool ApConfigStore::save(const QVariantList& values)
{
    // One call with a huge list would otherwise grow the file without end and slow every
    // later start that reads it.
    const bool storable = values.size() <= kMaxEntries &&
                          std::all_of(values.cbegin(), values.cend(), isStorableEntry);
    if (!storable) {
        qWarning() << "saveApConfig: refused a list the configuration cannot hold, entries:"
                   << values.size();
        return false;
    }
    m_settings->setValue(QStringLiteral("common/total"), values.size());
    for (int i = 0; i < values.size(); ++i)
        m_settings->setValue(QStringLiteral("common/") + QString::number(i), values.at(i));
    m_settings->sync();
    const bool ok = m_settings->status() == QSettings::NoError;
    if (!ok)
        emit writeFailed(m_settings->fileName());
    return ok;
}

QVariantList ApConfigStore::load() const
{
    return readList(*m_settings);
}

QVariantList ApConfigStore::loadFactory() const
{
    const QSettings factory(SettingsFile::usablePath(factoryFilePath()), QSettings::IniFormat);
    return readList(factory);
}

QVariantList ApConfigStore::loadDevice() const
{
    // The lighting page lays out one control per stage; the mouse has eight.
    bool ok = false;
    const int stages =
        m_settings->value(QStringLiteral("Q7/colorMaxStage"), kMaxColourStages).toInt(&ok);
    return {ok ? qBound(kMinColourStages, stages, kMaxColourStages) : kMaxColourStages};
}

bool ApConfigStore::reset()
{
    // Pending writes go to the old file first, so the old object has nothing left to write
    // over the factory copy when it is destroyed.
    m_settings->sync();
    QString error;
    QByteArray factory;
    if (!SettingsFile::readChecked(factoryFilePath(), &factory, &error)) {
        qWarning().noquote() << "resetApconfig:" << error;
        showFileWarning(m_messages, factoryFilePath());
        return false;
    }
    if (!AtomicFile::write(filePath(), factory, &error)) {
        qWarning().noquote() << "resetApconfig:" << error;
        showFileWarning(m_messages, filePath());
        return false;
    }
    delete m_settings;
    m_settings = new QSettings(SettingsFile::usablePath(filePath()), QSettings::IniFormat);
    emit reopened();
    return true;
}

bool ApConfigStore::isSkinShow() const
{
    const QDir dir(m_imageFolder);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).size() >= 2;
}

QString ApConfigStore::customFilePath(QWidget* dialogParent) const
{
    const QString path = Dialogs::instance().openFileName(
        dialogParent, tr("Open File"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        tr("Image Files(*.png)"));
    if (path.isEmpty())
        return QString();
    // Opened without waiting and measured before anything decodes it.
    if (!PictureCheck::acceptChosen(path, m_messages))
        return QString();
    return path;
}

QString ApConfigStore::windowTitle() const
{
    return m_settings->value(QStringLiteral("common/name")).toString();
}
