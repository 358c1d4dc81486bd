/*
 * Sets up an OpenGL context through EGL step by step, from display to config to context, and gives
 * up with false at the first step that fails.
 */
#include "offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

bool MakeOffscreenContextCurrent() {
  EGLDisplay display =
      eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
  // EGL creates OpenGL ES contexts unless told otherwise, so this must come before
  // eglCreateContext.
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  // The call also succeeds when no config matches, hence the test of count.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) return false;
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                      EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) return false;
  return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}
