import QtQuick 2.15

// Button assignment page (page 0).
DevicePage {
    labelIndex: 74
}
