#include "waitingwindow.h"

#include "uitext.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The skins' text colour and dark ground.
const char* const kStyle = "QWidget#waitingWindow { color: #00e5ff; }"
                           "QLabel { color: #00e5ff; background: transparent; }"
                           "QLabel#waitingTitle { font-size: 20px; font-weight: bold; }"
                           "QPushButton { color: #00e5ff; background: #0a2a30;"
                           "  border: 1px solid #00e5ff; padding: 6px 14px; font-weight: bold; }"
                           "QPushButton:hover { background: #114650; }"
                           "QPushButton:focus { border: 2px solid #7ff4ff; }";
} // namespace

WaitingWindow::WaitingWindow(const QString& skinFolder, bool offerVirtual, QWidget* parent)
    : QWidget(parent), m_background(skinFolder + QStringLiteral("/background.png"))
{
    setObjectName(QStringLiteral("waitingWindow"));
    setWindowTitle(UiText::get(UiText::ProgramTitle, "Q7 Configurator"));
    setStyleSheet(QString::fromLatin1(kStyle));
    setMinimumWidth(460);

    auto* title = new QLabel(UiText::get(UiText::PlugIn, "Plug in your Q7"), this);
    title->setObjectName(QStringLiteral("waitingTitle"));
    title->setTextFormat(Qt::PlainText);
    auto* hint = new QLabel(
        UiText::get(UiText::OpensByItself,
                    "The configurator opens by itself as soon as the mouse is connected."),
        this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("waitingReason"));
    m_reason->setTextFormat(Qt::PlainText);
    m_reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_reason->setWordWrap(true);
    m_reason->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    if (offerVirtual) {
        auto* tryVirtual =
            new QPushButton(UiText::get(UiText::TryVirtualMouse, "Try the virtual mouse"), this);
        connect(tryVirtual, &QPushButton::clicked, this, &WaitingWindow::virtualMouseRequested);
        buttons->addWidget(tryVirtual);
    }
    auto* quit = new QPushButton(UiText::get(UiText::Quit, "Quit"), this);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(quit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 18);
    layout->setSpacing(12);
    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(m_reason);
    layout->addStretch();
    layout->addLayout(buttons);
}

void WaitingWindow::setReason(const QString& reason)
{
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    adjustSize();
}

QString WaitingWindow::reason() const
{
    return m_reason->text();
}

void WaitingWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x06, 0x16, 0x1a));
    if (!m_background.isNull()) {
        // The skin's ground, centred and cut to the window.
        const QPixmap scaled =
            m_background.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                           scaled);
    }
    painter.setPen(QColor(0x00, 0xe5, 0xff));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
