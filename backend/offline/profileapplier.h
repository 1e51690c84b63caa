#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Hid_Thread;
class PageTables;
class PointerSystem;
class SettingsDocument;

// Sends every setting of one profile slot to the mouse without a window, with the commands,
// values and order of the pages' APPLY: the sensor page (DPI values 11H, DPI colours 10H,
// report rate 01H, the desktop's pointer settings, current stage 0BH), the lighting page
// (colours 10H, effect 0DH), then the button page (each macro its buttons bind 13H, in the
// slot the button names; the function option 03H after reading 83H and 81H; the key matrix
// 12H). The values are turned into codes by the pages' own tables (PageTables).
//
// Nothing is written: the profile and the macros are only read. The profile is checked
// before anything is sent, so a refused file sends nothing; the first command the mouse
// does not take (or that cannot claim it) ends the run.
class ProfileApplier
{
public:
    // settingFolder holds p1.bin..p10.bin and pD.bin; macroFolder the macros.
    ProfileApplier(Hid_Thread& hid, const PageTables& tables, const QString& settingFolder,
                   const QString& macroFolder);
    ~ProfileApplier();

    // Where the pointer settings go (not owned); without one they are only reported.
    void setPointerSystem(PointerSystem* system) { m_pointer = system; }
    // Receives one line per setting sent, as it is sent.
    void setReporter(std::function<void(const QString&)> report) { m_report = std::move(report); }

    // Slot `profile` (0..9). False, with the reason in *error, when the slot is out of range,
    // its file cannot be used, or the mouse did not take a command.
    bool apply(int profile, QString* error);

    // The check of a profile before anything is sent: empty when `settings` can be applied,
    // else why not (a list of the wrong length, a value that is not a number).
    static QString refusalOf(const SettingsDocument& settings);

private:
    struct Exchange {
        int command;
        bool isSet;
        bool ok;
    };
    // Runs `op`, waits for its exchanges to end, and checks that `expected` exchanges ran
    // and all went through. `shortfall`, when given, says why fewer ran although the mouse
    // answered (the operation chose to send nothing).
    bool run(const std::function<void()>& op, int expected, const QString& what, QString* error,
             const QString& shortfall = QString());
    void say(const QString& line) const;

    bool applySensor(const SettingsDocument& profile, QString* error);
    bool applyLighting(const SettingsDocument& profile, QString* error);
    bool applyButtons(const SettingsDocument& profile, QString* error);
    // The sixteen codes the button page sends: the stored code of each button, or the
    // default profile's where none is stored usably.
    QVariantList keyCodes(const SettingsDocument& profile) const;

    Hid_Thread& m_hid;
    const PageTables& m_tables;
    QString m_settingFolder;
    QString m_macroFolder;
    PointerSystem* m_pointer = nullptr;
    std::function<void(const QString&)> m_report;
    QMutex m_lock;
    QList<Exchange> m_exchanges;
};
