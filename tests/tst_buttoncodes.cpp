// The documents' built-in default button table (ButtonCodes.js, as compiled into the
// program) must be the table of the shipped default profile (pD.bin, read by the profile
// store): the button page shows the built-in one until it has read the profile's.
#include "profilestore.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>
#include <memory>

class ButtonCodes : public QObject
{
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QObject> m_codes;
    QVariantList m_profileTable;

    QVariantList qmlTable() const { return m_codes->property("table").toList(); }

    static QList<int> bytes(const QVariantList& list, int slot)
    {
        QList<int> out;
        for (int i = 4 * slot; i < 4 * slot + 4 && i < list.size(); ++i)
            out.append(list.at(i).toInt());
        return out;
    }

private slots:
    void initTestCase()
    {
        QQmlComponent component(&m_engine);
        component.setData("import QtQml 2.15\n"
                          "import \"qrc:/modules/qml/Q7/ButtonCodes.js\" as Codes\n"
                          "QtObject { property var table: Codes.keyCode_Default }\n",
                          QUrl(QStringLiteral("qrc:/tst_buttoncodes.qml")));
        m_codes.reset(component.create());
        QVERIFY2(m_codes, qPrintable(component.errorString()));

        const QString source = qEnvironmentVariable("Q7_SOURCE_DIR");
        if (source.isEmpty())
            QSKIP("Q7_SOURCE_DIR is not set");
        const ProfileStore store(source + QStringLiteral("/modules/setting"));
        m_profileTable = store.loadDefaultProfile(ProfileStore::ButtonPage);
    }

    void slot_data()
    {
        QTest::addColumn<int>("slot");
        for (int slot = 0; slot < 16; ++slot)
            QTest::newRow(qPrintable(QStringLiteral("slot %1").arg(slot))) << slot;
    }

    void slot()
    {
        QFETCH(int, slot);
        QCOMPARE(bytes(qmlTable(), slot), bytes(m_profileTable, slot));
        QCOMPARE(bytes(qmlTable(), slot).size(), 4);
    }

    // No slot beyond the sixteen on either side.
    void sameLength()
    {
        QCOMPARE(qmlTable().size(), 64);
        QCOMPARE(m_profileTable.size(), 64);
    }
};

QTEST_GUILESS_MAIN(ButtonCodes)

#include "tst_buttoncodes.moc"
