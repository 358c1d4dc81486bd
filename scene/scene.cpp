#include "scene.h"

#include <GL/gl.h>

#include "image_loader.h"
#include "music.h"
#include "scene_state.h"

// The scene's module state (scene_state.h). It starts all zero; SceneStart
// writes the first four entries anew, the rest survive window rebuilds.
DisplayWindow* sceneWindow = NULL;
KeyTable* sceneKeys = NULL;
GLuint textureNames[2] = {0, 0};
ImageLoader* sceneLoader = NULL;
int32_t lastSecond = 0;
int32_t elapsedSeconds = 0;
uint8_t musicStarted = 0;

// The presentation ends on the first frame on which more seconds than this have been counted.
static const int32_t kRunSeconds = 10;

BOOL SceneStart(DisplayWindow* display, KeyTable* keys) {
  sceneWindow = display;
  sceneKeys = keys;

  glClearColor(0.0f, 0.0f, 0.0f, 0.5f);
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  // The loader of an earlier window is not used again.
  delete sceneLoader;
  sceneLoader = new ImageLoader;

  InitAudio();

  glGenTextures(2, textureNames);
  LoadTextureBatch(sceneLoader, textureNames, 2, kPresentationPicture, kSecondPicture);
  return TRUE;
}

void SceneStep(DWORD) {
  if (sceneKeys->keyDown[VK_ESCAPE] == 1) TerminateApplication(sceneWindow);
  if (sceneKeys->keyDown[VK_F1] == 1) RequestModeToggle(sceneWindow);
}

// Counts the increases of the UTC clock's seconds field; the step from 59 to 0 is not one.
void SampleSecond(void) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  int32_t second = now.wSecond;
  if (second > lastSecond) elapsedSeconds++;
  lastSecond = second;
}

void SceneRender(void) {
  SampleSecond();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!musicStarted) {
    StartMusic();
    musicStarted = 1;
  }

  glPushMatrix();
  glLoadIdentity();
  glColor3ub(255, 255, 255);
  glEnable(GL_TEXTURE_2D);
  glTranslatef(-0.5f, -0.5f, -7.0f);
  glBindTexture(GL_TEXTURE_2D, textureNames[0]);
  glBegin(GL_POLYGON);
  glTexCoord2f(0.0f, 1.0f);
  glVertex3f(-1.5f, 2.0f, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex3f(4.5f, 2.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex3f(4.5f, -1.9f, 0.0f);
  glTexCoord2f(0.0f, 0.0f);
  glVertex3f(-1.5f, -1.9f, 0.0f);
  glEnd();
  glDisable(GL_TEXTURE_2D);
  glPopMatrix();

  if (elapsedSeconds > kRunSeconds) TerminateApplication(sceneWindow);
  glFlush();
}

void SceneStop(void) {}
