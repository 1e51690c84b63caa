import QtQuick 2.15

// A radio button: a click reports `index` and changes nothing itself; the owner binds
// `isSelect` to its own choice.
CheckBase {
    id: control

    property int index: 0

    signal clicked(int index)

    Accessible.role: Accessible.RadioButton

    onActivated: clicked(index)
}
