// What a write killed half-way leaves: its temporary copy beside the target. The next process
// that writes into that folder removes such copies, and never anything else that lies there.
#include "atomicfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <unistd.h>

namespace
{

const QByteArray kOld = "[sensor]\nstage_Q7=1\n";
const QByteArray kNew = "[sensor]\nstage_Q7=2\n";

// A process number no process can have: above the system's largest.
qint64 deadPid()
{
    QFile max(QStringLiteral("/proc/sys/kernel/pid_max"));
    qint64 limit = 4194304;
    if (max.open(QIODevice::ReadOnly))
        limit = max.readAll().trimmed().toLongLong();
    return limit + 1;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(time, QFileDevice::FileModificationTime);
}

// The hidden entries of `folder` whose names start with ".<target>.": what a write of
// `target` leaves beside it, however its copies are named.
QStringList copiesOf(const QString& folder, const QString& target)
{
    return QDir(folder)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.") + QRegularExpression::escape(target) +
                                   QStringLiteral("\\.")));
}

// Run as a child: replaces `target` with kNew; with `hang`, the disk stops answering once the
// copy's bytes are flushed (the copy has its name then: before, the system may keep it
// unnamed) and the process waits until it is killed, at most a minute.
int childWrite(const char* target, bool hang)
{
    if (hang) {
        AtomicFile::setStepWatcher([](AtomicFile::Step step, const QString&) {
            if (step == AtomicFile::Step::FileSynced)
                QThread::sleep(60);
        });
    }
    return AtomicFile::write(QString::fromLocal8Bit(target), kNew) ? 0 : 1;
}

} // namespace

class TestStaleWrites : public QObject
{
    Q_OBJECT

private slots:
    void copyOfAKilledWriteRemovedByTheNextProcess();
    void onlyStaleCopiesRemoved_data();
    void onlyStaleCopiesRemoved();
    void longNamesGetACopyThatFits_data();
    void longNamesGetACopyThatFits();
};

// The real thing: a process killed while its write hangs leaves its copy; the next process
// that writes into the folder removes it; the target holds its old content throughout.
void TestStaleWrites::copyOfAKilledWriteRemovedByTheNextProcess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("p1.bin"));
    QVERIFY(writeFile(target, kOld));

    QProcess hanging;
    hanging.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--hang-in-write"), target});
    QVERIFY(hanging.waitForStarted(5000));
    QTRY_COMPARE_WITH_TIMEOUT(copiesOf(dir.path(), QStringLiteral("p1.bin")).size(), 1, 10000);
    hanging.kill();
    QVERIFY(hanging.waitForFinished(5000));
    const QStringList left = copiesOf(dir.path(), QStringLiteral("p1.bin"));
    QCOMPARE(left.size(), 1);
    QCOMPARE(readAll(target), kOld);

    // The next process writes another file of the folder.
    QProcess next;
    next.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--write"), dir.filePath(QStringLiteral("p2.bin"))});
    QVERIFY(next.waitForFinished(10000));
    QCOMPARE(next.exitCode(), 0);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("p2.bin"))), kNew);
    QVERIFY2(copiesOf(dir.path(), QStringLiteral("p1.bin")).isEmpty(),
             qPrintable(left.join(QLatin1Char(' '))));
    QCOMPARE(readAll(target), kOld);
}

