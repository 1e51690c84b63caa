.pragma library

// 1 + the number of the lowest set bit among bits 0..7 of the value taken as unsigned, or 0
// when none of those bits is set: 1 -> 1, 2 -> 2, 8 -> 4, 0x80 -> 8, 0 and 0x100 -> 0.
function logByte(intByte) {
    var bits = (intByte >>> 0) & 0xFF
    for (var bit = 0; bit < 8; ++bit) {
        if (bits & (1 << bit))
            return bit + 1
    }
    return 0
}
