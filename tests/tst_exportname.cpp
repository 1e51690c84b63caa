#include "exportname.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Where the export dialogs start and what they end up writing: a folder that exists (the
// desktop, else the documents, else home), and the extension added when the user leaves it
// out.

class TestExportName : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QByteArray m_oldHome, m_oldConfig;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_oldHome = qgetenv("HOME");
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        // The folders come from the home folder alone, not from a user-dirs file.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QStringLiteral("/.config")));
    }

    void cleanupTestCase()
    {
        qputenv("HOME", m_oldHome);
        if (m_oldConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }

    void folderExists_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("desktop") << QStringList{"Desktop", "Documents"} << "Desktop";
        QTest::newRow("documents without desktop") << QStringList{"Documents"} << "Documents";
        QTest::newRow("neither") << QStringList{} << "";
        // A file where the desktop folder would be is no folder to start in.
        QTest::newRow("desktop is a file") << QStringList{"Documents", "Desktop=file"}
                                           << "Documents";
    }

    void folderExists()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QDir home(m_home.path());
        for (const QString& name : {"Desktop", "Documents"}) {
            QFile::remove(home.filePath(name));
            home.rmdir(name);
        }
        for (const QString& entry : present) {
            if (entry.endsWith(QLatin1String("=file"))) {
                QFile file(home.filePath(entry.section('=', 0, 0)));
                QVERIFY(file.open(QIODevice::WriteOnly));
            } else {
                QVERIFY(home.mkdir(entry));
            }
        }
        const QString folder = ExportName::folder();
        QCOMPARE(folder, expected.isEmpty() ? QDir::homePath() : home.filePath(expected));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(ExportName::suggestion(QStringLiteral("Macro. 001"), QStringLiteral(".mc")),
                 QDir(folder).filePath(QStringLiteral("Macro. 001.mc")));
    }

    void withExtension_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left out") << "/x/mine" << "/x/mine.pf";
        QTest::newRow("given") << "/x/mine.pf" << "/x/mine.pf";
        QTest::newRow("given in capitals") << "/x/MINE.PF" << "/x/MINE.PF";
        QTest::newRow("another extension") << "/x/mine.txt" << "/x/mine.txt.pf";
        QTest::newRow("extension inside the name") << "/x/a.pf.bak" << "/x/a.pf.bak.pf";
        QTest::newRow("folder named like one") << "/x.pf/mine" << "/x.pf/mine.pf";
    }

    void withExtension()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        QCOMPARE(ExportName::withExtension(chosen, QStringLiteral(".pf")), expected);
    }

    // An existing folder stays as chosen: the write there fails and is told, rather than a
    // file appearing beside it.
    void existingFolderKeptAsChosen()
    {
        const QString folder = m_home.path() + QStringLiteral("/chosen");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(ExportName::withExtension(folder, QStringLiteral(".pf")), folder);
    }
};

QTEST_GUILESS_MAIN(TestExportName)
#include "tst_exportname.moc"
