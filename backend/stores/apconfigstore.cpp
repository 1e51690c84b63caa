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
#include <memory>
#include <optional>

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
    if (m_writer->writeOut([this] { startWrite({}); }, [this] { return hasUnwrittenChanges(); }))
        return true;
    qWarning().noquote() << "Configuration not saved yet:" << m_settings->fileName();
    return false;
}

SettingsDocument::Start ApConfigStore::startWrite(const std::function<void(bool ok)>& told)
{
    const QString path = m_settings->fileName();
    QString error;
    // The document drops the outcome when reset() has replaced it meanwhile.
    const auto done = [this, path, told](bool ok, const QString& why) {
        if (told)
            told(ok);
        if (!ok) {
            qWarning().noquote() << "saveApConfig:" << why;
            emit writeFailed(path);
        } else if (m_settings->hasPendingChanges()) {
            startWrite({});
        }
    };
    const SettingsDocument::Start start = m_settings->syncInBackground(*m_writer, done, &error);
    if (start == SettingsDocument::Start::Refused) {
        qWarning().noquote() << "saveApConfig:" << error;
        emit writeFailed(path);
    }
    return start;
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
    if (!m_writer)
        return flush();
    // The call waits for its write with the event loop running, so its result says how the
    // write went. One write of the file at a time: one under way ends first.
    const int waitMs = BackgroundWriter::callWaitMs();
    m_writer->waitWithEvents([this] { return !m_settings->isWriting(); }, waitMs);
    // Behind a write the disk has not finished: that write's end starts this one.
    if (m_settings->isWriting())
        return true;
    const auto outcome = std::make_shared<std::optional<bool>>();
    switch (startWrite([outcome](bool ok) { *outcome = ok; })) {
    case SettingsDocument::Start::Refused:
        return false;
    case SettingsDocument::Start::Started:
        m_writer->waitWithEvents([outcome] { return outcome->has_value(); }, waitMs);
        return !outcome->has_value() || **outcome;
    default:
        // Nothing left: the end of the write under way has carried the list.
        return true;
    }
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
    if (m_writer) {
        const QString path = filePath();
        const auto ended = [this, path](bool ok, const QString& reason, bool waited) {
            if (!ok)
                qWarning().noquote() << "resetApconfig:" << reason;
            // Told like any write that failed once the reset no longer waits to tell it.
            if (!ok && !waited)
                emit writeFailed(path);
            if (m_settings->hasPendingChanges())
                startWrite({});
        };
        if (!m_settings->replaceAndWait(*m_writer, factory, &e, ended)) {
            f = filePath();
            return false;
        }
        emit reopened();
        return true;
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
