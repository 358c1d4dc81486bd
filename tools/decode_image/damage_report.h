// What decode-image says about a picture the loader decoded from a damaged
// file: the file ended before the picture's last row, or its codec reported
// the data damaged.
#ifndef POMREL_TOOLS_DECODE_IMAGE_DAMAGE_REPORT_H
#define POMREL_TOOLS_DECODE_IMAGE_DAMAGE_REPORT_H

#include <string>

#include "image_loader.h"

// What is missing from the picture the loader holds, and why, in one
// sentence without a full stop; "" when the file gave all of it.
std::string DamageReport(const ImageLoader& loader);

#endif
