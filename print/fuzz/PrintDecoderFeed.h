#pragma once
// One input through an organizer memo decoder, as its fuzz target and the
// unit tests' replay of its seeds and findings both send it.
//
// The ink stream (CInkData) is laid out and drawn as the memo pane shows it
// (lines of 320 x 16) and at a line size the input's length picks (narrow
// and low lines, below the 3 pixels a glyph is drawn in too): the height
// the layout answers is the height the drawing used, within the most lines
// a stream is laid out on, and each layout's counted work within a few
// steps a byte.
//
// The picture (COImageData) is taken or refused as a whole: a refused
// record holds nothing; a taken one has the size its header gives, and
// what it unpacks to has that size, lies within what its record's check
// lets its data make, and is the image drawn, bit for bit.
//
// A crash, a read outside the record or undefined behaviour is the
// sanitizers' to catch; a run past its time or memory libFuzzer's.
#include <cstddef>
#include <cstdint>
#include <string>

enum class EPrintDecoder { kInk, kOrganizerImage };

// What went wrong, in words; empty when nothing did.
std::string FeedPrintDecoder(EPrintDecoder decoder, const uint8_t* data, size_t size);
