import QtQuick 2.15

// A check box: a click turns it over and reports the new state.
CheckBase {
    id: control

    signal clicked(bool select)

    Accessible.role: Accessible.CheckBox

    onActivated: {
        isSelect = !isSelect
        clicked(isSelect)
    }
}
