import QtQuick 2.15

// The two side decorations, each centred on its point; lies above the page area.
Item {
    width: 1000
    height: 600

    Image {
        source: mainIten.laterPicture(sourceDecoration1)
        x: 78 - width / 2
        y: 93 - height / 2
    }
    Image {
        source: mainIten.laterPicture(sourceDecoration2)
        x: 923 - width / 2
        y: 93 - height / 2
    }
}
