// Little-endian header fields, as BMP and TGA store them.
#ifndef POMREL_IMAGE_LOADER_LITTLE_ENDIAN_H
#define POMREL_IMAGE_LOADER_LITTLE_ENDIAN_H

#include <stdint.h>

// The bytes 0x34 0x12 give 0x1234, whatever the machine's byte order or the address's alignment.
static inline uint16_t ReadU16(const unsigned char* bytes) {
  return (uint16_t)(bytes[0] | (bytes[1] << 8));
}

static inline uint32_t ReadU32(const unsigned char* bytes) {
  // Widened before shifting, since a top byte of 0x80 or more would overflow a signed int.
  return (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
         ((uint32_t)bytes[3] << 24);
}

static inline int32_t ReadS32(const unsigned char* bytes) { return (int32_t)ReadU32(bytes); }

#endif
