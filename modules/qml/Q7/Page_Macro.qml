import QtQuick 2.15

// Macro editor page (page 1). It does not follow ALL RESET and ALL SAVE.
DevicePage {
    labelIndex: 75
    followsTotalButtons: false
}
