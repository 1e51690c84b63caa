#pragma once

#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QQmlEngine;

// The pages' own tables (SensorTables.js, LightingTables.js, ButtonCodes.js), evaluated by
// the QML engine from the same documents the window loads, so a setting sent without a
// window is turned into the very codes the pages send. Needs no display: only the QML
// language runs, no scene.
class PageTables
{
public:
    // Compiled-in documents.
    static QUrl defaultFolder();

    // folder: the documents' root folder (the one holding main.qml and Q7/).
    explicit PageTables(const QUrl& folder = defaultFolder());
    ~PageTables();

    // False (with the engine's errors in error()) when the tables could not be loaded.
    bool isValid() const { return m_object != nullptr; }
    QString error() const { return m_error; }

    // Sensor page: the report-rate code APPLY sends for a stored code; the eight stage values
    // the page shows for a stored list; the eight DPI codes of those values.
    int reportRateCode(const QVariant& stored) const;
    QVariantList eightValues(const QVariantList& stored) const;
    QVariantList dpiCodes(int sensorType, const QVariantList& values) const;
    // Lighting page: [effect code, option 1, option 2] that APPLY sends for the stored
    // record (three or four numbers).
    QVariantList lightingSent(const QVariantList& stored) const;
    // Button page: the 64 numbers of the built-in default key table.
    QVariantList defaultKeyCodes() const;

private:
    QVariant call(const char* function, const QVariantList& args) const;

    std::unique_ptr<QQmlEngine> m_engine;
    QObject* m_object = nullptr;
    QString m_error;
};
