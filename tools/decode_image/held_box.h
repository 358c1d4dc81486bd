// The loader's message boxes in decode-image. The loader shows a box only
// when it cannot open the picture, and the tool then says so in a line of
// its own that names the file and why; the box is held rather than shown as
// a second line for the same error.
#ifndef POMREL_TOOLS_DECODE_IMAGE_HELD_BOX_H
#define POMREL_TOOLS_DECODE_IMAGE_HELD_BOX_H

#include <string>

// The box the loader showed last, as "caption: text", or ""; forgotten once taken.
std::string TakeHeldBox();

#endif
