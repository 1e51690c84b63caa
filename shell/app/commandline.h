#pragma once

#include <QString>
#include <QStringList>

class Hid_Thread;

// The options that run without a window: applying, exporting and importing a profile and
// the report for bug reports. Each works on the same stores (the working folder's modules/)
// and the same transport as the window, prints what it did on standard output, and says
// why it failed on standard error. Return values are the process's exit status: 0 done,
// 1 failed.
namespace CommandLine
{

// Profile numbers as the user gives them: 1..10; -1 for anything else.
int profileNumber(const QString& text);

// --apply-profile N: every setting of profile N to the mouse.
int applyProfile(const QString& number, bool demo, const QString& uiFolder);
// --export-profile N FILE / --import-profile N FILE.
int exportProfile(const QString& number, const QString& file);
int importProfile(const QString& number, const QString& file);
// --info: version, mouse, access, firmware and settings, desktop.
int info(bool demo);

// Why the device check accepted no mouse, with the fix where there is one.
QString diagnose(Hid_Thread& hid);
// Why an attached mouse cannot be opened, with the fix; empty when none is attached or the
// reason is not a permission.
QString permissionProblem(Hid_Thread& hid);

} // namespace CommandLine
