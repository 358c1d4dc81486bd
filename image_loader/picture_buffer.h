// What the four decoders share: the one place that sizes and allocates a
// picture, and progress reporting.
#ifndef POMREL_IMAGE_LOADER_PICTURE_BUFFER_H
#define POMREL_IMAGE_LOADER_PICTURE_BUFFER_H

#include <stdint.h>

class ImageLoader;

// True when a width x height picture is within the loader's largest side;
// otherwise prints "(tag) picture too large: ..." and is false. Each decoder
// asks it before it allocates, so that a small file cannot ask for gigabytes.
bool FitsLargestTexture(const ImageLoader* loader, const char* tag, uint64_t width,
                        uint64_t height);

// Gives the loader a zero-filled buffer of height rows of rowBytes each, so
// that rows a short file never delivers hold no stale memory. An empty
// picture still gets a buffer. False when the size does not fit 32 bits, is
// larger than an RGBA picture of the largest side, or cannot be allocated;
// the loader then holds no pixels.
bool AllocatePicture(ImageLoader* loader, uint64_t width, uint64_t height, uint64_t rowBytes);

// The same without clearing, for a decoder that writes every byte itself:
// clearing a picture that is then overwritten costs a pass over all of it.
bool AllocateUnclearedPicture(ImageLoader* loader, uint64_t width, uint64_t height,
                              uint64_t rowBytes);

// Releases any pixels and empties the description, so that nothing of a
// picture that could not be decoded reaches a texture.
void DiscardPicture(ImageLoader* loader);

// Releases any pixels, keeping the description.
void ReleasePixels(ImageLoader* loader);

// Reports floor(done * 100 / total) when the loader has a callback.
void ReportProgress(const ImageLoader* loader, uint64_t done, uint64_t total, int index);

#endif
