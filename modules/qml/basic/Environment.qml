import QtQuick 2.15

// Window background: the skin's picture or the user's, scaled to the window, and the frame
// drawn over it at its own size. Both are decoded off the GUI thread: they fade in at
// start-up anyway, and a user's picture may be large.
Item {
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        asynchronous: true
        source: isCustomBackground ? sourceCustomBackground : sourceBackground
    }
    Image {
        asynchronous: true
        source: sourceFrameBackground
    }
}
