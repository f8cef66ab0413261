#pragma once

#include <cstddef>
#include <vector>

// JPEG files made to cost a decoder as much as libjpeg lets them for their size, for the loader's
// tests, benchmarks and fuzz seeds. Each starts as a flat grey progressive 4:2:0 picture from the
// project's writer, declared `side` x `side` (a multiple of 16) and cut after its first scan, the
// DC of all three components; what follows is written here. The luma scans below visit
// (side / 8)^2 blocks each.
namespace costly {

using Bytes = std::vector<unsigned char>;

// The writer's file cut after its first scan, with tables of one 1-bit code each: DC table 2
// codes the largest difference (11 bits follow), AC table 2 a coefficient of 1, AC table 3 the
// longest end-of-band run (32767 blocks).
Bytes ProgressiveHead(int side);

enum class ScanKind { DcFirst, DcRefinement, AcFirst, AcRefinement };

// `scans` luma scans of one kind after the head, AC scans over all 63 coefficients. Without data
// a scan is its header alone, and the decoder skips every block once it finds no data. With data
// each is the costliest libjpeg lets it be: the largest DC difference in each block (12 bits);
// one correction bit a block; all 63 coefficients set (16 bytes a block); or, after one such
// first scan, a correction bit for each of the 63 coefficients in end-of-band runs (8 bytes a
// block).
Bytes RepeatedScans(int side, ScanKind kind, bool withData, int scans);
// Scans whose data is end-of-band runs alone, over blocks whose coefficients are all zero: a few
// bytes for every block, which a first scan passes over and a refinement walks coefficient by
// coefficient.
Bytes EndOfBandRunScans(int side, ScanKind kind, int scans);
// A restart after every block and no data but the markers (2 bytes a block): each restart gives
// the decoder a fresh start, and it decodes one block from zero bits, all 63 coefficients of an
// AC first scan, or a zero correction bit for each of them in a refinement.
Bytes RestartEveryBlock(int side, ScanKind kind, int scans);

// `scans` scans of one kind without data, after a restart interval of one MCU: no restart marker
// is found at any restart point, and each costs the decoder its search all the same.
Bytes EmptyScansWithRestarts(int side, ScanKind kind, int scans);
// A first AC scan with a restart after every block whose data begins with a reserved marker
// (0xFF 0x02) and what would be its length, covering `hidden` empty refinement scans up to the
// end marker: a reader that takes the marker as a segment skips them, while libjpeg passes over
// the marker at the first restart point and decodes every one.
Bytes HiddenScans(int side, int hidden);
// The writer's baseline file with a restart after every MCU, declared side x side, whose frame
// gives its three components the ids 1, 2 and 1 (the third sampled 3 x 3) and whose scan lists
// ids 2 and 1: libjpeg takes the second and the third component for it, ten blocks an MCU.
Bytes SharedComponentIds(int side);

// `count` restart markers between the first scan and the end, outside any scan.
Bytes RestartMarkers(int side, std::size_t count);
// `count` fill bytes (0xFF) before the end marker.
Bytes FillBytes(int side, std::size_t count);
// A small baseline picture with `count` empty comment segments before its frame header.
Bytes HeaderMarkers(std::size_t count);

// The arithmetic-coded kind: the writer's arithmetic progressive file, declared side x side, cut
// after its first scan, then `scans` empty refinements of the 63 luma AC coefficients.
Bytes ArithmeticEmptyRefinements(int side, int scans);

}  // namespace costly
