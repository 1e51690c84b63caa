// Undo of the destructive actions: the kept files come back as they were, a file changed
// after the action blocks the undo, and the slot's settings are reread.
#include "macrolibrary.h"
#include "profilestore.h"
#include "storefixture.h"
#include "undokeeper.h"

class TstUndoKeeper : public QObject, public StoreFixture
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { tearDownDialogs(); }

    void undoPutsBack_data();
    void undoPutsBack();
    void changeAfterActionBlocksUndo_data();
    void changeAfterActionBlocksUndo();
    void refusedRequests_data();
    void refusedRequests();
    void undoIsOneShot();

private:
    QString setting(const QString& file) const { return m_dir->path() + "/setting/" + file; }
    QString macro(const QString& file) const { return m_dir->path() + "/macro/" + file; }
};

namespace
{
const QByteArray kDefault = "[sensor]\nreportRate_Q7=2\n";
const QByteArray kUser = "[sensor]\nreportRate_Q7=8\n[extra]\nmark=mine\n";
const QByteArray kMacro = "[General]\nMacro=65,     [Down]\n";
const QByteArray kOtherMacro = "[General]\nMacro=66,     [Down]\n";
} // namespace

void TstUndoKeeper::init()
{
    QVERIFY(setUpFolder({"setting", "macro"}));
    QVERIFY(writeText(setting("pD.bin"), kDefault));
    QVERIFY(writeText(setting("p3.bin"), kUser));
    QVERIFY(writeText(macro("A.bin"), kMacro));
    QVERIFY(writeText(macro("B.bin"), kOtherMacro));
}

// action: what the destructive action does to the files; the undo must give back every byte.
void TstUndoKeeper::undoPutsBack_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("macros");
    QTest::addColumn<QString>("action");
    QTest::newRow("profile reset") << 2 << false << "reset p3";
    QTest::newRow("reset of a slot without a file") << 4 << false << "reset p5";
    QTest::newRow("macro delete") << -1 << true << "delete A";
    QTest::newRow("all reset: slot and macro bindings") << 2 << true << "reset p3, rewrite B";
}

void TstUndoKeeper::undoPutsBack()
{
    QFETCH(int, profile);
    QFETCH(bool, macros);
    QFETCH(QString, action);
    ProfileStore profiles(m_dir->path() + "/setting");
    MacroLibrary library(m_dir->path() + "/macro");
    const QStringList files = {setting("p3.bin"), setting("p5.bin"), macro("A.bin"),
                               macro("B.bin")};
    QMap<QString, QByteArray> before;
    for (const QString& f : files)
        before[f] = QFile::exists(f) ? readAll(f) : QByteArray("<none>");

    UndoKeeper keeper(&profiles, &library);
    QVERIFY(keeper.keep(profile, macros));
    if (action.contains("reset p3"))
        QVERIFY(profiles.resetProfile(2));
    if (action.contains("reset p5"))
        QVERIFY(profiles.resetProfile(4));
    if (action.contains("delete A"))
        QVERIFY(library.deleteMacroIni("A").toBool());
    if (action.contains("rewrite B"))
        QVERIFY(library.setMacroIniConfig("B", {-1, 1}));
    keeper.seal();
    QVERIFY(keeper.canUndo());

    QString error;
    QVERIFY2(keeper.undo(&error), qPrintable(error));
    for (const QString& f : files)
        QCOMPARE(QFile::exists(f) ? readAll(f) : QByteArray("<none>"), before[f]);
    // The slot's settings are read again from the file put back.
    profiles.setCurrentProfile(profile < 0 ? 0 : profile);
    if (profile == 2)
        QCOMPARE(profiles.value("sensor/reportRate_Q7").toString(), QString("8"));
    if (profile == 4)
        QVERIFY(!profiles.value("sensor/reportRate_Q7").isValid());
}

// Work done after the action (an apply to the slot, a macro saved) is newer than what the
// undo would put back: nothing is put back, not even the files that did not change.
void TstUndoKeeper::changeAfterActionBlocksUndo_data()
{
    QTest::addColumn<QString>("changed");
    QTest::newRow("slot written after the reset") << "p3";
    QTest::newRow("macro written after the reset") << "B";
    QTest::newRow("macro recreated after its delete") << "A";
}

void TstUndoKeeper::changeAfterActionBlocksUndo()
{
    QFETCH(QString, changed);
    ProfileStore profiles(m_dir->path() + "/setting");
    MacroLibrary library(m_dir->path() + "/macro");
    UndoKeeper keeper(&profiles, &library);
    QVERIFY(keeper.keep(2, true));
    QVERIFY(profiles.resetProfile(2));
    QVERIFY(library.deleteMacroIni("A").toBool());
    keeper.seal();

    if (changed == "p3") {
        profiles.setCurrentProfile(2);
        QVERIFY(profiles.setValue("sensor/reportRate_Q7", 1));
    } else {
        QVERIFY(writeText(macro(changed + ".bin"), "[General]\nMacro=67,     [Down]\n"));
    }
    const QByteArray slotNow = readAll(setting("p3.bin"));
    const bool aNow = QFile::exists(macro("A.bin"));

    QString error;
    QVERIFY(!keeper.undo(&error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(setting("p3.bin")), slotNow);
    QCOMPARE(QFile::exists(macro("A.bin")), aNow);
    QVERIFY(!keeper.canUndo());
}

void TstUndoKeeper::refusedRequests_data()
{
    QTest::addColumn<int>("profile");
    QTest::addColumn<bool>("macros");
    QTest::newRow("slot beyond the ten") << 10 << false;
    QTest::newRow("negative slot other than none") << -2 << true;
    QTest::newRow("nothing to keep") << -1 << false;
}

void TstUndoKeeper::refusedRequests()
{
    QFETCH(int, profile);
    QFETCH(bool, macros);
    ProfileStore profiles(m_dir->path() + "/setting");
    MacroLibrary library(m_dir->path() + "/macro");
    UndoKeeper keeper(&profiles, &library);
    QVERIFY(!keeper.keep(profile, macros));
    keeper.seal();
    QVERIFY(!keeper.canUndo());
    QVERIFY(!keeper.undo());
}

// Unsealed (the action never happened) nothing is undone; after one undo, a second does
// nothing, so a double click cannot put back an older state over a newer one.
void TstUndoKeeper::undoIsOneShot()
{
    ProfileStore profiles(m_dir->path() + "/setting");
    MacroLibrary library(m_dir->path() + "/macro");
    UndoKeeper keeper(&profiles, &library);
    QVERIFY(keeper.keep(2, false));
    QVERIFY(!keeper.undo());

    QVERIFY(keeper.keep(2, false));
    QVERIFY(profiles.resetProfile(2));
    keeper.seal();
    QVERIFY(keeper.undo());
    QCOMPARE(readAll(setting("p3.bin")), kUser);
    QVERIFY(profiles.resetProfile(2));
    QVERIFY(!keeper.undo());
    QCOMPARE(readAll(setting("p3.bin")), kDefault);
}

QTEST_MAIN(TstUndoKeeper)
#include "tst_undokeeper.moc"
