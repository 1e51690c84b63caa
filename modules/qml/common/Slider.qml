import QtQuick 2.15

// Eight positions over seven cells: position n lights cells 1..n, position 0 none.
StepSlider {
    currentIndex: 7
    baseSource: mainIten.sourceSlider
    fillerSource0: mainIten.sourceSliderFiller0
    fillerSource1: mainIten.sourceSliderFiller1
    cellCount: 7
    firstCell: 1
    areaX: 5
    areaY: 1
    areaWidth: 141
    areaHeight: 21
    // Seven cells, each overlapping the next by 1 px.
    cellWidth: 21
    cellPitch: 20
}
