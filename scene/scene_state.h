// The scene's module state. It starts all zero; SceneStart writes the first
// four entries anew, the rest survive window rebuilds.
#ifndef POMREL_SCENE_SCENE_STATE_H
#define POMREL_SCENE_SCENE_STATE_H

#include <stdint.h>

#include <GL/gl.h>

#include "display_window.h"
#include "image_loader.h"

extern DisplayWindow* sceneWindow;
extern KeyTable* sceneKeys;
extern GLuint textureNames[2];
extern ImageLoader* sceneLoader;
extern int32_t lastSecond;
extern int32_t elapsedSeconds;
extern uint8_t musicStarted;

#endif
