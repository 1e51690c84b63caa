#include "noticebox.h"
#include "noticereceiver.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtEndian>
#include <QtTest>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// Text notices from other processes: the rules that decide what is shown, and the local
// socket that carries them.
class TestShellNotice : public QObject
{
    Q_OBJECT

    QWidget m_window;
    ScriptedDialogs m_dialogs;

    static QString testServerName()
    {
        return QStringLiteral("q7config-notice-test-%1").arg(QCoreApplication::applicationPid());
    }
    static QByteArray header(quint32 code, quint32 count)
    {
        QByteArray h(8, '\0');
        qToLittleEndian<quint32>(code, h.data());
        qToLittleEndian<quint32>(count, h.data() + 4);
        return h;
    }
    static sockaddr_un addressOf(const QString& path)
    {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        const QByteArray encoded = QFile::encodeName(path);
        Q_ASSERT(size_t(encoded.size()) < sizeof(addr.sun_path));
        std::memcpy(addr.sun_path, encoded.constData(), size_t(encoded.size()));
        return addr;
    }

    // The one local socket this process listens on, or -1 when there is not exactly one.
    // (The server binds a temporary name and renames it, so the path does not tell.)
    static int listeningDescriptor()
    {
        int found = -1;
        for (int fd = 0; fd < 1024; ++fd) {
            sockaddr_un addr{};
            socklen_t length = sizeof(addr);
            int listening = 0;
            socklen_t size = sizeof(listening);
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 &&
                addr.sun_family == AF_UNIX &&
                ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening) {
                if (found >= 0)
                    return -1;
                found = fd;
            }
        }
        return found;
    }

    // Connections this process accepted on a local server and still holds: named, not
    // listening (a client's own end has no name).
    static int acceptedConnections()
    {
        int count = 0;
        for (int fd = 0; fd < 4096; ++fd) {
            sockaddr_un addr{};
            socklen_t length = sizeof(addr);
            int listening = 0;
            socklen_t size = sizeof(listening);
            if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0 &&
                addr.sun_family == AF_UNIX && length > sizeof(sa_family_t) &&
                addr.sun_path[0] != '\0' &&
                ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && !listening)
                ++count;
        }
        return count;
    }
    // A client that connects and says nothing; -1 when it cannot connect.
    static int silentClient(const QString& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un addr = addressOf(path);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    static qint64 processCpuMs()
    {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    // The notice boxes on screen, as the real dialogs open them.
    static QList<NoticeBox*> openNoticeBoxes()
    {
        QList<NoticeBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<NoticeBox*>(w); box && box->isVisible())
                boxes << box;
        return boxes;
    }
    // Routes notices to the program's own boxes until cleanup().
    void useRealDialogs() { Dialogs::install(nullptr); }

private slots:
    void initTestCase()
    {
        m_window.setWindowTitle("Host Title");
        Dialogs::install(&m_dialogs);
    }
    void cleanupTestCase() { Dialogs::install(nullptr); }
    void init() { m_dialogs = ScriptedDialogs(); }
    void cleanup()
    {
        for (NoticeBox* box : openNoticeBoxes())
            box->close();
        Dialogs::install(&m_dialogs);
    }

    void rules_data()
    {
        QTest::addColumn<quint32>("code");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<quint32>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        const QByteArray hello("hello\0", 6);
        QTest::newRow("word, count 5") << 9487u << hello << 5u << true << "hello";
        QTest::newRow("terminator counted") << 9487u << hello << 6u << false << "";
        QTest::newRow("other code") << 9488u << hello << 5u << false << "";
        QTest::newRow("no NUL: stops at the count")
            << 9487u << QByteArray("helloworld") << 5u << true << "hello";
        QTest::newRow("bytes after a NUL")
            << 9487u << QByteArray("hi\0there", 8) << 8u << false << "";
        QTest::newRow("multi-byte UTF-8") << 9487u << QByteArray("gr\xc3\xbc\xc3\x9f") << 6u << true
                                          << QString::fromUtf8("gr\xc3\xbc\xc3\x9f");
        QTest::newRow("count inside a character")
            << 9487u << QByteArray("gr\xc3\xbc") << 3u << false << "";
        QTest::newRow("broken UTF-8") << 9487u
                                      << QByteArray("a\xff"
                                                    "b")
                                      << 3u << false << "";
    }
    void rules()
    {
        QFETCH(quint32, code);
        QFETCH(QByteArray, buffer);
        QFETCH(quint32, count);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        const std::optional<QString> got =
            NoticeReceiver::noticeText(code, buffer.constData(), count);
        QCOMPARE(bool(got), shown);
        if (shown)
            QCOMPARE(*got, text);
    }

    void handledNoticesShowAsWarningsWithTheWindowTitle()
    {
        NoticeReceiver r(&m_window, testServerName());
        QSignalSpy handled(&r, &NoticeReceiver::noticeHandled);
        r.handleNotice(9487, "hello", 5);
        r.handleNotice(9487, "hello", 6);
        r.handleNotice(9488, "hello", 5);
        QCOMPARE(handled.count(), 3); // every notice counts as handled
        QTRY_COMPARE(m_dialogs.warnings, 1);
        QTest::qWait(50);
        QCOMPARE(m_dialogs.warnings, 1);
        QCOMPARE(m_dialogs.notices, 1); // the notice box, not a plain warning
        QCOMPARE(m_dialogs.lastText, QString("hello"));
        QCOMPARE(m_dialogs.lastTitle, QString("Host Title"));
    }

    void theNoticeBoxHasOneOkButtonAndNoDefault()
    {
        const auto box = Dialogs::makeNoticeBox(nullptr, "Host Title", "hello");
        QCOMPARE(box->parentWidget(), nullptr);
        QCOMPARE(box->windowTitle(), QString("Host Title"));
        QCOMPARE(box->text(), QString("hello"));
        const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first(), box->okButton());
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        // A shown dialog picks a default for itself unless none qualifies.
        for (const QPushButton* b : buttons)
            QVERIFY2(!b->isDefault(), qPrintable(b->text()));
        // Enter meant for another window leaves the notice up; OK closes it.
        QTest::keyClick(box.get(), Qt::Key_Return);
        QTest::keyClick(box->okButton(), Qt::Key_Return);
        QTest::keyClick(box->textArea(), Qt::Key_Enter);
        QVERIFY(box->isVisible());
        box->okButton()->click();
        QVERIFY(!box->isVisible());
        QCOMPARE(box->result(), int(QDialog::Accepted));
    }

    // Markup in a notice is shown as the characters it is made of. Read as rich text, a
    // picture whose source is /dev/zero ate memory without end and a FIFO froze the window.
    void noticesArePlainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("picture from /dev/zero") << R"(<img src="/dev/zero">)";
        QTest::newRow("picture from a FIFO") << R"(<img src="FIFO">)";
        QTest::newRow("bold and an entity") << "<b>bold</b> &amp; <i>x</i>";
        QTest::newRow("markup after a first notice") << "first\n<img src=\"/dev/zero\">";
    }
    void noticesArePlainText()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fifo = dir.filePath("fifo");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        text.replace("FIFO", fifo);
        // Should the FIFO ever be opened for reading, a writer that comes and goes ends
        // the read, so a regression fails here instead of hanging.
        std::atomic<bool> done{false};
        std::thread unblock([&] {
            for (int i = 0; i < 100 && !done; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
        auto join = qScopeGuard([&] {
            done = true;
            unblock.join();
        });

        useRealDialogs();
        NoticeReceiver r(&m_window, testServerName());
        QElapsedTimer t;
        t.start();
        const QStringList notices = text.split('\n');
        for (const QString& notice : notices) {
            const QByteArray bytes = notice.toUtf8();
            r.handleNotice(NoticeReceiver::kNoticeCode, bytes.constData(), quint32(bytes.size()));
        }
        QTRY_COMPARE(openNoticeBoxes().size(), 1);
        NoticeBox* box = openNoticeBoxes().first();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        box->repaint();
        QCOMPARE(box->text(), notices.join("\n\n"));
        for (const QLabel* label : box->findChildren<QLabel*>())
            QVERIFY(label->text().isEmpty() || label->textFormat() == Qt::PlainText);
        QVERIFY2(t.elapsed() < 4000, qPrintable(QString::number(t.elapsed())));
    }

    // Warning, confirmation and apply-or-discard boxes carry file names and language strings
    // too.
    void warningAndConfirmBoxesArePlainText_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("warning") << "warning";
        QTest::newRow("confirm") << "confirm";
        QTest::newRow("apply, discard or cancel") << "apply";
    }
    void warningAndConfirmBoxesArePlainText()
    {
        QFETCH(QString, kind);
        const QString text = R"(<b>x</b><img src="/dev/zero">)";
        const auto box = kind == "confirm" ? Dialogs::makeConfirmBox(nullptr, "T", text)
                         : kind == "apply" ? Dialogs::makeApplyDiscardBox(nullptr, "T", text)
                                           : Dialogs::makeWarningBox(nullptr, "T", text);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QCOMPARE(box->text(), text);
    }

    // However long the notice, the box fits the screen and OK stays on it; the text
    // scrolls inside.
    void theNoticeBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("scrolls");
        QString lines;
        for (int i = 0; lines.size() < int(NoticeReceiver::kMaxBytes) - 80; ++i)
            lines += QStringLiteral("line %1 of a notice that goes on and on\n").arg(i, 5);
        QTest::newRow("one word") << "hello" << false;
        QTest::newRow("64 KiB of lines") << lines << true;
        QTest::newRow("64 KiB without a break")
            << QString(int(NoticeReceiver::kMaxBytes), QChar('x')) << true;
        QTest::newRow("one long line of words")
            << QString("word ").repeated(int(NoticeReceiver::kMaxBytes) / 5) << true;
    }
    void theNoticeBoxFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, scrolls);
        useRealDialogs();
        Dialogs::instance().notice(nullptr, "Host Title", text);
        QCOMPARE(openNoticeBoxes().size(), 1);
        NoticeBox* box = openNoticeBoxes().first();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        QCOMPARE(box->text(), text);

        const QRect available = box->screen()->availableGeometry();
        QVERIFY2(box->width() <= available.width() * NoticeBox::kScreenShare + 1 &&
                     box->height() <= available.height() * NoticeBox::kScreenShare + 1,
                 qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
        QVERIFY(available.contains(box->geometry()));
        QPushButton* ok = box->okButton();
        QVERIFY(ok->isVisible());
        QVERIFY(available.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        QVERIFY(box->rect().contains(QRect(ok->mapTo(box, QPoint(0, 0)), ok->size())));
        QCOMPARE(box->textArea()->verticalScrollBar()->maximum() > 0, scrolls);
        if (!scrolls)
            QVERIFY2(box->height() < available.height() / 2,
                     qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
    }

    // Notices that come while a box is open join it, up to the box's bound; after that
    // they are only counted. Closing the box lets the next notice open a fresh one.
    void aBurstOfNoticesFillsOneBox_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("shown");
        QTest::newRow("3000 short notices") << 3000 << 12 << int(NoticeBox::kMaxNotices);
        QTest::newRow("10 notices of 64 KiB")
            << 10 << int(NoticeReceiver::kMaxBytes) << NoticeBox::kMaxChars / 65536;
    }
    void aBurstOfNoticesFillsOneBox()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, shown);
        useRealDialogs();
        NoticeReceiver r(&m_window, testServerName());
        for (int i = 0; i < count; ++i) {
            QByteArray text = QByteArray::number(i).rightJustified(size, '.');
            r.handleNotice(NoticeReceiver::kNoticeCode, text.constData(), quint32(text.size()));
        }
        QTRY_VERIFY(!openNoticeBoxes().isEmpty() &&
                    openNoticeBoxes().first()->shownNotices() +
                            openNoticeBoxes().first()->unshownNotices() ==
                        count);
        QCOMPARE(openNoticeBoxes().size(), 1);
        NoticeBox* box = openNoticeBoxes().first();
        QCOMPARE(box->shownNotices(), shown);
        QVERIFY(box->text().size() <= NoticeBox::kMaxChars + 2 * NoticeBox::kMaxNotices);
        // Placed for the first notice and grown by the others, it is still all on the
        // screen, OK included.
        const QRect available = box->screen()->availableGeometry();
        QVERIFY2(available.contains(box->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                          .arg(box->x())
                                                                          .arg(box->y())
                                                                          .arg(box->width())
                                                                          .arg(box->height())));
        QPushButton* ok = box->okButton();
        QVERIFY(available.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
        // The first notices are the ones kept, and the rest are counted in words.
        QVERIFY(box->text().startsWith(QByteArray("0").rightJustified(size, '.')));
        QVERIFY(box->unshownLabel()->isVisible());
        QVERIFY2(box->unshownLabel()->text().contains(QString::number(count - shown)),
                 qPrintable(box->unshownLabel()->text()));

        box->okButton()->click();
        QTRY_VERIFY(openNoticeBoxes().isEmpty());
        r.handleNotice(NoticeReceiver::kNoticeCode, "later", 5);
        QTRY_COMPARE(openNoticeBoxes().size(), 1);
        QCOMPARE(openNoticeBoxes().first()->text(), QString("later"));
        QCOMPARE(openNoticeBoxes().first()->shownNotices(), 1);
        QVERIFY(!openNoticeBoxes().first()->unshownLabel()->isVisible());
    }

    void withoutAWindowNothingIsShown()
    {
        NoticeReceiver r(nullptr, testServerName());
        QSignalSpy handled(&r, &NoticeReceiver::noticeHandled);
        r.handleNotice(9487, "hello", 5);
        QCOMPARE(handled.count(), 1);
        QCOMPARE(handled.at(0).at(0).toBool(), false);
        QTest::qWait(50);
        QCOMPARE(m_dialogs.warnings, 0);
    }

    void aNoticeTravelsOverTheSocket()
    {
        NoticeReceiver r(&m_window, testServerName());
        QVERIFY(r.listen());
        QString error;
        // The sender blocks the thread (bounded), so the receiver reads after it returns.
        QVERIFY2(NoticeReceiver::send(QString::fromUtf8("Firmware \xe2\x9c\x93"), testServerName(),
                                      2000, &error),
                 qPrintable(error));
        QTRY_COMPARE(m_dialogs.warnings, 1);
        QCOMPARE(m_dialogs.lastText, QString::fromUtf8("Firmware \xe2\x9c\x93"));
    }

    // A second start asks for the window over the same socket; only the empty raise
    // request raises, and it never shows a box. Nobody listening fails the request, so the
    // second start goes on as the only one.
    void aRaiseRequestTravelsOverTheSocket()
    {
        QString error;
        QVERIFY(!NoticeReceiver::sendRaise(testServerName(), 500, &error));
        QVERIFY(!error.isEmpty());

        NoticeReceiver r(&m_window, testServerName());
        QSignalSpy raised(&r, &NoticeReceiver::raiseRequested);
        QVERIFY(r.listen());
        QVERIFY2(NoticeReceiver::sendRaise(testServerName(), 2000, &error), qPrintable(error));
        QTRY_COMPARE(raised.count(), 1);
        r.handleNotice(NoticeReceiver::kRaiseCode, "hello", 5);
        QTest::qWait(50);
        QCOMPARE(raised.count(), 1);
        QCOMPARE(m_dialogs.warnings, 0);
    }

    void malformedMessagesAreDroppedWithinTheBound_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("bound"); // the receiver's read bound; 0: the true one
        QTest::newRow("short header") << QByteArray("\x0f\x25", 2) << false << 0;
        QTest::newRow("body shorter than its count, short bound")
            << header(9487, 10) + "hello" << false << 300;
        QTest::newRow("count over the cap") << header(9487, 0x7fffffff) + "hello" << true << 0;
    }
    void malformedMessagesAreDroppedWithinTheBound()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, handled);
        QFETCH(int, bound);
        NoticeReceiver r(&m_window, testServerName());
        r.setReadTimeout(bound);
        QVERIFY(r.listen());
        QSignalSpy spy(&r, &NoticeReceiver::noticeHandled);
        QLocalSocket s;
        s.connectToServer(testServerName());
        QVERIFY(s.waitForConnected(1000));
        s.write(message);
        QVERIFY(s.waitForBytesWritten(1000));
        // The sender stays connected: only the receiver's own deadline (or its refusal)
        // ends the connection.
        QTRY_COMPARE_WITH_TIMEOUT(s.state(), QLocalSocket::UnconnectedState,
                                  r.readTimeout() + 1500);
        QCOMPARE(spy.count(), handled ? 1 : 0);
        if (handled)
            QCOMPARE(spy.at(0).at(0).toBool(), false);
        QTest::qWait(50);
        QCOMPARE(m_dialogs.warnings, 0);
        // The receiver still takes the next notice.
        QVERIFY(NoticeReceiver::send("after", testServerName(), 2000));
        QTRY_COMPARE(m_dialogs.lastText, QString("after"));
    }

    void aSecondReceiverDoesNotStealTheName()
    {
        NoticeReceiver first(&m_window, testServerName());
        QVERIFY(first.listen());
        NoticeReceiver second(&m_window, testServerName());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Another configurator.*"));
        QVERIFY(!second.listen());
        QVERIFY(NoticeReceiver::send("to the first", testServerName(), 2000));
        QSignalSpy spy(&first, &NoticeReceiver::noticeHandled);
        QTRY_COMPARE(spy.count(), 1);
    }

    void aStaleSocketIsReplaced()
    {
        // What a crashed configurator leaves behind: a socket file nobody listens on.
        const QString path = QDir::temp().filePath(testServerName() + "-stale");
        QFile::remove(path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const sockaddr_un addr = addressOf(path);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));

        NoticeReceiver r(&m_window, path);
        QVERIFY(r.listen());
        QVERIFY(NoticeReceiver::send("revived", path, 2000));
        QTRY_COMPARE(m_dialogs.lastText, QString("revived"));
    }

    // Clients that connect and say nothing hold no more than a few places, and however
    // many there are, a notice sent after them is shown.
    void silentClientsCannotKeepANoticeOut()
    {
        const QString path = QDir::temp().filePath(testServerName() + "-silent");
        NoticeReceiver r(&m_window, path);
        QVERIFY(r.listen());
        QList<int> clients;
        auto closeClients = qScopeGuard([&] {
            for (int fd : clients)
                ::close(fd);
        });
        const int silent = 4 * NoticeReceiver::kMaxClients;
        for (int i = 0; i < silent; ++i) {
            const int fd = silentClient(path);
            QVERIFY(fd >= 0);
            clients << fd;
            QCoreApplication::processEvents();
        }
        QTest::qWait(100);
        QVERIFY2(acceptedConnections() <= NoticeReceiver::kMaxClients,
                 qPrintable(QString::number(acceptedConnections())));

        // Well within the time a silent client may hold its place.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(NoticeReceiver::send("after the silent ones", path, 2000));
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.lastText, QString("after the silent ones"),
                                  NoticeReceiver::kReadTimeoutMs / 2);
        QVERIFY(clock.elapsed() < NoticeReceiver::kReadTimeoutMs);
        QVERIFY(acceptedConnections() <= NoticeReceiver::kMaxClients);
    }

    // With fewer descriptors left than the program keeps for itself, a connection waits
    // unaccepted, and the receiver neither spins nor stops listening; it is taken once
    // descriptors are back.
    void connectionsWaitWhileDescriptorsAreShort()
    {
        const QString path = QDir::temp().filePath(testServerName() + "-short");
        NoticeReceiver r(&m_window, path);
        QVERIFY(r.listen());
        QSignalSpy handled(&r, &NoticeReceiver::noticeHandled);
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);

        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        const int free = NoticeReceiver::freeDescriptors();
        QVERIFY(free > NoticeReceiver::kReservedDescriptors && free < INT_MAX);
        rlimit low = saved;
        // Half the reserve left: plenty to accept, too few to give away.
        low.rlim_cur = saved.rlim_cur - rlim_t(free) + NoticeReceiver::kReservedDescriptors / 2;
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_NOFILE, &saved);
            ::close(client);
        });
        QVERIFY(NoticeReceiver::freeDescriptors() < NoticeReceiver::kReservedDescriptors);

        const sockaddr_un addr = addressOf(path);
        QCOMPARE(::connect(client, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
        const QByteArray waiting = header(NoticeReceiver::kNoticeCode, 7) + "waiting";
        QCOMPARE(::write(client, waiting.constData(), size_t(waiting.size())),
                 ssize_t(waiting.size()));
        const qint64 cpuBefore = processCpuMs();
        QTest::qWait(4 * NoticeReceiver::kRetryMs);
        const qint64 cpuMs = processCpuMs() - cpuBefore;
        QCOMPARE(handled.count(), 0);
        QVERIFY(r.isListening());
        QVERIFY2(cpuMs < 4 * NoticeReceiver::kRetryMs / 4, qPrintable(QString::number(cpuMs)));

        ::setrlimit(RLIMIT_NOFILE, &saved);
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs.lastText, QString("waiting"),
                                  4 * NoticeReceiver::kRetryMs);
        QCOMPARE(handled.count(), 1);
    }

    // Accepting a connection with no descriptor left closes the local server; the receiver
    // keeps trying and listens again once descriptors are back, and the next notice
    // arrives.
    void theReceiverListensAgainAfterDescriptorsRanOut()
    {
        const QString path = QDir::temp().filePath(testServerName() + "-emfile");
        NoticeReceiver r(&m_window, path);
        QVERIFY(r.listen());
        QSignalSpy handled(&r, &NoticeReceiver::noticeHandled);

        // The client's socket is made while descriptors are there; connecting needs none.
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(client >= 0);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
        // The limit goes down to the server's own descriptor: nothing new can be opened,
        // not even in the place the server frees when it stops. (Not lower: the event loop
        // polls a handful of descriptors, and poll() refuses more than the limit.)
        const int serverFd = listeningDescriptor();
        QVERIFY(serverFd >= 0);
        rlimit low = saved;
        low.rlim_cur = rlim_t(serverFd);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
        auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_NOFILE, &saved);
            ::close(client);
        });
        QVERIFY2(::dup(0) < 0 && errno == EMFILE, "the lowered limit leaves descriptors");

        const sockaddr_un addr = addressOf(path);
        QCOMPARE(::connect(client, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr)), 0);
        const QByteArray lost = header(NoticeReceiver::kNoticeCode, 4) + "lost";
        QCOMPARE(::write(client, lost.constData(), size_t(lost.size())), ssize_t(lost.size()));
        QTRY_VERIFY_WITH_TIMEOUT(!r.isListening(), 2000);
        // While descriptors stay short, the retries fail quietly and keep going.
        QTest::qWait(3 * NoticeReceiver::kRetryMs);
        QVERIFY(!r.isListening());

        ::setrlimit(RLIMIT_NOFILE, &saved);
        QTRY_VERIFY_WITH_TIMEOUT(r.isListening(), 10 * NoticeReceiver::kRetryMs);
        QVERIFY(NoticeReceiver::send("back again", path, 2000));
        QTRY_COMPARE(m_dialogs.lastText, QString("back again"));
        QCOMPARE(handled.count(), 1);
    }

    void sendingWithoutAReceiverFailsQuickly()
    {
        QElapsedTimer t;
        t.start();
        QString error;
        QVERIFY(!NoticeReceiver::send("nobody", testServerName() + "-absent", 500, &error));
        QVERIFY(t.elapsed() < 2000);
        QVERIFY(!error.isEmpty());
    }

    void oversizedTextIsNotSent()
    {
        QString error;
        const QString big(int(NoticeReceiver::kMaxBytes) + 1, QChar('x'));
        QVERIFY(!NoticeReceiver::send(big, testServerName() + "-absent", 500, &error));
        QVERIFY(error.contains("longer"));
    }
};

QTEST_MAIN(TestShellNotice)
#include "tst_shell_notice.moc"
