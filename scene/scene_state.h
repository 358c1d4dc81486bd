// The scene's state, as a copy, for tests that watch the scene from outside.
#ifndef POMREL_SCENE_SCENE_STATE_H
#define POMREL_SCENE_SCENE_STATE_H

#include <stdint.h>

#include <GL/gl.h>

#include "display_records.h"
#include "image_loader.h"

struct SceneStateView {
  DisplayWindow* sceneWindow;
  KeyTable* sceneKeys;
  GLuint textureNames[2];
  ImageLoader* sceneLoader;
  int32_t lastSecond;
  int32_t elapsedSeconds;
  uint8_t musicStarted;
};

void ReadSceneState(SceneStateView* view);

#endif
