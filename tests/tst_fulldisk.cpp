#include "apconfigstore.h"
#include "fulldisk.h"
#include "macrolibrary.h"
#include "profilestore.h"
#include "storefixture.h"
#include "storeprompts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

// Reset, import, export and the configuration on a disk that is full: every replace either
// completes or leaves the old file byte for byte, and a failure is reported as one (the
// result and the file warning), never as success with an empty file.

namespace
{

// A slot as the program writes it, 673 bytes.
QByteArray slotOf673Bytes()
{
    QByteArray text = "[sensor]\nstage_Q7=4\ndpi_Q7=500, 1000, 1500, 2000, 0, 0, 0, 0\n";
    text += "[keydefine_Q7]\n";
    for (int n = 0; text.size() < 673 - 20; ++n)
        text += QByteArray::number(n) + "=1, 0, 240, 0\n";
    text += "[pad]\n";
    text += "x=" + QByteArray(673 - text.size() - 3, 'p') + "\n";
    return text;
}

const QByteArray kDefaults = "[sensor]\nstage_Q7=3\ncursorSpeed_Q7=6\n[color_Q7]\ntype2=0, 1, "
                             "2, 3, 4, 5, 6, 7\n";
const QByteArray kConfig = "[common]\ntotal=2\n0=1\n1=2\nname=Q7\n";
const QByteArray kFactory = "[common]\ntotal=3\n0=1\n1=1\n2=0\nname=Q7\n";

const QString kTmpfs = QStringLiteral("tmpfs");

} // namespace

class TstFullDisk : public QObject
{
    Q_OBJECT

    ScriptedDialogs m_dialogs;
    QScopedPointer<QTemporaryDir> m_plain;
    QScopedPointer<FullDisk> m_disk;
    QScopedPointer<FailingWrites> m_failing;
    QString m_skipReason;

    static void addMediumRows()
    {
        QTest::addColumn<QString>("medium");
        QTest::newRow("full tmpfs") << kTmpfs;
        QTest::newRow("write seam") << QStringLiteral("seam");
    }

    // The folder the files of the row live in: on a fresh tmpfs, or in a plain temporary
    // folder for the seam. Empty when the tmpfs cannot be mounted (m_skipReason says why).
    QString medium()
    {
        QFETCH(QString, medium);
        if (medium != kTmpfs)
            return m_plain->path() + QStringLiteral("/medium");
        m_disk.reset(new FullDisk);
        if (!m_disk->isMounted()) {
            m_skipReason = m_disk->why();
            return QString();
        }
        return m_disk->path();
    }

    // From now on writes fail: the tmpfs is filled, or the seam fails them.
    bool runOutOfSpace()
    {
        if (m_disk)
            return m_disk->fill();
        m_failing.reset(new FailingWrites);
        return true;
    }

    // Files in `folder` other than the filler: a failed replace leaves no temporary copy.
    static QStringList filesIn(const QString& folder)
    {
        QStringList files =
            QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        files.removeAll(QStringLiteral("filler"));
        return files;
    }

    void expectFileWarning(const QString& path)
    {
        QCOMPARE(m_dialogs.warnings, 1);
        // The warning names the file that could not be written or read.
        QVERIFY2(m_dialogs.lastText.endsWith(QLatin1Char('\n') + path),
                 qPrintable(m_dialogs.lastText));
    }

    static MessageTexts messages()
    {
        return [](int i) { return QStringLiteral("msg%1 ").arg(i); };
    }

    // The settings folder with pD.bin and ten slots, slot 0 holding 673 bytes.
    static bool writeProfiles(const QString& folder)
    {
        if (!QDir().mkpath(folder) || !writeText(folder + "/pD.bin", kDefaults))
            return false;
        for (int i = 0; i < ProfileStore::kSlots; ++i) {
            const QByteArray text =
                i == 0 ? slotOf673Bytes() : "[sensor]\nstage_Q7=" + QByteArray::number(i) + "\n";
            if (!writeText(folder + "/p" + QString::number(i + 1) + ".bin", text))
                return false;
        }
        return true;
    }

private slots:
    void init()
    {
        m_dialogs = ScriptedDialogs();
        Dialogs::install(&m_dialogs);
        m_plain.reset(new QTemporaryDir);
        QVERIFY(m_plain->isValid());
        QVERIFY(QDir().mkpath(m_plain->path() + "/medium"));
        m_skipReason.clear();
    }
    void cleanup()
    {
        m_failing.reset();
        m_disk.reset();
        m_plain.reset();
        Dialogs::install(nullptr);
    }

