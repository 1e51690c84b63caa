import QtQuick 2.15

// Busy text shown while the view is locked; it blinks for as long as it is busy.
Text {
    textFormat: Text.PlainText
    id: busyIndicator
    property bool isBusy: false

    function setBusy(busy) {
        isBusy = busy
    }

    visible: isBusy
    text: "LOADING ......"
    color: globalSetting_color
    font.family: globalSetting_fontFamily
    font.pixelSize: globalSetting_size
    font.bold: true

    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.ignored: !isBusy

    SequentialAnimation {
        id: blinkAnimation
        running: busyIndicator.isBusy
        loops: Animation.Infinite
        NumberAnimation { target: busyIndicator; property: "opacity"; from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { target: busyIndicator; property: "opacity"; from: 0.2; to: 1.0; duration: 400 }
    }
}
