// The presentation's tune: six channels, six synthesised samples, three
// 64-row patterns played as A B A C, about 31 seconds before it loops.
#ifndef POMREL_TOOLS_VELKO_TUNE_H
#define POMREL_TOOLS_VELKO_TUNE_H

#include "it_writer.h"

ItModule ComposeVelkoTune();

#endif
