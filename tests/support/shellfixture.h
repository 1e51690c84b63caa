#pragma once

// Helpers shared by the shell and view-host tests: host windows on a virtual mouse, the
// recording root documents under tests/qml/ and reading what they recorded.

#include "myqquickview.h"
#include "virtualmouse.h"
#include "widget.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <QtGlobal>
#include <memory>

inline QString shellSourceDir()
{
    const QString dir = qEnvironmentVariable("Q7_SOURCE_DIR");
    return dir.isEmpty() ? QStringLiteral(".") : dir;
}

// Copies the folder tree from into to (a runtime folder for tests that change files).
inline bool copyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(path, target)) {
            return false;
        }
    }
    return true;
}

// A fresh temporary folder as the current directory while this lives (the view host keeps
// its files under ./modules of the current directory); the old one comes back at the end.
class TemporaryCurrentDir
{
public:
    TemporaryCurrentDir() { m_ok = m_dir.isValid() && QDir::setCurrent(m_dir.path()); }
    ~TemporaryCurrentDir() { QDir::setCurrent(m_old); }
    bool isValid() const { return m_ok; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QString m_old = QDir::currentPath();
    QTemporaryDir m_dir;
    bool m_ok = false;
};

// tests/qml/<name>/main.qml of the source tree.
inline QUrl testDocument(const QString& name)
{
    return QUrl::fromLocalFile(shellSourceDir() + QStringLiteral("/tests/qml/") + name +
                               QStringLiteral("/main.qml"));
}

// A root property as plain variants (script arrays arrive wrapped).
inline QVariant rootValue(QObject* root, const char* name)
{
    if (!root)
        return {};
    QVariant v = root->property(name);
    if (v.userType() == qMetaTypeId<QJSValue>())
        v = v.value<QJSValue>().toVariant();
    return v;
}

// A document on the view's engine with the view published as ui_View: a QtObject around
// body. Null, with the reason in *error, when it does not load.
inline std::unique_ptr<QObject> viewDocument(myQQuickView& view, const QByteArray& body,
                                             QString* error)
{
    view.rootContext()->setContextProperty(QStringLiteral("ui_View"), &view);
    QQmlComponent doc(view.engine());
    doc.setData("import QtQuick 2.15\nQtObject {\n" + body + "}\n", QUrl());
    std::unique_ptr<QObject> obj(doc.create());
    if (!obj && error)
        *error = doc.errorString();
    return obj;
}

inline QStringList rootLog(QObject* root)
{
    return rootValue(root, "log").toStringList();
}

// A host window on the given root document whose transport talks to mouse.
inline std::unique_ptr<Widget> makeHostWindow(const QUrl& source, VirtualMouse& mouse)
{
    std::unique_ptr<Widget> w(new Widget(nullptr, source));
    w->hid.setBackend(&mouse);
    return w;
}

// Makes every device page and the settings panel of the shipped scene now (they are
// otherwise made on first use or after the start-up sequence); false when one could not be
// made.
inline bool makeAllPages(QObject* root)
{
    QObject* q7 = root ? root->findChild<QObject*>(QStringLiteral("main_Q7")) : nullptr;
    if (!q7)
        return false;
    QVariant panel;
    QMetaObject::invokeMethod(root, "settingsPanel", Q_RETURN_ARG(QVariant, panel));
    if (!panel.value<QObject*>())
        return false;
    for (int page = 0; page < 4; ++page) {
        QVariant made;
        QMetaObject::invokeMethod(q7, "page", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, page));
        if (!made.value<QObject*>())
            return false;
    }
    return true;
}
