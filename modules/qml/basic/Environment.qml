import QtQuick 2.15

// Window background: the skin's picture or the user's, scaled to the window, and the frame
// drawn over it at its own size.
Item {
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        source: isCustomBackground ? sourceCustomBackground : sourceBackground
    }
    Image {
        source: sourceFrameBackground
    }
}
