#pragma once

#include <QObject>
#include <QQmlIncubationController>
#include <QTimer>

// Makes the objects the documents ask for in the background (a Loader with `asynchronous`)
// in short slices from the event loop, so that the window keeps drawing and taking input
// while they are made. A QQuickWidget has no such controller of its own: without one, an
// asynchronous Loader would never finish unless something forced it.
class IdleIncubator : public QObject, public QQmlIncubationController
{
    Q_OBJECT
public:
    // Longest stretch of object making per slice, and the pause between slices, in ms: the
    // pause leaves the animations their frames.
    static constexpr int kSliceMs = 5;
    static constexpr int kPauseMs = 4;

    explicit IdleIncubator(QObject* parent = nullptr);

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    void slice();

    QTimer m_timer;
};
