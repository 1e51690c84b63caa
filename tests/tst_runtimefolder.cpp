/*
 * Checks RuntimeFolder, which finds the shipped data beside an installed program and prepares a
 * writable folder for the user. Before each test, init builds a fresh temporary tree: a "usr"
 * prefix with a bin folder and shipped modules, and XDG_DATA_HOME pointed inside the same tree, so
 * the user folder never lands in the real home. Each test then calls prepare, workingFolder,
 * shippedModules or userRoot and compares file contents through the user() and shipped() paths.
 * The listing() snapshot is how a test shows that nothing under the prefix changed. Afterwards,
 * cleanup restores owner permissions so the temporary tree can be deleted.
 */
#include "runtimefolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

// The runtime folder of an installed program: seeded for the user from the read-only shipped
// data, the user's files kept, newer shipped data reaching the user, the prefix untouched.
class TestRuntimeFolder : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_tmp;
    // m_user is the user's root folder; the shipped data is copied or linked into its "modules"
    // subfolder, which is what user() points into.
    QString m_prefix, m_shipped, m_dataHome, m_user;

    // Creates missing parent folders first and truncates any existing file, so a test can rewrite
    // a file to simulate an edit or a newer package.
    static void put(const QString& path, const QByteArray& data)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
    }
    static QByteArray get(const QString& path)
    {
        QFile f(path);
        // A missing file reads as "<missing>", so comparing it against real content fails visibly
        // instead of matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every path under folder with its permissions and content, to see that nothing changed.
    static QStringList listing(const QString& folder)
    {
        // Each row records a path, its permissions as a number, its modification time in
        // milliseconds and a SHA-1 of its content, so a changed byte, mode or timestamp alters the
        // row.
        QStringList rows;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(info.filePath())
                        .arg(int(info.permissions()))
                        .arg(info.lastModified().toMSecsSinceEpoch())
                        .arg(QString::fromLatin1(
                            QCryptographicHash::hash(get(info.filePath()), QCryptographicHash::Sha1)
                                .toHex()));
        }
        // Sorting makes the list independent of the order QDirIterator happens to visit entries
        // in.
        rows.sort();
        return rows;
    }
    // Gives every folder and file under root (root included) these permissions.
    static void setPermissionsUnder(const QString& root, QFile::Permissions folders,
                                    QFile::Permissions files)
    {
        QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        // The root is added by hand because the iterator lists only the entries beneath it.
        QStringList paths{root};
        while (it.hasNext())
            paths << it.next();
        for (const QString& p : paths)
            QFile::setPermissions(p, QFileInfo(p).isDir() ? folders : files);
    }
    bool prepare()
    {
        QString error;
        const bool ok = RuntimeFolder::prepare(m_shipped, m_user, &error);
        if (!ok)
            qWarning() << error;
        return ok;
    }
    QString user(const QString& rel) const { return m_user + "/modules/" + rel; }
    QString shipped(const QString& rel) const { return m_shipped + "/" + rel; }

