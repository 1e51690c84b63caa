/*
 * Scrambles and unscrambles an 8-byte block in place. Scrambling swaps byte pairs, XORs bytes 1 to
 * 6 with the code, rotates the block left by 3 bits as one 64-bit number, then adds each key byte
 * with its nibbles swapped. Unscrambling undoes these steps in reverse order, so it restores the
 * block for the same code and key.
 */
#include "blockscrambler.h"

#include <utility>

namespace BlockScrambler
{

const unsigned char kKeyTable[8] = {'T', 'q', 'W', 'm', 'P', 'z', 'K', 'b'};

namespace
{

unsigned char swapNibbles(unsigned char x)
{
    // The shift happens in int and the cast drops the high bits, so 0x3A becomes 0xA3.
    return static_cast<unsigned char>((x << 4) | (x >> 4));
}

void swapPairs(unsigned char b[8])
{
    // The four swaps touch disjoint positions, so applying swapPairs twice restores the block;
    // unscramble relies on this.
    std::swap(b[0], b[5]);
    std::swap(b[1], b[4]);
    std::swap(b[2], b[7]);
    std::swap(b[3], b[6]);
}

void xorCode(unsigned char b[8], const unsigned char code[8])
{
    // Bytes 0 and 7 stay unchanged; XOR with the same code undoes itself.
    for (int i = 1; i <= 6; ++i)
        b[i] ^= code[i];
}

// The block is one 64-bit number with b[0] as its most significant byte.
unsigned long long load(const unsigned char b[8])
{
    unsigned long long v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | b[i];
    return v;
}

void store(unsigned long long v, unsigned char b[8])
{
    for (int i = 7; i >= 0; --i) {
        b[i] = static_cast<unsigned char>(v & 0xFF);
        v >>= 8;
    }
}

} // namespace

void scramble(unsigned char block[8], const unsigned char code[8], const unsigned char key[8])
{
    swapPairs(block);
    xorCode(block, code);
    const unsigned long long v = load(block);
    // The top 3 bits wrap around to the bottom; the right rotation by 3 in unscramble reverses
    // this.
    store((v << 3) | (v >> 61), block);
    for (int j = 0; j < 8; ++j)
        block[j] = static_cast<unsigned char>(block[j] + swapNibbles(key[j]));
}

void unscramble(unsigned char block[8], const unsigned char code[8], const unsigned char key[8])
{
    // Subtraction wraps modulo 256 and undoes scramble's addition: 0x10 minus 0x20 gives 0xF0.
    for (int j = 0; j < 8; ++j)
        block[j] = static_cast<unsigned char>(block[j] - swapNibbles(key[j]));
    const unsigned long long v = load(block);
    store((v >> 3) | (v << 61), block);
    xorCode(block, code);
    swapPairs(block);
}

} // namespace BlockScrambler
