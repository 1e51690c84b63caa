#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The small window shown while no usable mouse is attached: "Plug in your Q7", the reason
// when the mouse is there but cannot be opened (with the fix), and a way to try the
// virtual mouse instead. It only shows; start-up watches for the mouse and starts the
// configurator when it arrives.
class WaitingWindow : public QWidget
{
    Q_OBJECT
public:
    // skinFolder: the skin's picture folder ("modules/img/skin1"), for the background.
    // offerVirtual: whether the virtual mouse can be offered (not when it is the one awaited).
    explicit WaitingWindow(const QString& skinFolder, bool offerVirtual, QWidget* parent = nullptr);

    // The reason the mouse cannot be used yet; empty while it is simply not plugged in.
    void setReason(const QString& reason);
    QString reason() const;

signals:
    void virtualMouseRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_background;
    QLabel* m_reason = nullptr;
};
