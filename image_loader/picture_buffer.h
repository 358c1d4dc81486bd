// What the four decoders share: the one place that sizes and allocates a
// picture, the record of what they took from the file, and progress
// reporting.
#ifndef POMREL_IMAGE_LOADER_PICTURE_BUFFER_H
#define POMREL_IMAGE_LOADER_PICTURE_BUFFER_H

#include <stdint.h>

class ImageLoader;
struct ImageLimits;

// Each decoder sizes its picture in these two steps; tag names the format in
// the log ("bmp"). When a step fails it prints why, discards the picture
// (DiscardPicture) and is false, and the decoder only cleans up its own.

// True when a width x height picture is within the largest side of the
// decode's limits; otherwise "(tag) picture too large: ...". Asked before
// anything is allocated, so that a small file cannot ask for gigabytes.
bool AcceptPictureSize(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                       uint64_t width, uint64_t height);

// Gives the loader a zero-filled buffer of height rows of rowBytes each, so
// that rows a short file never delivers hold no stale memory. An empty
// picture still gets a buffer. Fails, with "(tag) size not supported, width:
// W, height: H", when the size does not fit 32 bits, is larger than the
// limits' largest picture, or cannot be allocated.
bool AllocatePicture(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                     uint64_t width, uint64_t height, uint64_t rowBytes);

// The same without clearing, for a decoder that writes every byte itself:
// clearing a picture that is then overwritten costs a pass over all of it.
bool AllocateUnclearedPicture(ImageLoader* loader, const ImageLimits* limits, const char* tag,
                              uint64_t width, uint64_t height, uint64_t rowBytes);

// Releases any pixels and empties the description, so that nothing of a
// picture that could not be decoded reaches a texture.
void DiscardPicture(ImageLoader* loader);

// Releases any pixels, keeping the description.
void ReleasePixels(ImageLoader* loader);

// Forgets what an earlier decode took from its file (rowsFromFile,
// codecComplaint); each decoder starts with it.
void StartDamageRecord(ImageLoader* loader);

// Reports floor(done * 100 / total) when the loader has a callback.
void ReportProgress(const ImageLoader* loader, uint64_t done, uint64_t total, int index);

#endif