    void profileReplace_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("op");
        for (const char* op : {"reset", "import", "export"}) {
            QTest::addRow("%s, full tmpfs", op) << kTmpfs << QString::fromLatin1(op);
            QTest::addRow("%s, write seam", op)
                << QStringLiteral("seam") << QString::fromLatin1(op);
        }
    }
    // Reset and import replace slot 0 on the full disk; export replaces an earlier export
    // there.
    void profileReplace()
    {
        QFETCH(QString, op);
        const QString folder = medium();
        if (folder.isEmpty())
            QSKIP(qPrintable(m_skipReason));
        const bool exporting = op == QLatin1String("export");
        const QString profiles = exporting ? m_plain->path() + "/setting" : folder;
        QVERIFY(writeProfiles(profiles));
        const QString source = m_plain->path() + "/mine.pf";
        QVERIFY(writeText(source, kDefaults));
        const QString target = exporting ? folder + "/exported.pf" : profiles + "/p1.bin";
        const QByteArray earlier =
            exporting ? QByteArray("[sensor]\nstage_Q7=8\n") : slotOf673Bytes();
        QVERIFY(writeText(target, earlier));
        ProfileStore store(profiles);
        store.setMessages(messages());
        QVERIFY(runOutOfSpace());
        const QStringList before = filesIn(folder);
        m_dialogs.nextOpen = source;
        m_dialogs.nextSave = target;

        const bool done = op == QLatin1String("reset") ? StorePrompts::resetProfile(store, 0)
                          : op == QLatin1String("import")
                              ? StorePrompts::importProfile(store, 0, nullptr)
                              : StorePrompts::exportProfile(store, 0, nullptr);
        QVERIFY(!done);
        QCOMPARE(readAll(target), earlier);
        QCOMPARE(readAll(profiles + "/p1.bin"), slotOf673Bytes());
        QCOMPARE(store.value("sensor/stage_Q7").toInt(), 4);
        expectFileWarning(target);
        QCOMPARE(filesIn(folder), before);
    }

    void resetConfiguration_data() { addMediumRows(); }
    void resetConfiguration()
    {
        const QString folder = medium();
        if (folder.isEmpty())
            QSKIP(qPrintable(m_skipReason));
        QVERIFY(writeText(folder + "/apConfig.bin", kConfig));
        QVERIFY(writeText(folder + "/apConfigD.bin", kFactory));
        ApConfigStore store(folder, folder + "/img");
        store.setMessages(messages());
        QVERIFY(runOutOfSpace());
        const QStringList before = filesIn(folder);

        QVERIFY(!StorePrompts::resetApConfig(store));
        QCOMPARE(readAll(folder + "/apConfig.bin"), kConfig);
        QCOMPARE(store.load(), (QVariantList{"1", "2"}));
        expectFileWarning(folder + "/apConfig.bin");
        QCOMPARE(filesIn(folder), before);
    }

    void macroImportAndExport_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<bool>("import");
        for (bool import : {true, false}) {
            const char* op = import ? "import" : "export";
            QTest::addRow("%s, full tmpfs", op) << kTmpfs << import;
            QTest::addRow("%s, write seam", op) << QStringLiteral("seam") << import;
        }
    }
    // The macro on the full disk for an import, the exported file there for an export.
    void macroImportAndExport()
    {
        QFETCH(bool, import);
        const QString folder = medium();
        if (folder.isEmpty())
            QSKIP(qPrintable(m_skipReason));
        const QString macros = import ? folder : m_plain->path() + "/macro";
        QVERIFY(QDir().mkpath(macros));
        const QByteArray macro =
            "[config]\nindex=-1\ntotal=1\nrepeat=1\ndid=-1\n[macro]\n0=A    [Down]\n";
        QVERIFY(writeText(macros + "/Macro. 001.bin", macro));
        const QString picked = import ? m_plain->path() + "/pick.mc" : folder + "/out.mc";
        const QByteArray earlier = "[config]\ntotal=0\n";
        QVERIFY(writeText(picked, earlier));
        MacroLibrary library(macros);
        QVERIFY(runOutOfSpace());
        const QStringList before = filesIn(folder);
        m_dialogs.nextOpen = m_dialogs.nextSave = picked;

        if (import)
            QVERIFY(!StorePrompts::importMacro(library, QStringLiteral("Macro. 001"), nullptr));
        else
            QVERIFY(!StorePrompts::exportMacro(library, QStringLiteral("Macro. 001"), nullptr));
        QCOMPARE(m_dialogs.warnings, 1);
        QCOMPARE(readAll(macros + "/Macro. 001.bin"), macro);
        QCOMPARE(readAll(picked), earlier);
        QCOMPARE(filesIn(folder), before);
    }

    // QSettings writes its own files; only a really full disk shows what it does there.
    void savesThroughSettings_data()
    {
        QTest::addColumn<QString>("medium");
        QTest::addColumn<QString>("store");
        QTest::newRow("configuration list") << kTmpfs << "configuration";
        QTest::newRow("profile value") << kTmpfs << "profile";
    }
    void savesThroughSettings()
    {
        QFETCH(QString, store);
        const QString folder = medium();
        if (folder.isEmpty())
            QSKIP(qPrintable(m_skipReason));
        QVERIFY(writeProfiles(folder));
        QVERIFY(writeText(folder + "/apConfig.bin", kConfig));
        ApConfigStore config(folder, folder + "/img");
        ProfileStore profiles(folder);
        QVERIFY(runOutOfSpace());

        if (store == QLatin1String("configuration")) {
            QVERIFY(!config.save({1, 2, 3, QString(3000, QLatin1Char('c'))}));
            QCOMPARE(readAll(folder + "/apConfig.bin"), kConfig);
        } else {
            QVERIFY(!profiles.setValue("sensor/dpi_Q7", QString(3000, QLatin1Char('d'))));
            QCOMPARE(readAll(folder + "/p1.bin"), slotOf673Bytes());
        }
    }
};

QTEST_MAIN(TstFullDisk)
#include "tst_fulldisk.moc"
