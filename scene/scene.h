// The presentation scene: one textured quad, the keys, and the run time.
#ifndef POMREL_SCENE_SCENE_H
#define POMREL_SCENE_SCENE_H

#include "display_records.h"

// The pictures SceneStart loads from the working folder: the one on the quad,
// and a second one that is loaded and never drawn.
static const char* const kPresentationPicture = "quorvane.bmp";
static const char* const kSecondPicture = "boat.bmp";

BOOL SceneStart(DisplayWindow* display, KeyTable* keys);
void SceneStep(DWORD elapsedMilliseconds);
void SceneRender(void);
void SceneStop(void);

#endif
