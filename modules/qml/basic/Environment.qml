import QtQuick 2.15

// Window background: the skin's picture or the user's, scaled to the window, and the frame
// drawn over it at its own size. Both are decoded off the GUI thread, and only once the scene
// shows and its logo has begun to fade in (the root's picturesWanted): they fade in after the
// logo's steps, so the first frame neither waits for them nor shares the processor with their
// decoding. A user's picture may be large.
Item {
    id: environment
    width: 1000
    height: 600

    // Set once, half a step into the start-up sequence.
    readonly property bool picturesWanted: mainIten.picturesWanted

    // The skin's background comes with its frame already drawn over it (framedBackground.png,
    // made from the two when the skin is rendered): one window-sized picture in memory
    // instead of two. Only a user's picture needs the frame drawn over it here.
    Image {
        objectName: "backgroundPicture"
        anchors.fill: parent
        asynchronous: true
        source: !environment.picturesWanted ? ""
                : isCustomBackground ? sourceCustomBackground : sourceFramedBackground
    }
    Image {
        objectName: "framePicture"
        asynchronous: true
        source: environment.picturesWanted && isCustomBackground ? sourceFrameBackground : ""
    }
}
