import QtQuick 2.15

// Eleven positions over eleven cells: position n lights cells 0..n, so position 0 lights one.
StepSlider {
    currentIndex: 5
    baseSource: mainIten.sourceSlider_11_BASE
    fillerSource0: mainIten.sourceSlider_11_FILLER_0
    fillerSource1: mainIten.sourceSlider_11_FILLER_1
    cellCount: 11
    firstCell: 0
    areaX: 3
    areaY: 7
    areaWidth: 309
    areaHeight: 10
    // Eleven cells 2 px apart, one every 28 px.
    cellWidth: 26
    cellPitch: 28
}
