#pragma once

#include "filewarning.h"

#include <QSize>
#include <QString>
#include <QVariantList>

// Vets a user's background picture before anything decodes it. The window shows the picture
// scaled to itself, and the path is stored and loaded again at every start, so a file that
// blocks when opened (a FIFO named "*.png") or that decodes to gigabytes (a small PNG whose
// header claims 40000 x 40000 pixels) would freeze or drown the program every time.
//
// A picture is usable when it is a regular file of at most kMaxBytes whose header names a
// picture of at most kMaxSide pixels each way. Only the header is read; opening never
// waits, whatever the path names by the time it is opened.
class PictureCheck
{
public:
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;
    static constexpr int kMaxSide = 8192;

    enum class Verdict { Usable, Missing, NotAFile, TooLarge, Unreadable, NotAPicture, TooBig };
    struct Result {
        Verdict verdict = Verdict::Missing;
        // The dimensions the header gives, when it could be read.
        QSize size;
        bool usable() const { return verdict == Verdict::Usable; }
        // Why the picture is refused, in a few words; empty when it is usable.
        QString reason() const;
    };

    static Result check(const QString& path);

    // Checks a picture the user chose: true when usable; otherwise false, with the title and
    // text of the warning of a file that cannot be read, followed by the reason.
    static bool vetChosen(const QString& path, const MessageTexts& messages, QString* title,
                          QString* text);

    // The background entries of the settings page's list: 5 (custom picture on) and 6 (its
    // address, "file:" followed by the path).
    static constexpr int kEntryOn = 5;
    static constexpr int kEntryAddress = 6;
    // The list with a stored picture that fails the check (or an address that is no local
    // file) switched off: the window then starts with the skin's own background. The file
    // keeps the entries until the settings are applied again.
    static QVariantList withUsableBackground(QVariantList config);
};
