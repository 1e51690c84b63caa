#pragma once

// The transport on the virtual mouse, for the tests of what sits above it (the device bridge,
// the pointer settings, the view host's slots): a real Hid_Thread whose backend is the
// VirtualMouse, what the mouse took read back from its wire log, and every exchange the
// transport ran with its outcome.

#include "devicerows.h"
#include "hid_thread.h"
#include "q7firmware.h"
#include "virtualmouse.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstring>

// The mouse's own firmware, except for the get commands a test scripts: those answer the
// scripted answer block and input reports. Lets a test give a get any answer (a keyboard
// get, a count the mouse would never send) while every other command meets the real
// firmware and its state.
class ScriptedFirmware : public FirmwareModel
{
public:
    // The get `command` answers `command answer...` (checksum added) and delivers `bulk`.
    void script(uchar command, const QByteArray& answer, const QByteArray& bulk = QByteArray())
    {
        QMutexLocker l(&m_lock);
        m_scripts.insert(command, {answer, bulk});
    }
    Q7Firmware& real() { return m_real; }

    void onCommand(const unsigned char block[8]) override
    {
        QMutexLocker l(&m_lock);
        m_current = m_scripts.contains(block[0]) ? block[0] : -1;
        m_outPos = 0;
        if (m_current < 0)
            m_real.onCommand(block);
    }
    void answer(unsigned char block[8]) override
    {
        QMutexLocker l(&m_lock);
        if (m_current < 0) {
            m_real.answer(block);
            return;
        }
        const QByteArray a = m_scripts.value(uchar(m_current)).answer.leftJustified(6, '\0', true);
        block[0] = uchar(m_current);
        std::memcpy(block + 1, a.constData(), 6);
        uint sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += block[i];
        block[7] = uchar(~sum & 0xFF);
    }
    void onBulkOut(const unsigned char* data, int length) override
    {
        QMutexLocker l(&m_lock);
        m_real.onBulkOut(data, length);
    }
    bool nextBulkIn(unsigned char* data, int length) override
    {
        QMutexLocker l(&m_lock);
        if (m_current < 0)
            return m_real.nextBulkIn(data, length);
        const QByteArray bulk = m_scripts.value(uchar(m_current)).bulk;
        if (m_outPos >= bulk.size())
            return false;
        const QByteArray frame = bulk.mid(m_outPos, length).leftJustified(length, '\0');
        std::memcpy(data, frame.constData(), size_t(length));
        m_outPos += length;
        return true;
    }

private:
    struct Script {
        QByteArray answer;
        QByteArray bulk;
    };
    QMutex m_lock;
    Q7Firmware m_real;
    QHash<uchar, Script> m_scripts;
    int m_current = -1;
    int m_outPos = 0;
};

class WireFixture
{
public:
    // What the mouse took for one command: its block and the payload of the output reports
    // that followed it (whole reports, so a short payload shows its zero padding).
    struct Sent {
        QByteArray block;
        QByteArray payload;
    };
    // One exchange the transport ran: the block it was built with (as the command left it
    // for the exchange) and whether it went through.
    struct Exchange {
        int command;
        bool isSet;
        bool ok;
        QByteArray block;
    };

    // The mouse is the current device (record 1), blocks go unscrambled (so the exchange
    // records hold the blocks as built). The claim's pauses on the calling thread take their
    // real time, so a command issued right after a set waits for it as in use; the pacing
    // and settling sleeps of the exchanges on the pool are skipped.
    WireFixture()
    {
        isEncode = false;
        languageChecksumOk = true;
        m_caller = QThread::currentThread();
        mouse.setFirmware(&firmware);
        mouse.setWireLog(m_dir.filePath("wire.log"));
        hid.setBackend(&mouse);
        hid.setSleeper([this](int ms) {
            if (QThread::currentThread() == m_caller)
                QThread::msleep(ulong(ms));
        });
        hid.enumerateDevices(shippedDeviceRows(VirtualMouse::kReportLength));
        hid.currentDevice = 1;
        QObject::connect(
            &hid, &Hid_Thread::exchangeEnded, &hid,
            [this](int command, bool isSet, bool ok) {
                // Runs on the exchange's thread while it still holds the claim, so the
                // block is this exchange's.
                QMutexLocker l(&m_mutex);
                m_exchanges.append(
                    {command, isSet, ok,
                     QByteArray(reinterpret_cast<const char*>(hid.commandBlock), 8)});
            },
            Qt::DirectConnection);
    }
    ~WireFixture()
    {
        hid.waitForIdle(5000);
        mouse.setWireLog(QString());
    }

    // Everything the mouse took so far, in order (gets' blocks included), once the last set
    // has ended.
    QList<Sent> sent()
    {
        hid.waitForIdle(5000);
        QList<Sent> out;
        QFile log(m_dir.filePath("wire.log"));
        if (!log.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = log.readAll().split('\n');
        for (int i = m_skipLines; i < lines.size(); ++i) {
            const QByteArray& line = lines.at(i);
            if (line.startsWith("cmd "))
                out.append({QByteArray::fromHex(line.mid(4)), QByteArray()});
            else if (line.startsWith("out ") && !out.isEmpty())
                out.last().payload += QByteArray::fromHex(line.mid(4));
        }
        return out;
    }
    // The set commands the mouse took (command byte below 80H).
    QList<Sent> sets()
    {
        QList<Sent> out;
        for (const Sent& s : sent()) {
            if (uchar(s.block.at(0)) < 0x80)
                out.append(s);
        }
        return out;
    }
    // The command bytes of the blocks the mouse took, as two hex digits each.
    QList<QByteArray> commands()
    {
        QList<QByteArray> out;
        for (const Sent& s : sent())
            out.append(s.block.left(1).toHex().toUpper());
        return out;
    }
    QList<Exchange> exchanges()
    {
        hid.waitForIdle(5000);
        QMutexLocker l(&m_mutex);
        return m_exchanges;
    }
    // Forgets what was sent and run so far.
    void clear()
    {
        hid.waitForIdle(5000);
        QFile log(m_dir.filePath("wire.log"));
        m_skipLines = 0;
        if (log.open(QIODevice::ReadOnly))
            m_skipLines = log.readAll().split('\n').size() - 1;
        QMutexLocker l(&m_mutex);
        m_exchanges.clear();
    }

    // A payload as it travels: padded with zeros to whole reports.
    static QByteArray padded(const QByteArray& payload)
    {
        const int rl = VirtualMouse::kReportLength;
        return payload.leftJustified((payload.size() + rl - 1) / rl * rl, '\0');
    }

    ScriptedFirmware firmware;
    VirtualMouse mouse;
    Hid_Thread hid;

private:
    QTemporaryDir m_dir;
    QThread* m_caller = nullptr;
    QMutex m_mutex;
    QList<Exchange> m_exchanges;
    int m_skipLines = 0;
};
