/*
 * Holds one settings file as parsed content plus a list of pending changes, and writes it either
 * at once with sync() or through a BackgroundWriter. Every write goes through prepare(), which
 * reads and checks the file again and, when its bytes differ from m_disk, parses them and replays
 * m_pending on top. Background writes set m_writing and report through a callback built by
 * whenWritten(). That callback clears m_writing, records the written bytes and runs a settle step
 * that puts pending changes or the earlier state back after a failure.
 */
#include "settingsdocument.h"

#include "atomicfile.h"
#include "backgroundwriter.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

SettingsDocument::SettingsDocument(const QString& path, const QTextCodec* codec)
    : m_path(path), m_codec(codec)
{
    QByteArray bytes;
    // A refused read leaves m_disk and m_content empty, and prepare() keeps refusing until the
    // file passes the check.
    if (read(&bytes)) {
        m_disk = bytes;
        m_content = IniText::parse(bytes, m_codec);
    }
}

SettingsDocument::SettingsDocument(const QString& path, const QByteArray& bytes,
                                   const QTextCodec* codec)
    : m_path(path), m_codec(codec)
{
    // The given bytes get the same check as a file read. Refused bytes leave the document empty,
    // with the refusal recorded.
    m_refusalDetail = SettingsFile::refusalOfText(bytes, m_codec);
    if (!m_refusalDetail.isEmpty()) {
        m_refusal = SettingsFile::Refusal::UnsafeValue;
        return;
    }
    m_disk = bytes;
    m_content = IniText::parse(bytes, m_codec);
}

QByteArray SettingsDocument::text() const
{
    return IniText::serialise(m_content);
}

bool SettingsDocument::read(QByteArray* bytes)
{
    bool missing = false;
    QString why;
    m_refusal = SettingsFile::readChecked(m_path, bytes, &why, m_codec, &missing);
    // A missing file is not a refusal. It reads as zero bytes, so m_disk stays empty and a later
    // prepare() compares against that.
    if (missing) {
        m_refusal = SettingsFile::Refusal::None;
        bytes->clear();
        m_refusalDetail.clear();
        return true;
    }
    m_refusalDetail = why;
    if (m_refusal == SettingsFile::Refusal::None)
        return true;
    qWarning().noquote() << "Settings file refused:" << m_path << "-" << why;
    return false;
}

QVariant SettingsDocument::value(const QString& key, const QVariant& defaultValue) const
{
    // Lookups go through normalisedKey() as writes do, so a key is found in the form it was stored
    // under.
    return m_content.values.value(IniText::normalisedKey(key), defaultValue);
}

bool SettingsDocument::contains(const QString& key) const
{
    return m_content.values.contains(IniText::normalisedKey(key));
}

QStringList SettingsDocument::allKeys() const
{
    return m_content.values.keys();
}

void SettingsDocument::setValue(const QString& key, const QVariant& value)
{
    const QString k = IniText::normalisedKey(key);
    // An empty key is ignored here, while in remove() it clears every key.
    if (k.isEmpty())
        return;
    apply(k, value);
    // Applied at once so reads see it, and recorded so prepare() can replay it over a file read
    // again from disk.
    m_pending.append({k, value});
}

void SettingsDocument::remove(const QString& key)
{
    const QString k = IniText::normalisedKey(key);
    apply(k, std::nullopt);
    m_pending.append({k, std::nullopt});
}

void SettingsDocument::apply(const QString& key, const std::optional<QVariant>& value)
{
    if (value) {
        m_content.values.insert(key, *value);
        return;
    }
    // An empty key stands for every key.
    const QString below = key + QLatin1Char('/');
    for (auto it = m_content.values.begin(); it != m_content.values.end();) {
        if (key.isEmpty() || it.key() == key || it.key().startsWith(below))
            it = m_content.values.erase(it);
        else
            ++it;
    }
}

bool SettingsDocument::prepare(QByteArray* text, QString* error)
{
    // What is on disk now decides: another program may have changed or damaged the file.
    QByteArray bytes;
    if (!read(&bytes)) {
        m_status = QSettings::AccessError;
        if (error)
            *error = m_refusalDetail;
        return false;
    }
    // Only when another writer changed the file: the new bytes are parsed and the pending changes
    // replayed in order, so the later change to a key wins. For example, setting a=1 and then
    // removing a leaves no a.
    if (bytes != m_disk) {
        m_content = IniText::parse(bytes, m_codec);
        for (const auto& change : qAsConst(m_pending))
            apply(change.first, change.second);
        m_disk = bytes;
    }
    *text = IniText::serialise(m_content);
    // Creating the folder here lets the first write of a file in a folder that does not exist yet
    // succeed.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return true;
}

bool SettingsDocument::sync(QString* error)
{
    if (m_pending.isEmpty())
        return true;
    // A write under way first: the file would otherwise get this text and then the older one.
    if (m_writing && m_writer)
        m_writer->waitForIdle(BackgroundWriter::exitWaitMs());
    // The wait ran out, so this write is refused rather than let the older one land after it.
    if (m_writing) {
        m_status = QSettings::AccessError;
        if (error)
            *error = QStringLiteral("%1: an earlier write has not ended").arg(m_path);
        return false;
    }
    QByteArray text;
    if (!prepare(&text, error))
        return false;
    QString why;
    if (!AtomicFile::write(m_path, text, &why)) {
        m_status = QSettings::AccessError;
        if (error)
            *error = why;
        return false;
    }
    // m_disk now matches the file, so the next prepare() reads it again but parses only if another
    // program changed it.
    m_disk = text;
    m_pending.clear();
    m_status = QSettings::NoError;
    return true;
}

