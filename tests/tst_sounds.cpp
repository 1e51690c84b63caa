/*
 * Tests SoundEffects by giving it a factory that builds RecordingPlayer objects, each appending
 * its calls to one shared log, and comparing that log with the call sequence each case expects.
 * Players are numbered in creation order, and the expectations map index N to player N and to a
 * file named "0N": mp3 for the background tune, wav for effects. An effect player is cleared
 * before it restarts, while the background player is not. A finished() from player 0 or 1 restarts
 * the tune only once events are processed. A hold() queues requests until release().
 */
#include "soundeffects.h"
#include "soundplayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// Records every call as "<player> <call>[ <file name>]" in one shared log.
class RecordingPlayer : public SoundPlayer
{
public:
    // m_id is the creation index the factory passes in, and it prefixes every log entry this
    // player writes.
    RecordingPlayer(int id, QStringList* log, QObject* parent)
        : SoundPlayer(parent), m_id(id), m_log(log)
    {
    }
    void setSource(const QUrl& source) override
    {
        // Only the file name is logged, so expectations hold whatever media folder the fixture
        // uses.
        m_log->append(
            QString("%1 source %2").arg(m_id).arg(QFileInfo(source.toLocalFile()).fileName()));
    }
    void play() override { m_log->append(QString("%1 play").arg(m_id)); }
    void clear() override { m_log->append(QString("%1 clear").arg(m_id)); }
    // Lets a test fake the end of playback by emitting finished() as a real player would.
    void reportEnd() { emit finished(); }

private:
    int m_id;
    QStringList* m_log;
};

// Members are built in declaration order, so log and players exist before the sounds constructor
// calls the factory. They are destroyed after sounds, so calls made while sounds is destroyed
// still reach a live log.
struct Fixture {
    QStringList log;
    QList<RecordingPlayer*> players;
    SoundEffects sounds;

    Fixture()
        : sounds("/media-test", nullptr, [this](QObject* parent) {
              // players.size() before the append gives ids 0, 1, 2, … in the order SoundEffects
              // asks for players.
              auto* p = new RecordingPlayer(players.size(), &log, parent);
              players.append(p);
              return p;
          })
    {
    }
};

} // namespace

class TstSounds : public QObject
{
    Q_OBJECT
private slots:
    void playIndex_data();
    void playIndex();
    void backgroundIgnoresTheSwitch();
    void switchingOffStopsNothing();
    void sameEffectRestarts();
    void endOfSound_data();
    void endOfSound();
    void clearAllEndsTheLoop();
    void playerReportingEndInsidePlayDoesNotRecurse();
    void soundFiles();
    void realPlayersWithoutAudioDevice();
    void heldSounds_data();
    void heldSounds();
};

void TstSounds::playIndex_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("calls");
    // The background entry has no clear, unlike the effects, and indices 5 and 255 reach no player
    // at all.
    QTest::newRow("background") << true << 0 << QStringList{"0 source 00.mp3", "0 play"};
    QTest::newRow("effect 1") << true << 1 << QStringList{"1 clear", "1 source 01.wav", "1 play"};
    QTest::newRow("effect 4") << true << 4 << QStringList{"4 clear", "4 source 04.wav", "4 play"};
    QTest::newRow("index 5") << true << 5 << QStringList{};
    QTest::newRow("index 255") << true << 255 << QStringList{};
    QTest::newRow("off: background") << false << 0 << QStringList{};
    QTest::newRow("off: effect") << false << 3 << QStringList{};
}

void TstSounds::playIndex()
{
    QFETCH(bool, enabled);
    QFETCH(int, index);
    QFETCH(QStringList, calls);
    // A fresh fixture per row; the rows expect an empty log after construction, so building the
    // players calls none of them.
    Fixture f;
    f.sounds.setEnabled(enabled);
    f.sounds.playIndex(index);
    QCOMPARE(f.log, calls);
}

void TstSounds::backgroundIgnoresTheSwitch()
{
    Fixture f;
    f.sounds.setEnabled(false);
    f.sounds.playBackground();
    QCOMPARE(f.log, (QStringList{"0 source 00.mp3", "0 play"}));
}

