#pragma once

#include <QString>

// Where the program's runtime folder modules/ lives, and laying it out for the user.
//
// Run from the build tree the executable has its own modules/ beside it and the program works
// there in place. Installed, the executable sits in PREFIX/bin with the shipped data read-only
// in PREFIX/share/q7config/modules; the user's copy is $XDG_DATA_HOME/q7config/modules
// (default ~/.local/share/q7config), and that folder becomes the working directory, so every
// relative path of the program ("./modules/...", "file:modules/img/...") resolves there.
//
// The user's copy has two kinds of parts:
// - the user's own files, setting/ (configuration, profile slots) and macro/: seeded from the
//   shipped ones when absent, never overwritten;
// - read-only data (i18n/, media/, img/ and whatever else is shipped): a symbolic link to the
//   shipped folder, so a newer package brings its languages, skins and sounds at once; where
//   no link can be made, a copy refreshed file by file when the shipped file differs. The
//   factory copies setting/apConfigD.bin and pD.bin are shipped data too: refreshed when the
//   shipped file differs.
// Nothing is ever written under the shipped folder.
class RuntimeFolder
{
public:
    // The installation's shipped modules/ for an executable in exeDir: exeDir/../share/
    // q7config/modules when exeDir has no modules/ of its own and that folder exists; empty
    // otherwise (the build tree, or no data at all).
    static QString shippedModules(const QString& exeDir);

    // $XDG_DATA_HOME/q7config, or ~/.local/share/q7config when that is unset or not absolute.
    static QString userRoot();

    // Lays out root/modules from shipped (see above). Returns false with a reason when the
    // user's folder cannot be made; a file that cannot be refreshed is reported the same way.
    static bool prepare(const QString& shipped, const QString& root, QString* error = nullptr);

    // The folder to make the working directory: exeDir in the build tree; installed, the
    // prepared user root. Empty, with a reason, when the user's folder cannot be prepared.
    static QString workingFolder(const QString& exeDir, QString* error = nullptr);
};