SettingsDocument::Start SettingsDocument::syncInBackground(BackgroundWriter& writer, Done done,
                                                           QString* error)
{
    if (m_pending.isEmpty())
        return Start::Nothing;
    if (m_writing)
        return Start::Busy;
    QByteArray text;
    if (!prepare(&text, error))
        return Start::Refused;
    // The changes move from m_pending to m_writingChanges, so changes made during the write
    // collect on their own in m_pending.
    m_writing = true;
    m_writer = &writer;
    m_writingChanges = m_pending;
    m_pending.clear();
    writer.write(m_path, text, whenWritten(text, done, [this](bool ok) {
                     // Kept for the next write, before what changed meanwhile.
                     if (!ok)
                         m_pending = m_writingChanges + m_pending;
                     m_writingChanges.clear();
                 }));
    return Start::Started;
}

SettingsDocument::Done SettingsDocument::whenWritten(const QByteArray& bytes, Done done,
                                                     std::function<void(bool ok)> settle)
{
    const std::weak_ptr<int> alive = m_alive;
    return [this, alive, bytes, done, settle](bool ok, const QString& why) {
        // The document is gone once the weak copy of m_alive has expired, so nothing is touched.
        if (alive.expired())
            return;
        m_writing = false;
        if (ok)
            m_disk = bytes;
        m_status = ok ? QSettings::NoError : QSettings::AccessError;
        settle(ok);
        if (done)
            done(ok, why);
    };
}

SettingsDocument::Start SettingsDocument::replaceInBackground(
    BackgroundWriter& writer, const std::optional<QByteArray>& bytes, Done done, QString* error)
{
    if (m_writing)
        return Start::Busy;
    if (bytes) {
        const QString why = SettingsFile::refusalOfText(*bytes, m_codec);
        if (!why.isEmpty()) {
            if (error)
                *error = why;
            return Start::Refused;
        }
    }
    const QByteArray content = bytes.value_or(QByteArray());
    const bool removing = !bytes;
    // Removing a file that does not exist needs no write: the document is just emptied.
    if (removing && !QFileInfo::exists(m_path)) {
        m_content = IniText::parse(QByteArray(), m_codec);
        m_disk.clear();
        m_pending.clear();
        return Start::Nothing;
    }
    // Saved so that a failed replacement can restore the pending changes and the refusal state.
    m_replaced = Replaced{m_pending, m_refusal, m_refusalDetail};
    m_content = IniText::parse(content, m_codec);
    m_pending.clear();
    m_refusal = SettingsFile::Refusal::None;
    m_refusalDetail.clear();
    m_writing = true;
    m_writer = &writer;
    const Done ended = whenWritten(content, done, [this](bool ok) {
        if (!ok) {
            // The file keeps what it held: so does the document, with what changed since.
            const Replaced before = *m_replaced;
            m_pending = before.pending + m_pending;
            m_refusal = before.refusal;
            m_refusalDetail = before.refusalDetail;
            // A document whose file was refused goes back to empty content, as the constructor
            // left it. Otherwise the old disk bytes are parsed again and every pending change is
            // replayed.
            m_content = m_refusal == SettingsFile::Refusal::None ? IniText::parse(m_disk, m_codec)
                                                                 : IniText::Content();
            for (const auto& change : qAsConst(m_pending))
                apply(change.first, change.second);
        }
        m_replaced.reset();
    });
    if (removing)
        writer.remove(m_path, ended);
    else
        writer.write(m_path, content, ended);
    return Start::Started;
}

bool SettingsDocument::replaceAndWait(BackgroundWriter& writer,
                                      const std::optional<QByteArray>& bytes, QString* error,
                                      Ended ended)
{
    // One deadline covers both waits, so the second wait gets only the time the first one left.
    const QDeadlineTimer deadline(BackgroundWriter::callWaitMs());
    // Nothing of the earlier write may land over the replacement, nor its outcome undo it.
    writer.waitWithEvents([this] { return !m_writing; }, BackgroundWriter::callWaitMs());
    if (m_writing) {
        if (error)
            *error = QStringLiteral("%1: an earlier write has not ended").arg(m_path);
        return false;
    }
    // The outcome is shared with the tracked callback so that await() can see the result, and
    // ended learns through outcome->waiting whether the caller was still waiting.
    const auto outcome = std::make_shared<BackgroundWriter::Outcome>();
    const Done done =
        BackgroundWriter::track(outcome, [outcome, ended](bool ok, const QString& why) {
            if (ended)
                ended(ok, why, outcome->waiting);
        });
    switch (replaceInBackground(writer, bytes, done, error)) {
    case Start::Refused:
    case Start::Busy:
        return false;
    case Start::Nothing:
        return true;
    case Start::Started:
        break;
    }
    // Time already spent on the earlier write is taken off, and a negative remainder becomes zero.
    if (writer.await(outcome, int(qMax<qint64>(0, deadline.remainingTime()))))
        return true;
    if (error)
        *error = outcome->error;
    return false;
}
