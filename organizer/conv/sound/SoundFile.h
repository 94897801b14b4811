#pragma once
// Organizer sound files and the two other forms the converter reads.
//
// Kinds, told by the first four bytes:
//   0 ".orv" little-endian, 20-byte header: magic, version (0x10 written; a
//     high nibble above 1 is refused), channels (1 byte), sample format (2),
//     rate (4), data length (4), further header bytes (4; the data follows
//     them). Formats 0-3.
//   1 ".snd" big-endian Sun/NeXT header: magic, data offset (24 written),
//     data size (all bits set: up to the end of the file), encoding (1 mu-law,
//     2 8-bit linear, 3 16-bit linear), rate, channels. Formats 0-2.
//   2 "RIFF" little-endian 44-byte PCM WAVE header; channels, rate and bits at
//     their places in it; chunks before "data" are skipped. Formats 0-1.
// Sample formats: 0 16-bit linear, 1 8-bit linear (signed in .orv and .snd,
// unsigned with 128 as silence in WAVE), 2 mu-law, 3 GSM 06.10 in 65-byte
// blocks (GsmBlocks.h). Only one channel is accepted.
#include <cstdint>
#include <cstdio>

enum SoundKind { SOUND_ORV = 0, SOUND_SND = 1, SOUND_WAVE = 2 };
enum SoundFormat { SOUND_LINEAR16 = 0, SOUND_LINEAR8 = 1, SOUND_MULAW = 2, SOUND_GSM = 3 };

// Errors of opening a conversion.
enum SoundError {
  ERR_fileID = -1,
  ERR_compID = -2,
  ERR_Version = -10,
  ERR_Format = -11,
  ERR_Channel = -12,
  ERR_Sfconv = -13,
  ERR_FileRead = -14,
  ERR_FileWrite = -15,
};

struct SoundDescription {
  int kind = SOUND_WAVE;
  int format = SOUND_LINEAR16;
  uint32_t rate = 0;
  int channels = 1;
  uint32_t dataOffset = 0;
  uint32_t dataLength = 0;  // UINT32_MAX: up to the end of the file
  int unitBytes = 2;        // 2, 1, 1 or 65 for formats 0-3
};

// Bytes per unit of a sample format.
int SoundUnitBytes(int format);
// Reads and checks the header at the stream's start and leaves the stream at
// the data; 0 or an error code.
int ReadSoundHeader(FILE* in, SoundDescription& out);
// Writes the header of a description at the stream's position; 0 or
// ERR_FileWrite. Checks the format against the kind (ERR_compID).
int WriteSoundHeader(FILE* out, const SoundDescription& description);
// Whether an output kind may be written at a rate class.
bool SoundRateAllowed(int kind, int format, uint32_t rate);
