// The peer decoders, each used the way its documentation shows: a file in, a
// freshly allocated picture out. Every one returns nullptr on failure; release
// the picture with free() except where noted.
#ifndef POMREL_BENCH_PEER_DECODERS_H
#define POMREL_BENCH_PEER_DECODERS_H

struct PeerPicture {
  unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  bool bottomUp = false;  // rows from the bottom of the picture first, like the loader's
};

// stb_image's own orientation (top row first), the file's channel count.
// Release with stbi_image_free.
PeerPicture StbLoad(const char* path);
void StbFree(PeerPicture* picture);

// The file read into memory, then tjDecompress2 to RGB, bottom row first.
PeerPicture TurboJpegLoad(const char* path);

// libpng's simplified API to RGB or RGBA (channels 3 or 4), bottom row first
// through a negative row stride.
PeerPicture LibpngSimplifiedLoad(const char* path, int channels);

// libspng from the open file to RGB8 or RGBA8, top row first.
PeerPicture SpngLoad(const char* path, int channels);

#endif