void TstSounds::switchingOffStopsNothing()
{
    Fixture f;
    f.sounds.playIndex(1);
    // Drops the effect's own calls so the check below sees only what switching off caused.
    f.log.clear();
    f.sounds.setEnabled(false);
    QVERIFY(f.log.isEmpty());
    f.sounds.setEnabled(true);
    f.sounds.playIndex(0);
    QCOMPARE(f.log, (QStringList{"0 source 00.mp3", "0 play"}));
}

void TstSounds::sameEffectRestarts()
{
    Fixture f;
    f.sounds.playIndex(4);
    f.sounds.playIndex(4);
    // The same player each time, cleared before it starts again: no second copy overlaps.
    QCOMPARE(f.log, (QStringList{"4 clear", "4 source 04.wav", "4 play", "4 clear",
                                 "4 source 04.wav", "4 play"}));
}

void TstSounds::endOfSound_data()
{
    QTest::addColumn<int>("player");
    QTest::addColumn<bool>("restartsTune");
    QTest::newRow("background tune loops") << 0 << true;
    QTest::newRow("start animation leads into the tune") << 1 << true;
    QTest::newRow("effect 2") << 2 << false;
    QTest::newRow("effect 3") << 3 << false;
    QTest::newRow("effect 4") << 4 << false;
}

void TstSounds::endOfSound()
{
    QFETCH(int, player);
    QFETCH(bool, restartsTune);
    Fixture f;
    // Switching off first shows that the restart after an end does not depend on the switch.
    f.sounds.setEnabled(false); // the loop runs whatever the switch says
    f.players[player]->reportEnd();
    // The restart is expected only after queued events run, not inside reportEnd.
    QCoreApplication::processEvents();
    const QStringList tune{"0 source 00.mp3", "0 play"};
    QCOMPARE(f.log, restartsTune ? tune : QStringList());
}

void TstSounds::clearAllEndsTheLoop()
{
    Fixture f;
    f.sounds.clearAll();
    // Every one of the five players is cleared, the background player included.
    QCOMPARE(f.log, (QStringList{"0 clear", "1 clear", "2 clear", "3 clear", "4 clear"}));
    f.log.clear();
    // An end reported just before the players were cleared must not bring the tune back.
    f.players[0]->reportEnd();
    f.players[1]->reportEnd();
    // Clearing again while the two ends are still queued; the log is reset so only calls from
    // those pending events would show.
    f.sounds.clearAll();
    f.log.clear();
    QCoreApplication::processEvents();
    QCOMPARE(f.log, QStringList{});
}

void TstSounds::playerReportingEndInsidePlayDoesNotRecurse()
{
    // A broken file that some media back ends end at once, from inside play().
    class InstantEnd : public SoundPlayer
    {
    public:
        using SoundPlayer::SoundPlayer;
        void setSource(const QUrl&) override {}
        // finished() is emitted before play() returns, the case that would re-enter play() if the
        // restart were direct.
        void play() override
        {
            ++plays;
            emit finished();
        }
        void clear() override {}
        int plays = 0;
    };
    InstantEnd* background = nullptr;
    // The first player the factory builds is taken as the background player, matching index 0 in
    // the other tests.
    SoundEffects sounds("/media-test", nullptr, [&background](QObject* parent) -> SoundPlayer* {
        auto* p = new InstantEnd(parent);
        if (!background)
            background = p;
        return p;
    });
    sounds.playBackground();
    QCOMPARE(background->plays, 1); // returned instead of recursing
    // Each pass can run one queued restart, so several passes are needed to see plays climb above
    // 1.
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    QVERIFY(background->plays > 1); // the loop still runs, one event at a time
    sounds.clearAll();
    const int plays = background->plays;
    // After clearAll no queued restart may still reach the player.
    QCoreApplication::processEvents();
    QCOMPARE(background->plays, plays);
}

