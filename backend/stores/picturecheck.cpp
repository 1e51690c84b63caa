#include "picturecheck.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QImageReader>
#include <QUrl>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr int kMsgFileTitle = 2;
constexpr int kMsgFileText = 3;

PictureCheck::Result verdict(PictureCheck::Verdict v, QSize size = {})
{
    PictureCheck::Result r;
    r.verdict = v;
    r.size = size;
    return r;
}

} // namespace

QString PictureCheck::Result::reason() const
{
    switch (verdict) {
    case Verdict::Usable:
        return QString();
    case Verdict::Missing:
        return QCoreApplication::translate("PictureCheck", "the file does not exist");
    case Verdict::NotAFile:
        return QCoreApplication::translate("PictureCheck", "it is not a regular file");
    case Verdict::TooLarge:
        return QCoreApplication::translate("PictureCheck", "the file is larger than %1 MB")
            .arg(kMaxBytes / (1024 * 1024));
    case Verdict::Unreadable:
        return QCoreApplication::translate("PictureCheck", "the file cannot be opened");
    case Verdict::NotAPicture:
        return QCoreApplication::translate("PictureCheck",
                                           "it is not a picture this program reads");
    case Verdict::TooBig:
        return QCoreApplication::translate("PictureCheck",
                                           "the picture is %1 x %2 pixels, more than %3 x %3")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxSide);
    }
    return QString();
}

PictureCheck::Result PictureCheck::check(const QString& path)
{
    if (path.isEmpty())
        return verdict(Verdict::Missing);
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer, for good.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return verdict(errno == ENOENT || errno == ENOTDIR ? Verdict::Missing
                                                           : Verdict::Unreadable);
    // What was opened is what counts, not what the name pointed to a moment before.
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return verdict(Verdict::Unreadable);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return verdict(Verdict::NotAFile);
    }
    if (st.st_size > kMaxBytes) {
        ::close(fd);
        return verdict(Verdict::TooLarge);
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return verdict(Verdict::Unreadable);
    }
    // The reader takes the format from the content, as the scene's picture loader does, and
    // reads the dimensions from the header alone.
    QImageReader reader(&file);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return verdict(Verdict::NotAPicture);
    if (size.width() > kMaxSide || size.height() > kMaxSide)
        return verdict(Verdict::TooBig, size);
    return verdict(Verdict::Usable, size);
}

bool PictureCheck::vetChosen(const QString& path, const MessageTexts& messages, QString* title,
                             QString* text)
{
    const Result r = check(path);
    if (r.usable())
        return true;
    qWarning().noquote() << "Background picture refused:" << path + ":" << r.reason();
    // The message of a file that cannot be read, followed by the reason when the file could
    // be opened but is refused all the same.
    *text = QStringLiteral("%1%2").arg(messageText(messages, kMsgFileText), path);
    if (r.verdict != Verdict::Missing && r.verdict != Verdict::Unreadable)
        *text += QStringLiteral("\n(%1)").arg(r.reason());
    *title = QStringLiteral("%1").arg(messageText(messages, kMsgFileTitle));
    return false;
}

QVariantList PictureCheck::withUsableBackground(QVariantList config)
{
    if (config.size() <= kEntryAddress)
        return config;
    const QString address = config.at(kEntryAddress).toString();
    if (address.isEmpty())
        return config;
    // The scene reads the address as a URL; check the file that URL names.
    const QUrl url(address);
    const Result r = url.isLocalFile() ? check(url.toLocalFile()) : verdict(Verdict::NotAFile);
    if (r.usable())
        return config;
    qWarning().noquote() << "The stored background picture is not loaded:" << address + ":"
                         << r.reason();
    config[kEntryOn] = false;
    config[kEntryAddress] = QString();
    return config;
}
