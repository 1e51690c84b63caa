#pragma once

#include <QString>

// One configuration file of the Plasma desktop (kdeglobals, kcminputrc): groups in brackets
// and key=value lines. Changing a key rewrites only that line (or adds it to its group), so
// every other group, key, comment and layout of the user's file stays as it was; the file is
// replaced atomically. Keys marked immutable ("Key[$i]=") are left alone.
class KdeConfigFile
{
public:
    explicit KdeConfigFile(const QString& path) : m_path(path) {}

    // The folder of the user's desktop configuration: $XDG_CONFIG_HOME, else ~/.config.
    static QString configHome();

    // The value of key in group ("Mouse" for "[Mouse]"), or fallback when absent.
    QString value(const QString& group, const QString& key, const QString& fallback) const;
    bool setValue(const QString& group, const QString& key, const QString& value);

private:
    QString m_path;
};
