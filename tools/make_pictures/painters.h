/*
 * Declares the painters, each returning a finished canvas of the given size.
 */
#ifndef POMREL_TOOLS_PAINTERS_H
#define POMREL_TOOLS_PAINTERS_H

#include "canvas.h"

Canvas PaintQuorvane(int width, int height);
Canvas PaintBoat(int width, int height);

#endif
