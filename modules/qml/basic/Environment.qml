import QtQuick 2.15

// Window background: the skin's picture or the user's, scaled to the window, and the frame
// drawn over it at its own size. Both are decoded off the GUI thread, and only once the scene
// shows and its logo has begun to fade in: they fade in after the logo's steps, so the first
// frame neither waits for them nor shares the processor with their decoding. A user's picture
// may be large.
Item {
    id: environment
    width: 1000
    height: 600

    // Set once, half a step into the start-up sequence.
    property bool picturesWanted: false

    Timer {
        running: mainIten.visible && !environment.picturesWanted
        interval: animation_speed / 2
        onTriggered: environment.picturesWanted = true
    }

    Image {
        anchors.fill: parent
        asynchronous: true
        source: !environment.picturesWanted ? ""
                : isCustomBackground ? sourceCustomBackground : sourceBackground
    }
    Image {
        asynchronous: true
        source: environment.picturesWanted ? sourceFrameBackground : ""
    }
}
