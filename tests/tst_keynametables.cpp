// The key names of the documents (KeyCodeString.qml, as compiled into the program) must be the
// backend's key-name table, entry by entry: a macro line recorded with a name the backend does
// not know is dropped when the macro is sent.
#include "keynames.h"

#include <QJSValue>
#include <QJSValueIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

namespace
{

// The device's codes for the mouse buttons; every other code is a keyboard usage.
bool isMouseCode(uchar code)
{
    return code >= 0xF0;
}

int countOf(const QJSValue& table)
{
    int n = 0;
    for (QJSValueIterator it(table); it.hasNext(); it.next())
        ++n;
    return n;
}

} // namespace

class KeyNameTables : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_names;

    QJSValue table(const char* name) const { return m_names->property(name).value<QJSValue>(); }

    QVariant call(const char* function, const QVariant& argument) const
    {
        QVariant result;
        QMetaObject::invokeMethod(m_names.get(), function, Q_RETURN_ARG(QVariant, result),
                                  Q_ARG(QVariant, argument));
        return result;
    }

private slots:
    void initTestCase()
    {
        QQmlComponent component(&m_engine,
                                QUrl(QStringLiteral("qrc:/modules/qml/basic/KeyCodeString.qml")));
        m_names.reset(component.create());
        QVERIFY2(m_names, qPrintable(component.errorString()));
    }

    void entry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        for (const KeyNames::Entry& e : KeyNames::entries()) {
            const QByteArray tag = QByteArray::number(e.second, 16) + " " + e.first.toUtf8();
            QTest::newRow(tag.constData()) << e.first << int(e.second);
        }
    }

    // Both directions, through the tables and through the functions the documents call.
    void entry()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        const bool mouse = isMouseCode(uchar(code));
        const QString key = QString::number(code);

        QCOMPARE(table(mouse ? "mouseNames" : "keyNames").property(key).toString(), name);
        QCOMPARE(table(mouse ? "mouseCodes" : "keyCodes").property(name).toInt(), code);
        QCOMPARE(call(mouse ? "mousecodeTostr" : "keycodeTostr", code).toString(), name);
        QCOMPARE(call(mouse ? "strTomousecode" : "strTokeycode", name).toInt(), code);

        // A name belongs to one table only.
        QVERIFY(call(mouse ? "strTokeycode" : "strTomousecode", name).isNull());
    }

    // Together with entry(): the documents know no name the backend lacks.
    void noOtherNames()
    {
        int keys = 0;
        int buttons = 0;
        for (const KeyNames::Entry& e : KeyNames::entries())
            ++(isMouseCode(e.second) ? buttons : keys);
        QCOMPARE(countOf(table("keyNames")), keys);
        QCOMPARE(countOf(table("keyCodes")), keys);
        QCOMPARE(countOf(table("mouseNames")), buttons);
        QCOMPARE(countOf(table("mouseCodes")), buttons);
    }
};

QTEST_GUILESS_MAIN(KeyNameTables)

#include "tst_keynametables.moc"
