#include "noticebox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <climits>

namespace
{

// A comfortable reading width for a short notice, in average characters.
constexpr int kReadingWidthChars = 60;
constexpr int kNarrowestChars = 30;
// How much of a notice is measured for the width of the box.
constexpr int kMeasuredChars = 4096;

QScreen* screenOf(const QWidget* w)
{
    QScreen* s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}

} // namespace

NoticeBox::NoticeBox(const QString& title, const QString& text, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(title);

    auto* icon = new QLabel(this);
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                        .pixmap(iconSize, iconSize));
    icon->setAlignment(Qt::AlignTop);

    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->viewport()->setAutoFillBackground(false);

    m_more = new QLabel(this);
    m_more->setTextFormat(Qt::PlainText);
    m_more->hide();

    m_ok = new QPushButton(tr("OK"), this);
    // Neither the dialog nor the focused button may turn OK into the default.
    m_ok->setAutoDefault(false);
    m_ok->setDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(m_text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_more, 1);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    addNotice(text);
}

QString NoticeBox::text() const
{
    return m_text->toPlainText();
}

void NoticeBox::addNotice(const QString& text)
{
    const int room = kMaxChars - m_chars;
    QString kept;
    if (m_shown == 0) {
        // The first notice is always shown, cut to the bound if it has to be.
        kept = text.left(room);
        m_text->setPlainText(kept);
    } else if (m_shown < kMaxNotices && text.size() <= room) {
        // appendPlainText never reads its text as markup, unlike the rich-text appends.
        kept = text;
        m_text->appendPlainText(QString());
        m_text->appendPlainText(kept);
    } else {
        ++m_unshown;
        m_more->setText(tr("Further notices not shown: %1").arg(m_unshown));
        m_more->show();
        return;
    }
    m_chars += kept.size();
    ++m_shown;
    fitToText(kept);
}

void NoticeBox::fitToText(const QString& added)
{
    const QRect available = screenOf(this)->availableGeometry();
    const QSize most(int(available.width() * kScreenShare), int(available.height() * kScreenShare));
    setMaximumSize(most);

    const QFontMetrics fm(m_text->font());
    if (m_textWidth == 0) {
        // What the layout adds around the text area, and the area's own margins.
        m_chrome = sizeHint() - m_text->sizeHint();
        m_margins = 2 * (int(m_text->document()->documentMargin()) + m_text->frameWidth()) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_text);
        const int widest = qMax(1, most.width() - m_chrome.width() - m_margins);
        const int reading = qMin(fm.averageCharWidth() * kReadingWidthChars, widest);
        // Lines past the reading width wrap anyway, so a short head of the text decides.
        const int lineWidth = fm.boundingRect(QRect(0, 0, reading, INT_MAX / 2), Qt::TextExpandTabs,
                                              added.left(kMeasuredChars))
                                  .width();
        m_textWidth =
            qBound(qMin(fm.averageCharWidth() * kNarrowestChars, reading), lineWidth, reading);
    } else {
        m_textHeight += fm.lineSpacing(); // the blank line between notices
    }
    // Each notice is measured once, as it arrives; the box stops growing at the bound.
    if (m_textHeight < most.height())
        m_textHeight +=
            fm.boundingRect(QRect(0, 0, m_textWidth, INT_MAX / 2),
                            Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextExpandTabs, added)
                .height();
    const QSize wanted(m_textWidth + m_margins + m_chrome.width(),
                       qMax(m_textHeight, 3 * fm.lineSpacing()) + m_margins + m_chrome.height());
    // Grows only: the user may have enlarged it. (Before the first fit, size() is the
    // default of a widget never shown.)
    resize((m_shown > 1 ? wanted.expandedTo(size()) : wanted).boundedTo(most));
    // A box placed for its first notice grows downwards from where it is; pulled back so
    // the whole of it, OK included, stays on the screen.
    if (m_placed)
        keepOnScreen();
}

void NoticeBox::keepOnScreen()
{
    const QRect available = screenOf(this)->availableGeometry();
    // The window manager's frame, as far as it is known (none before it decorates the box).
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize whole = size() + frame.expandedTo(QSize(0, 0));
    const QPoint at = pos(); // a window's position is that of its frame
    const QPoint fitted(
        qMax(available.left(), qMin(at.x(), available.x() + available.width() - whole.width())),
        qMax(available.top(), qMin(at.y(), available.y() + available.height() - whole.height())));
    if (fitted != at)
        move(fitted);
}

void NoticeBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Centred on its screen, so the whole box, OK included, is on it.
    const QRect available = screenOf(this)->availableGeometry();
    move(available.center() - rect().center());
    keepOnScreen();
}
