import QtQuick 2.15

// Red, green and blue number fields, side by side (`columns` 3) or one above the other
// (`columns` 1). A field commits when it loses the focus
// (Return, a press on an empty part of the window, or commit()); a field left empty keeps
// its previous value.
Grid {
    id: rgbFields
    columns: 3
    spacing: 3
    signal committed(int r, int g, int b)
    property var values: [0, 0, 0]
    // Object names of the fields: this prefix and "R", "G" or "B".
    property string fieldNamePrefix: "field"

    function setValues(r, g, b) {
        values = [r, g, b]
    }

    // Ends an edit in progress; its value is committed by the loss of focus.
    function commit() {
        for (var i = 0; i < fieldRepeater.count; ++i)
            fieldRepeater.itemAt(i).endEdit()
    }

    function take(channel, textValue) {
        var v = values.slice()
        if (textValue !== "")
            v[channel] = Math.max(0, Math.min(255, parseInt(textValue, 10)))
        values = v
        committed(v[0], v[1], v[2])
    }

    Connections {
        target: mainIten
        function onEmptyAreaPressed() { rgbFields.commit() }
    }

    Repeater {
        id: fieldRepeater
        model: ["R ", "G ", "B "]
        delegate: Image {
            id: field
            objectName: rgbFields.fieldNamePrefix + modelData.trim()
            source: sourceInputValue
            width: 39
            function endEdit() {
                input.focus = false
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: modelData.trim()
            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                text: modelData
                color: globalSetting_color_disable
                font.family: "Arial"
                font.pixelSize: 11
                font.bold: true
            }
            TextInput {
                id: input
                objectName: "input"
                anchors.right: parent.right
                anchors.rightMargin: 2
                anchors.verticalCenter: parent.verticalCenter
                horizontalAlignment: TextInput.AlignRight
                text: String(rgbFields.values[index])
                maximumLength: 3
                validator: IntValidator { bottom: 0; top: 255 }
                color: activeFocus ? globalSetting_color : globalSetting_color_enable
                font.family: "Arial"
                font.pixelSize: 11
                selectByMouse: true
                onAccepted: focus = false
                onActiveFocusChanged: {
                    if (!activeFocus) {
                        rgbFields.take(index, text)
                        text = Qt.binding(function() { return String(rgbFields.values[index]) })
                    }
                }
            }
        }
    }
}
