import QtQuick 2.15

// Red, green and blue number fields, side by side (`columns` 3) or one above the other
// (`columns` 1). A click anywhere on a field, its caption included, starts an entry with the
// number selected. A field commits when it loses the focus (Return or Enter, a press on an
// empty part of the window, the root's commitEdits before the view is locked, or commit()):
// a number beyond 255 commits as 255, and the field then shows what was committed; a field
// left empty keeps its previous value.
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
        function onCommitEdits() { rgbFields.commit() }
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
            function startEdit() {
                input.forceActiveFocus()
                input.selectAll()
            }
            Accessible.role: Accessible.EditableText
            Accessible.name: modelData.trim()
            Text {
                id: caption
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
                anchors.fill: parent
                anchors.rightMargin: 2
                leftPadding: caption.x + caption.width
                horizontalAlignment: TextInput.AlignRight
                verticalAlignment: TextInput.AlignVCenter
                text: String(rgbFields.values[index])
                maximumLength: 3
                // Digits only; the range is applied on commit. A range validator would hold
                // back Return on "999" until the focus left by other means.
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
                color: activeFocus ? globalSetting_color : globalSetting_color_enable
                font.family: "Arial"
                font.pixelSize: 11
                selectByMouse: true
                onAccepted: focus = false
                // Three digits fill the field: a click replaces the number rather than
                // placing a cursor behind which nothing more fits.
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.IBeamCursor
                    onPressed: field.startEdit()
                }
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
