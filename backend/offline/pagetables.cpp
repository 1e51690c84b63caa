/*
 * Loads a small QML object from an embedded text, placed as if it sat in the pages' own folder, so
 * that its relative imports reach the same JavaScript tables the pages use. Each public method
 * calls one of that object's functions through Qt's meta-object system and turns the answer back
 * into C++ values. The engine, and the object it parents, live exactly as long as the PageTables.
 * When the object could not be created, every call yields an empty QVariant, so the numbers come
 * back as 0 and the lists come back empty.
 */
#include "pagetables.h"

#include <QJSValue>
#include <QQmlComponent>
#include <QQmlEngine>

namespace
{

// Each function does what the page does with the value between reading the profile and
// sending (clamps and defaults included), through the page's own table.
const char kGlue[] = R"(
import QtQml 2.15
import "Q7/SensorTables.js" as Sensor
import "Q7/LightingTables.js" as Lighting
import "Q7/ButtonCodes.js" as Codes
QtObject {
    function reportRateCode(stored) {
        return Sensor.reportRateCode(Sensor.reportRateIndex(Number(stored)))
    }
    function eightValues(stored) { return Sensor.eightValues(stored || []) }
    function dpiCodes(type, values) { return Sensor.dpiCodes(type, Sensor.eightValues(values)) }
    function lightingSent(stored) {
        var isOn = Lighting.isOnStored(stored)
        var index = Math.max(0, Lighting.effectIndex(stored[0]))
        return Lighting.sentValues(isOn, index, Number(stored[1]), Number(stored[2]))
    }
    function defaultKeyCodes() { return Codes.keyCode_Default.slice() }
}
)";

// Arrays returned through a QVariant return value arrive wrapped in a QJSValue, which
// QVariant::toList does not unwrap, so they are converted by the engine first. Any other value
// goes straight to toList.
QVariantList toList(const QVariant& v)
{
    // Arrays come back from the engine as QJSValue.
    if (v.userType() == qMetaTypeId<QJSValue>())
        return v.value<QJSValue>().toVariant().toList();
    return v.toList();
}

} // namespace

QUrl PageTables::defaultFolder()
{
    return QUrl(QStringLiteral("qrc:/modules/qml/"));
}

PageTables::PageTables(const QUrl& folder) : m_engine(new QQmlEngine)
{
    QUrl base = folder;
    // QUrl::resolved replaces the last path segment, so without the slash a folder
    // "qrc:/modules/qml" would place the document at "qrc:/modules/PageTables.qml" and the Q7/
    // imports would not be found.
    if (!base.path().endsWith(QLatin1Char('/')))
        base.setPath(base.path() + QLatin1Char('/'));
    QQmlComponent component(m_engine.get());
    component.setData(QByteArray(kGlue), base.resolved(QUrl(QStringLiteral("PageTables.qml"))));
    m_object = component.create();
    // Parented to the engine, the object is deleted together with it when m_engine is released.
    if (!m_object)
        m_error = component.errorString().trimmed();
    else
        m_object->setParent(m_engine.get());
}

PageTables::~PageTables() = default;

QVariant PageTables::call(const char* function, const QVariantList& args) const
{
    // No object: an invalid QVariant, which the wrappers read as 0 or an empty list.
    if (!m_object)
        return {};
    QVariant result;
    // Untyped QML function parameters are seen as QVariant, so every argument and the return value
    // are passed as QVariant. A failed invocation leaves result invalid.
    switch (args.size()) {
    case 0:
        QMetaObject::invokeMethod(m_object, function, Q_RETURN_ARG(QVariant, result));
        break;
    case 1:
        QMetaObject::invokeMethod(m_object, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, args.at(0)));
        break;
    default:
        QMetaObject::invokeMethod(m_object, function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, args.at(0)), Q_ARG(QVariant, args.at(1)));
        break;
    }
    return result;
}

int PageTables::reportRateCode(const QVariant& stored) const
{
    return call("reportRateCode", {stored}).toInt();
}

QVariantList PageTables::eightValues(const QVariantList& stored) const
{
    return toList(call("eightValues", {QVariant(stored)}));
}

QVariantList PageTables::dpiCodes(int sensorType, const QVariantList& values) const
{
    return toList(call("dpiCodes", {sensorType, QVariant(values)}));
}

QVariantList PageTables::lightingSent(const QVariantList& stored) const
{
    return toList(call("lightingSent", {QVariant(stored)}));
}

QVariantList PageTables::defaultKeyCodes() const
{
    return toList(call("defaultKeyCodes", {}));
}
