// Scaling a canvas down by area: each new pixel is the mean of the old
// pixels it covers, weighted by how much of each it covers.
#ifndef POMREL_TOOLS_SCALE_CANVAS_H
#define POMREL_TOOLS_SCALE_CANVAS_H

#include "canvas.h"

// width and height no larger than the canvas's own.
Canvas ScaleDown(const Canvas& canvas, int width, int height);

#endif
