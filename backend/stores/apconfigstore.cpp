#include "apconfigstore.h"

#include "atomicfile.h"
#include "backgroundwriter.h"
#include "settingsdocument.h"
#include "settingsfile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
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
QVariantList readList(const SettingsDocument& settings)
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
    m_settings = new SettingsDocument(filePath());
}

ApConfigStore::~ApConfigStore()
{
    flush();
    delete m_settings;
}

void ApConfigStore::setWriter(BackgroundWriter* writer)
{
    if (writer == m_writer)
        return;
    flush();
    m_writer = writer;
    if (m_writer && QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &ApConfigStore::flush, Qt::UniqueConnection);
}

bool ApConfigStore::hasUnwrittenChanges() const
{
    return m_settings->hasPendingChanges() || m_settings->isWriting();
}

bool ApConfigStore::flush()
{
    if (!m_writer) {
        QString error;
        if (m_settings->sync(&error))
            return true;
        qWarning().noquote() << "saveApConfig:" << error;
        emit writeFailed(m_settings->fileName());
        return false;
    }
    if (m_writer->writeOut([this] { startWrite(); }, [this] { return hasUnwrittenChanges(); }))
        return true;
    qWarning().noquote() << "Configuration not saved yet:" << m_settings->fileName();
    return false;
}

bool ApConfigStore::startWrite()
{
    const QString path = m_settings->fileName();
    QString error;
    // The document drops the outcome when reset() has replaced it meanwhile.
    const auto done = [this, path](bool ok, const QString& why) {
        if (!ok) {
            qWarning().noquote() << "saveApConfig:" << why;
            emit writeFailed(path);
        } else if (m_settings->hasPendingChanges()) {
            startWrite();
        }
    };
    if (m_settings->syncInBackground(*m_writer, done, &error) != SettingsDocument::Start::Refused)
        return true;
    qWarning().noquote() << "saveApConfig:" << error;
    emit writeFailed(path);
    return false;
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
    // The whole list is one write: the old file stays as it was unless all of it is saved.
    return m_writer ? startWrite() : flush();
}

QVariantList ApConfigStore::load() const
{
    return readList(*m_settings);
}

QVariantList ApConfigStore::loadFactory() const
{
    // Read only: a document is written by sync() alone, which this never calls.
    const SettingsDocument factory(factoryFilePath());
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

bool ApConfigStore::reset(QString* error, QString* failedPath, SettingsFile::Refusal* why)
{
    QString ignoredText, ignoredPath;
    SettingsFile::Refusal ignoredWhy = SettingsFile::Refusal::None;
    QString& e = error ? *error : ignoredText;
    QString& f = failedPath ? *failedPath : ignoredPath;
    SettingsFile::Refusal& w = why ? *why : ignoredWhy;
    QByteArray factory;
    w = SettingsFile::readChecked(factoryFilePath(), &factory, &e, nullptr, nullptr);
    if (w != SettingsFile::Refusal::None) {
        f = factoryFilePath();
        return false;
    }
    // A write of the old settings under way ends first, so it cannot land over the copy.
    if (m_settings->isWriting() && m_writer)
        m_writer->waitForIdle(BackgroundWriter::kExitWaitMs);
    if (m_settings->isWriting()) {
        e = QStringLiteral("%1: an earlier write has not ended").arg(filePath());
        f = filePath();
        return false;
    }
    if (!AtomicFile::write(filePath(), factory, &e)) {
        f = filePath();
        return false;
    }
    // The old settings never write by themselves, so nothing of them reaches the new file.
    delete m_settings;
    m_settings = new SettingsDocument(filePath());
    emit reopened();
    return true;
}

bool ApConfigStore::isSkinShow() const
{
    const QDir dir(m_imageFolder);
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).size() >= 2;
}

QString ApConfigStore::windowTitle() const
{
    return m_settings->value(QStringLiteral("common/name")).toString();
}