private slots:
    void init()
    {
        // Every test starts from a fresh tree, so what one test seeds or edits never reaches the
        // next.
        m_tmp.reset(new QTemporaryDir);
        QVERIFY(m_tmp->isValid());
        m_prefix = m_tmp->filePath("usr");
        m_shipped = m_prefix + "/share/q7config/modules";
        m_dataHome = m_tmp->filePath("home/.local/share");
        m_user = m_dataHome + "/q7config";
        // The bin folder exists so that workingFolder and shippedModules can start from m_prefix +
        // "/bin", as an installed executable would.
        QVERIFY(QDir().mkpath(m_prefix + "/bin"));
        put(shipped("setting/apConfig.bin"), "[common]\ntotal=0\n");
        put(shipped("setting/apConfigD.bin"), "[common]\ntotal=0\n");
        put(shipped("setting/p1.bin"), "[sensor]\ncursorSpeed_Q7=5\n");
        put(shipped("setting/pD.bin"), "[sensor]\ncursorSpeed_Q7=5\n");
        put(shipped("i18n/lang_031000.ini"), "en");
        put(shipped("media/01.wav"), "RIFF");
        put(shipped("img/skin1/background.png"), "PNG1");
        put(shipped("img/skin2/background.png"), "PNG2");
        // The shipped macro folder is empty, and firstStartSeedsEveryPart still expects a macro
        // folder in the user's tree.
        QVERIFY(QDir().mkpath(shipped("macro")));
        // Points the user root into the temporary tree; userRoot appends "/q7config".
        qputenv("XDG_DATA_HOME", m_dataHome.toUtf8());
    }
    void cleanup()
    {
        // A read-only test tree must become removable again.
        const auto all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // Gives everything owner read, write and execute again, since a test such as
        // aReadOnlyPrefixIsEnough leaves parts read-only and the temporary directory has to be
        // removable.
        setPermissionsUnder(m_tmp->path(), all, all);
        m_tmp.reset();
    }

    void theBuildTreeRunsInPlace()
    {
        const QString exeDir = m_tmp->filePath("build");
        QVERIFY(QDir().mkpath(exeDir + "/modules/setting"));
        // A modules/setting folder beside the executable means the build tree runs in place: no
        // shipped modules are found, the working folder is the executable's own folder, and no
        // user folder is created.
        QVERIFY(RuntimeFolder::shippedModules(exeDir).isEmpty());
        QCOMPARE(RuntimeFolder::workingFolder(exeDir), exeDir);
        QVERIFY(!QFileInfo::exists(m_user));
    }

    void anInstalledProgramWorksInTheUsersFolder()
    {
        // From prefix/bin the shipped data is found at ../share/q7config/modules, returned as a
        // cleaned path.
        QCOMPARE(RuntimeFolder::shippedModules(m_prefix + "/bin"), QDir::cleanPath(m_shipped));
        QString error;
        QCOMPARE(RuntimeFolder::workingFolder(m_prefix + "/bin", &error), m_user);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(get(user("setting/p1.bin")), get(shipped("setting/p1.bin")));
    }

    void userRoot_data()
    {
        QTest::addColumn<QByteArray>("xdgDataHome");
        QTest::addColumn<QString>("root");
        // An absolute XDG_DATA_HOME is used as given; an unset or relative one falls back to
        // ~/.local/share.
        QTest::newRow("set") << QByteArray("/data/me") << "/data/me/q7config";
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/share/q7config";
        QTest::newRow("relative, so ignored")
            << QByteArray("data") << QDir::homePath() + "/.local/share/q7config";
    }
    void userRoot()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QString, root);
        if (xdgDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdgDataHome);
        QCOMPARE(RuntimeFolder::userRoot(), root);
    }

    void firstStartSeedsEveryPart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("configuration") << "setting/apConfig.bin";
        QTest::newRow("factory configuration") << "setting/apConfigD.bin";
        QTest::newRow("profile slot") << "setting/p1.bin";
        QTest::newRow("default profile") << "setting/pD.bin";
        QTest::newRow("language") << "i18n/lang_031000.ini";
        QTest::newRow("sound") << "media/01.wav";
        QTest::newRow("skin 1") << "img/skin1/background.png";
        QTest::newRow("skin 2") << "img/skin2/background.png";
    }
    void firstStartSeedsEveryPart()
    {
        QFETCH(QString, file);
        QVERIFY(prepare());
        QCOMPARE(get(user(file)), get(shipped(file)));
        // The macro folder must exist as a folder even though the shipped one is empty.
        QVERIFY(QFileInfo(user("macro")).isDir());
    }

    void theUsersFilesAreHisOwnAndWritable()
    {
        QVERIFY(prepare());
        for (const char* f : {"setting/apConfig.bin", "setting/p1.bin"}) {
            const QFileInfo info(user(f));
            // The files a user edits must be real, owner-writable copies, not links into the
            // prefix.
            QVERIFY2(!info.isSymLink(), qPrintable(f));
            QVERIFY2(info.permissions() & QFile::WriteOwner, qPrintable(f));
        }
        QVERIFY(!QFileInfo(user("macro")).isSymLink());
    }

    void aSecondStartKeepsTheUsersEdits()
    {
        QVERIFY(prepare());
        put(user("setting/apConfig.bin"), "mine");
        put(user("setting/p1.bin"), "my profile");
        put(user("macro/fire.bin"), "my macro");
        QVERIFY(prepare());
        // A second prepare must not reseed files that already exist, including a macro the user
        // added.
        QCOMPARE(get(user("setting/apConfig.bin")), QByteArray("mine"));
        QCOMPARE(get(user("setting/p1.bin")), QByteArray("my profile"));
        QCOMPARE(get(user("macro/fire.bin")), QByteArray("my macro"));
    }

    void anUpgradeBringsNewDataAndKeepsTheUsers()
    {
        QVERIFY(prepare());
        put(user("setting/p1.bin"), "my profile");
        // The newer package: a new language, a changed sound, a new default profile, a new
        // profile slot, a new configuration.
        put(shipped("i18n/lang_037000.ini"), "de");
        put(shipped("media/01.wav"), "RIFF2");
        put(shipped("setting/pD.bin"), "new default");
        put(shipped("setting/p2.bin"), "new slot");
        put(shipped("setting/p1.bin"), "new shipped profile");
        put(shipped("setting/apConfig.bin"), "new configuration");
        QVERIFY(prepare());
        QCOMPARE(get(user("i18n/lang_037000.ini")), QByteArray("de"));
        QCOMPARE(get(user("media/01.wav")), QByteArray("RIFF2"));
        QCOMPARE(get(user("setting/pD.bin")), QByteArray("new default"));
        QCOMPARE(get(user("setting/p2.bin")), QByteArray("new slot"));
        // The user's existing p1.bin survives a newer shipped p1.bin, and apConfig.bin keeps its
        // first-seeded content although the user never edited it. Meanwhile new or changed
        // language, sound and default-profile files, and the new slot p2.bin, do reach the user.
        QCOMPARE(get(user("setting/p1.bin")), QByteArray("my profile"));
        QCOMPARE(get(user("setting/apConfig.bin")), QByteArray("[common]\ntotal=0\n"));
    }

    void anOldCopyOfShippedDataIsBroughtUpToDate()
    {
        // A real folder where the link would be (a file system without links, or a copy the
        // user made): kept in step file by file, the user's extra files left alone.
        put(user("i18n/lang_031000.ini"), "old");
        put(user("i18n/lang_999999.ini"), "the user's own");
        QVERIFY(prepare());
        QCOMPARE(get(user("i18n/lang_031000.ini")), QByteArray("en"));
        QCOMPARE(get(user("i18n/lang_999999.ini")), QByteArray("the user's own"));
    }

    void aLinkToAnOldInstallationIsRepointed()
    {
        const QString old = m_tmp->filePath("old/i18n");
        put(old + "/lang_031000.ini", "old");
        QVERIFY(QDir().mkpath(m_user + "/modules"));
        // The user's i18n is made a link to a folder outside the current prefix; prepare must then
        // point it at the current shipped data and leave the old target's file untouched.
        QVERIFY(QFile::link(old, user("i18n")));
        QVERIFY(prepare());
        QCOMPARE(get(user("i18n/lang_031000.ini")), QByteArray("en"));
        QCOMPARE(get(old + "/lang_031000.ini"), QByteArray("old"));
    }

    void nothingIsWrittenUnderThePrefix()
    {
        const QStringList before = listing(m_prefix);
        QVERIFY(prepare());
        put(user("setting/p1.bin"), "edited");
        put(user("macro/fire.bin"), "edited");
        put(shipped("i18n/lang_037000.ini"), "de");
        // The test itself adds a file to the shipped data, so before and upgraded differ; the
        // second prepare must then leave the prefix exactly as upgraded.
        const QStringList upgraded = listing(m_prefix);
        QVERIFY(prepare());
        QCOMPARE(listing(m_prefix), upgraded);
        QVERIFY(before != upgraded);
    }

    void aReadOnlyPrefixIsEnough()
    {
        const auto read = QFile::ReadOwner | QFile::ReadOther;
        // Folders become read and execute only and files read only, for owner and others alike, so
        // preparing the user folder can only read from the prefix.
        setPermissionsUnder(m_prefix, read | QFile::ExeOwner | QFile::ExeOther, read);
        QCOMPARE(RuntimeFolder::workingFolder(m_prefix + "/bin"), m_user);
        // Copies made from read-only sources must still be writable by the owner.
        QVERIFY(QFileInfo(user("setting/p1.bin")).permissions() & QFile::WriteOwner);
        QVERIFY(QFileInfo(user("setting/pD.bin")).permissions() & QFile::WriteOwner);
    }

    void aUserFolderThatCannotBeMadeIsReported()
    {
        // A plain file sits where the user root's parent folder has to be, so the user folder
        // cannot be created; workingFolder must return an empty path and an error naming that
        // path.
        put(m_tmp->filePath("blocked"), "a file, not a folder");
        qputenv("XDG_DATA_HOME", m_tmp->filePath("blocked").toUtf8());
        QString error;
        QVERIFY(RuntimeFolder::workingFolder(m_prefix + "/bin", &error).isEmpty());
        QVERIFY2(error.contains("blocked/q7config"), qPrintable(error));
    }
};

// Runs the tests without a GUI application object, since none of them needs one.
QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
