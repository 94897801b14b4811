/*
 * Reads and writes the headers of the three sound kinds. ReadSoundHeader takes the first four
 * bytes and picks the reader for that kind, which goes on from byte 4, fills the description and
 * leaves the stream at the first data byte. WriteSoundHeader builds the same layouts in one zeroed
 * buffer and writes it in a single call. Numbers are put together byte by byte, so the byte order
 * of the host plays no part.
 */
#include "SoundFile.h"

#include <cstring>

namespace {

// Only the top byte is widened first: 0x80 << 24 would not fit an int, while the three lower
// shifts do.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Be32(const uint8_t* p) { return (uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }

void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutLe16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

bool ReadExact(FILE* in, uint8_t* buf, size_t n) { return std::fread(buf, 1, n, in) == n; }

// Skips n bytes by reading, so that pipes and short files behave alike.
bool Skip(FILE* in, uint64_t n) {
  uint8_t buf[512];
  while (n > 0) {
    size_t step = n < sizeof buf ? static_cast<size_t>(n) : sizeof buf;
    if (std::fread(buf, 1, step, in) != step) return false;
    n -= step;
  }
  return true;
}

// Works on the 16 bytes behind the magic, so h[n] is file byte n + 4.
int ReadOrv(FILE* in, SoundDescription& d) {
  uint8_t h[16];
  if (!ReadExact(in, h, sizeof h)) return ERR_FileRead;
  if ((h[0] >> 4) > 1) return ERR_Version;
  d.channels = h[1];
  d.format = Le16(h + 2);
  d.rate = Le32(h + 4);
  d.dataLength = Le32(h + 8);
  const uint32_t extra = Le32(h + 12);
  if (d.format > SOUND_GSM) return ERR_compID;
  if (!Skip(in, extra)) return ERR_FileRead;
  // 4 magic bytes and the 16 read here, then the extra ones just skipped.
  d.dataOffset = 20 + extra;
  return 0;
}

int ReadSnd(FILE* in, SoundDescription& d) {
  uint8_t h[20];
  if (!ReadExact(in, h, sizeof h)) return ERR_FileRead;
  const uint32_t offset = Be32(h);
  d.dataLength = Be32(h + 4);
  switch (Be32(h + 8)) {
    case 1: d.format = SOUND_MULAW; break;
    case 2: d.format = SOUND_LINEAR8; break;
    case 3: d.format = SOUND_LINEAR16; break;
    default: return ERR_compID;
  }
  d.rate = Be32(h + 12);
  d.channels = static_cast<int>(Be32(h + 16));
  // 24 bytes are consumed by now, 4 of magic and 20 here. A smaller offset is taken as 24, as the
  // stream is not moved back.
  if (offset > 24 && !Skip(in, offset - 24)) return ERR_FileRead;
  d.dataOffset = offset > 24 ? offset : 24;
  return 0;
}

int ReadRiff(FILE* in, SoundDescription& d) {
  uint8_t h[40];  // the 44-byte header behind "RIFF"
  if (!ReadExact(in, h, sizeof h)) return ERR_FileRead;
  d.channels = Le16(h + 18);
  d.rate = Le32(h + 20);
  const int bits = Le16(h + 30);
  if (bits == 16)
    d.format = SOUND_LINEAR16;
  else if (bits == 8)
    d.format = SOUND_LINEAR8;
  else
    return ERR_compID;
  uint64_t offset = 44;
  // The first chunk header, at file byte 36, is already in h; later ones land in next. A 26-byte
  // chunk before the data moves the offset from 44 to 44 + 26 + 8 = 78. A file that ends without a
  // data chunk fails a read in the loop and gives ERR_Format.
  const uint8_t* chunk = h + 32;
  uint8_t next[8];
  while (std::memcmp(chunk, "data", 4) != 0) {
    const uint32_t size = Le32(chunk + 4);
    // Widened before the addition, so a size of 0xFFFFFFFF gives 0x100000000 and does not wrap to
    // 0.
    const uint64_t skip = uint64_t{size} + (size & 1);  // chunks are padded to even sizes
    if (!Skip(in, skip) || !ReadExact(in, next, sizeof next)) return ERR_Format;
    offset += skip + 8;
    chunk = next;
  }
  if (offset > UINT32_MAX) return ERR_Format;
  d.dataLength = Le32(chunk + 4);
  d.dataOffset = static_cast<uint32_t>(offset);
  return 0;
}

}  // namespace

