import QtQuick 2.15

// Lighting page (page 2).
DevicePage {
    labelIndex: 76

    function initUI(deviceApConfig) {
    }
    function refreshUI() {
    }
}
