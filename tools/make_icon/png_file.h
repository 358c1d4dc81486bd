// Canvases as 8-bit RGB PNG files, without a time or any other ancillary
// chunk, so that one canvas always gives the same bytes.
#ifndef POMREL_TOOLS_PNG_FILE_H
#define POMREL_TOOLS_PNG_FILE_H

#include <string>

#include "canvas.h"
#include "file_bytes.h"

// The PNG file's bytes; empty when libpng fails.
Bytes PngFile(const Canvas& canvas);

#endif