void TestStaleWrites::onlyStaleCopiesRemoved_data()
{
    QTest::addColumn<QString>("name");  // %1: the process number
    QTest::addColumn<QString>("kind");  // file, folder, link
    QTest::addColumn<QString>("owner"); // the process: gone, this (one), running
    QTest::addColumn<bool>("old");      // made an hour before this process
    QTest::addColumn<bool>("removed");

    const QString copy = QStringLiteral(".p1.bin.q7tmp.%1.AbCd9z");
    QTest::newRow("copy of a process that is gone") << copy << "file"
                                                    << "gone" << true << true;
    QTest::newRow("copy of an earlier process with this number") << copy << "file"
                                                                 << "this" << true << true;
    QTest::newRow("copy of a macro with dots and spaces in its name")
        << ".Macro. 001.bin.q7tmp.%1.xYz123"
        << "file"
        << "gone" << true << true;
    QTest::newRow("kept: a write of this process under way") << copy << "file"
                                                             << "this" << false << false;
    QTest::newRow("kept: a write of a process still running") << copy << "file"
                                                              << "running" << true << false;
    QTest::newRow("kept: newer than this process") << copy << "file"
                                                   << "gone" << false << false;
    QTest::newRow("kept: a folder of that name") << copy << "folder"
                                                 << "gone" << true << false;
    QTest::newRow("kept: a link of that name") << copy << "link"
                                               << "gone" << true << false;
    QTest::newRow("kept: not hidden") << "p1.bin.q7tmp.%1.AbCd9z"
                                      << "file"
                                      << "gone" << true << false;
    QTest::newRow("kept: five letters") << ".p1.bin.q7tmp.%1.AbCd9"
                                        << "file"
                                        << "gone" << true << false;
    QTest::newRow("kept: seven letters") << ".p1.bin.q7tmp.%1.AbCd9zz"
                                         << "file"
                                         << "gone" << true << false;
    QTest::newRow("kept: no process number") << ".p1.bin.q7tmp.AbCd9z"
                                             << "file"
                                             << "gone" << true << false;
    QTest::newRow("kept: no target name") << "..q7tmp.%1.AbCd9z"
                                          << "file"
                                          << "gone" << true << false;
    QTest::newRow("kept: a user's hidden file") << ".bashrc"
                                                << "file"
                                                << "gone" << true << false;
    QTest::newRow("kept: a user's hidden file that looks alike") << ".notes.txt.AbCd9z"
                                                                 << "file"
                                                                 << "gone" << true << false;
}

// A crafted folder: the first write of this process into it removes the entry only when it
// is a stale copy of this program's writes.
void TestStaleWrites::onlyStaleCopiesRemoved()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, owner);
    QFETCH(bool, old);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qint64 pid = owner == QLatin1String("this")      ? QCoreApplication::applicationPid()
                       : owner == QLatin1String("running") ? qint64(::getppid())
                                                           : deadPid();
    const QString path = dir.filePath(name.contains(QLatin1String("%1")) ? name.arg(pid) : name);
    const QDateTime time = QDateTime::currentDateTime().addSecs(old ? -3600 : 0);
    const QString outside = dir.filePath(QStringLiteral("outside/kept.bin"));
    QVERIFY(QDir().mkpath(QFileInfo(outside).absolutePath()));
    QVERIFY(writeFile(outside, kOld));
    QVERIFY(setModified(outside, time));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(outside, path));
    else
        QVERIFY(writeFile(path, kOld) && setModified(path, time));

    QVERIFY(AtomicFile::write(dir.filePath(QStringLiteral("p1.bin")), kNew));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("p1.bin"))), kNew);
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    QCOMPARE(readAll(outside), kOld);
    // What is left: the target, the entry when kept, and the folder outside.
    QStringList expected{QStringLiteral("outside"), QStringLiteral("p1.bin")};
    if (!removed)
        expected << QFileInfo(path).fileName();
    expected.sort();
    QStringList entries =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    QCOMPARE(entries, expected);
}

void TestStaleWrites::longNamesGetACopyThatFits_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("255 bytes") << QString(251, QLatin1Char('p')) + QStringLiteral(".bin");
    // Cut inside the name, not inside a character.
    QTest::newRow("255 bytes of three-byte characters") << QString(85, QChar(0x20AC));
    QTest::newRow("four-byte characters") << QString::fromUtf8(
        QByteArray(60, 'x') + QByteArray("\xF0\x9F\x98\x80").repeated(48) + ".mc");
}

// A name that fills the file system's limit (an export the user named so) is written all
// the same: its temporary copy's name is shortened to fit, and no copy is left.
void TestStaleWrites::longNamesGetACopyThatFits()
{
    QFETCH(QString, name);
    QVERIFY(QFile::encodeName(name).size() <= 255);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(name);
    QVERIFY(writeFile(target, kOld));
    QString error;
    QVERIFY2(AtomicFile::write(target, kNew, &error), qPrintable(error));
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

int main(int argc, char** argv)
{
    if (argc == 3 && (!std::strcmp(argv[1], "--hang-in-write") || !std::strcmp(argv[1], "--write")))
        return childWrite(argv[2], !std::strcmp(argv[1], "--hang-in-write"));
    QCoreApplication app(argc, argv);
    TestStaleWrites test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stalewrites.moc"
