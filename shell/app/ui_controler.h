#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QWidget>

class Hid_Thread;
class myQQuickView;

// Window operations for the UI documents (published as `ui_Ctl`): the host window is
// frameless, so the documents move and close it through these slots.
//
// Building the controller dresses the host window (flags, translucency, size, title),
// creates the view host as its child, loads the root document and only then publishes
// `ui_View`, `hid` and `ui_Ctl` to the documents.
class Ui_Controler : public QObject
{
    Q_OBJECT
public:
    // Dynamic property that marks the host window for its style sheet.
    static constexpr const char* kHostProperty = "q7Host";
    // The window's size when the root document gives none (it failed to load).
    static constexpr int kDefaultWidth = 1000;
    static constexpr int kDefaultHeight = 600;

    // The compiled-in root document.
    static QUrl defaultSource();
    // Where the window title comes from ("common/name").
    static QString apConfigPath();

    // Whether controllers made from now on load the root document without the parts of the
    // scene its first frame does not show; the program then makes them right after that
    // frame (the root's makeScene()). Off unless set: everything else gets the whole scene.
    static void setSceneAfterFirstFrame(bool later);
    // The name published before the root document loads when its parts are made later.
    static constexpr const char* kSceneLaterName = "sceneAfterFirstFrame";

    // host: the host window; hid: the transport published as `hid`; source: the root
    // document, empty for defaultSource().
    Ui_Controler(QWidget* host, Hid_Thread* hid, const QUrl& source = QUrl());

    // Guarded: the controller is deleted later than the window and its view.
    QPointer<QWidget> hostWindow;
    QPointer<myQQuickView> view;

public slots:
    // Closes the host window, which ends the application.
    void onMinimize();
    void onXChanged(int x);
    void onYChanged(int y);
    // Locks the documents' UI for busyTime ms (root function "setProtectUI", direct call).
    void setBusy(int busyTime);
    void setBusy();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // On Wayland: hands the drag under way to the compositor's move and says so.
    bool compositorMoves();

    // The compositor was asked to move the window during the current press.
    bool m_moveAsked = false;
};
