// The presentation scene: one textured quad, the keys, and the run time.
#ifndef POMREL_SCENE_SCENE_H
#define POMREL_SCENE_SCENE_H

#include "display_records.h"

BOOL SceneStart(DisplayWindow* display, KeyTable* keys);
void SceneStep(DWORD elapsedMilliseconds);
void SceneRender(void);
void SceneStop(void);
void SampleSecond(void);

#endif
