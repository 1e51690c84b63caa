import QtQuick 2.15

// Sensor page (page 3). Its z is 1 while its DPI value menu is open, which lifts the page area.
DevicePage {
    labelIndex: 86
}