void TstSounds::soundFiles()
{
    // A relative folder, as the program uses, to check how soundFile resolves it.
    SoundEffects sounds("./modules/media", nullptr, [](QObject* parent) -> SoundPlayer* {
        return new MediaSoundPlayer(parent);
    });
    // Resolved against the current directory, as the program's relative folder is.
    QCOMPARE(sounds.soundFile(0), QDir::current().absoluteFilePath("modules/media/00.mp3"));
    QCOMPARE(sounds.soundFile(4), QDir::current().absoluteFilePath("modules/media/04.wav"));
    // Without this variable the check of the shipped files is skipped and only the path resolution
    // is tested.
    const QString source = qEnvironmentVariable("Q7_SOURCE_DIR");
    if (source.isEmpty())
        return;
    // The shipped sounds exist and are small enough to play on every click.
    for (const char* name : {"00.mp3", "01.wav", "02.wav", "03.wav", "04.wav"}) {
        QFile file(source + "/modules/media/" + name);
        QVERIFY2(file.exists(), name);
        // Between 1000 bytes and 512 KiB, for example a 40 KiB wav passes.
        QVERIFY2(file.size() > 1000 && file.size() < 512 * 1024, name);
    }
}

void TstSounds::realPlayersWithoutAudioDevice()
{
    // CI has no audio device: the media players may report errors, but nothing may crash
    // or block. Every call returns at once.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = qEnvironmentVariable("Q7_SOURCE_DIR");
    const QString media =
        source.isEmpty() ? QStringLiteral("./modules/media") : source + "/modules/media";
    // No factory argument, so SoundEffects builds its own media players here.
    SoundEffects sounds(media);
    SoundEffects missing(dir.path()); // no files at all
    QElapsedTimer t;
    t.start();
    // Runs to 5 so the out-of-range index also goes through real players.
    for (int i = 0; i <= 5; ++i) {
        sounds.playIndex(i);
        missing.playIndex(i);
    }
    sounds.playIndex(4);
    QTest::qWait(300);
    sounds.clearAll();
    missing.clearAll();
    QTest::qWait(100);
    // Ten seconds covers the 400 ms of waits with a wide margin; a call that blocked on a device
    // would exceed it.
    QVERIFY2(t.elapsed() < 10000, "a sound call blocked");
}

void TstSounds::heldSounds_data()
{
    // What the players are told by each step of a script ("hold", "release", "play N",
    // "background", "clear", "off"), one string per step, the calls joined by ", ".
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("calls");
    const QString effect1 = "1 clear, 1 source 01.wav, 1 play";
    QTest::addRow("an effect waits for the release")
        << QStringList{"hold", "play 1", "release"} << QStringList{"", "", effect1};
    // Both "play 0" and "background" are queued and, on release, start the tune twice, after
    // effect 2, in the order they were asked.
    QTest::addRow("in the order asked, the tune too")
        << QStringList{"hold", "play 2", "play 0", "background", "release"}
        << QStringList{"", "", "", "",
                       "2 clear, 2 source 02.wav, 2 play, 0 source 00.mp3, 0 play, "
                       "0 source 00.mp3, 0 play"};
    QTest::addRow("cleared while held, never played")
        << QStringList{"hold", "play 1", "clear", "release"}
        << QStringList{"", "", "0 clear, 1 clear, 2 clear, 3 clear, 4 clear", ""};
    QTest::addRow("switched off after it was asked, still played")
        << QStringList{"hold", "play 1", "off", "release"} << QStringList{"", "", "", effect1};
    QTest::addRow("asked while off, not kept")
        << QStringList{"off", "hold", "play 1", "release"} << QStringList{"", "", "", ""};
    QTest::addRow("released once, later sounds play at once")
        << QStringList{"hold", "release", "play 1"} << QStringList{"", "", effect1};
}

void TstSounds::heldSounds()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, calls);
    Fixture f;
    QStringList told;
    for (const QString& step : script) {
        f.log.clear();
        // The log is reset per step, so each entry holds only what that step caused.
        if (step == "hold")
            f.sounds.hold();
        else if (step == "release")
            f.sounds.release();
        else if (step.startsWith("play "))
            f.sounds.playIndex(step.mid(5).toInt());
        else if (step == "background")
            f.sounds.playBackground();
        else if (step == "clear")
            f.sounds.clearAll();
        else if (step == "off")
            f.sounds.setEnabled(false);
        // A step that reached no player adds an empty string.
        told << f.log.join(", ");
    }
    QCOMPARE(told, calls);
}

QTEST_MAIN(TstSounds)
#include "tst_sounds.moc"
