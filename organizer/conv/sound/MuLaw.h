#pragma once
// ITU-T G.711 mu-law: 8-bit codes to 16-bit linear samples and back (14-bit
// magnitude with the bias 33 when compressing).
#include <cstdint>

int16_t MuLawToLinear(uint8_t code);
uint8_t LinearToMuLaw(int16_t sample);
