#include "settingsdocument.h"

#include "atomicfile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

SettingsDocument::SettingsDocument(const QString& path, const QTextCodec* codec)
    : m_path(path), m_codec(codec)
{
    QByteArray bytes;
    if (read(&bytes)) {
        m_disk = bytes;
        m_content = IniText::parse(bytes, m_codec);
    }
}

bool SettingsDocument::read(QByteArray* bytes)
{
    bool missing = false;
    QString why;
    m_refusal = SettingsFile::readChecked(m_path, bytes, &why, m_codec, &missing);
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
    if (k.isEmpty())
        return;
    apply(k, value);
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

bool SettingsDocument::sync(QString* error)
{
    if (m_pending.isEmpty())
        return true;
    const auto failed = [&](const QString& why) {
        m_status = QSettings::AccessError;
        if (error)
            *error = why;
        return false;
    };
    // What is on disk now decides: another program may have changed or damaged the file.
    QByteArray bytes;
    if (!read(&bytes))
        return failed(m_refusalDetail);
    if (bytes != m_disk) {
        m_content = IniText::parse(bytes, m_codec);
        for (const auto& change : qAsConst(m_pending))
            apply(change.first, change.second);
        m_disk = bytes;
    }
    const QByteArray text = IniText::serialise(m_content);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QString why;
    if (!AtomicFile::write(m_path, text, &why))
        return failed(why);
    m_disk = text;
    m_pending.clear();
    m_status = QSettings::NoError;
    return true;
}