int SoundUnitBytes(int format) {
  switch (format) {
    case SOUND_LINEAR16: return 2;
    case SOUND_GSM: return 65;
    default: return 1;
  }
}

int ReadSoundHeader(FILE* in, SoundDescription& out) {
  uint8_t magic[4];
  if (!ReadExact(in, magic, 4)) return ERR_FileRead;
  // Filled apart from out, which is assigned only once the checks have passed.
  SoundDescription d;
  int status;
  if (std::memcmp(magic, ".orv", 4) == 0) {
    d.kind = SOUND_ORV;
    status = ReadOrv(in, d);
  } else if (std::memcmp(magic, ".snd", 4) == 0) {
    d.kind = SOUND_SND;
    status = ReadSnd(in, d);
  } else if (std::memcmp(magic, "RIFF", 4) == 0) {
    d.kind = SOUND_WAVE;
    status = ReadRiff(in, d);
  } else {
    return ERR_fileID;
  }
  if (status != 0) return status;
  if (d.channels != 1) return ERR_Channel;
  d.unitBytes = SoundUnitBytes(d.format);
  out = d;
  return 0;
}

int WriteSoundHeader(FILE* out, const SoundDescription& d) {
  // Highest format of each kind; formats are numbered so that each kind takes a run from 0. The
  // check also keeps the index into encodings below within its three entries.
  static const int maxFormat[3] = {SOUND_GSM, SOUND_MULAW, SOUND_LINEAR8};
  if (d.kind < 0 || d.kind > 2) return ERR_fileID;
  if (d.format < 0 || d.format > maxFormat[d.kind]) return ERR_compID;
  uint8_t h[44] = {};
  size_t size = 0;
  if (d.kind == SOUND_ORV) {
    std::memcpy(h, ".orv", 4);
    // High nibble 1 is the highest ReadOrv takes. Bytes 16-19 stay zero, which means no further
    // header bytes.
    h[4] = 0x10;
    h[5] = 1;
    PutLe16(h + 6, static_cast<uint16_t>(d.format));
    PutLe32(h + 8, d.rate);
    PutLe32(h + 12, d.dataLength);
    size = 20;
  } else if (d.kind == SOUND_SND) {
    // Reverse of the switch in ReadSnd: format 0 is written as 3, 1 as 2 and 2 as 1.
    static const uint32_t encodings[3] = {3, 2, 1};
    std::memcpy(h, ".snd", 4);
    PutBe32(h + 4, 24);
    PutBe32(h + 8, d.dataLength);
    PutBe32(h + 12, encodings[d.format]);
    PutBe32(h + 16, d.rate);
    PutBe32(h + 20, 1);
    size = 24;
  } else {
    const uint16_t bytes = d.format == SOUND_LINEAR16 ? 2 : 1;
    std::memcpy(h, "RIFF", 4);
    // Counts what follows this field: 44 - 8 = 36 header bytes and the data, so 1000 data bytes
    // give 1036.
    PutLe32(h + 4, d.dataLength + 36);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLe32(h + 16, 16);
    PutLe16(h + 20, 1);
    PutLe16(h + 22, 1);
    PutLe32(h + 24, d.rate);
    PutLe32(h + 28, d.rate * bytes);
    PutLe16(h + 32, bytes);
    PutLe16(h + 34, static_cast<uint16_t>(bytes * 8));
    std::memcpy(h + 36, "data", 4);
    PutLe32(h + 40, d.dataLength);
    size = 44;
  }
  return std::fwrite(h, 1, size, out) == size ? 0 : ERR_FileWrite;
}

// GSM passes at 8000 only. Whether the kind takes the format at all is left to WriteSoundHeader:
// GSM at 8000 is allowed for .snd here and refused there with ERR_compID.
bool SoundRateAllowed(int kind, int format, uint32_t rate) {
  if (format == SOUND_GSM && rate != 8000) return false;
  switch (kind) {
    case SOUND_ORV:
      return rate == 8000 || rate == 11025 || rate == 16000 || rate == 22050 || rate == 24000;
    case SOUND_SND: {
      static const uint32_t classes[] = {8000, 9600, 11025, 16000, 18900, 22050, 32000, 37800, 44100, 48000};
      for (uint32_t c : classes)
        if (rate == c) return true;
      return false;
    }
    case SOUND_WAVE:
      return rate == 8000 || rate == 11025 || rate == 22050;
    default:
      return false;
  }
}
