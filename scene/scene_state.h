// The scene's module state, kept by scene.cpp and read by the scene's tests,
// and the clock sample SceneRender takes on every frame, which the tests also
// take directly.
#ifndef POMREL_SCENE_SCENE_STATE_H
#define POMREL_SCENE_SCENE_STATE_H

#include <stdint.h>

#include <GL/gl.h>

#include "display_records.h"
#include "image_loader.h"

extern DisplayWindow* sceneWindow;
extern KeyTable* sceneKeys;
extern GLuint textureNames[2];
extern ImageLoader* sceneLoader;
extern int32_t lastSecond;      // the seconds field of the last clock sample
extern int32_t elapsedSeconds;  // increases of that field counted so far
extern uint8_t musicStarted;

// Samples the clock into lastSecond and elapsedSeconds.
void SampleSecond(void);

#endif
