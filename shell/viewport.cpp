#include "display_window.h"

#include <GL/gl.h>
#include <GL/glu.h>

void ReshapeViewport(int width, int height) {
  // A client area of zero height (a window dragged flat) would make the aspect ratio infinite.
  if (height <= 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, (double)width / (double)height, 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
