// OpenGL rendering contexts: compatibility-profile SDL contexts, current on
// at most one window at a time, never tied to the frame rate.
#include "window_table.h"

#include <map>

namespace win32_sdl {
namespace {

std::map<HGLRC, SDL_GLContext> contexts;
uintptr_t contextSerial = 0;

}  // namespace

void DetachContextFrom(WindowRecord* record) {
  if (record->native != nullptr && SDL_GL_GetCurrentWindow() == record->native) {
    SDL_GL_MakeCurrent(nullptr, nullptr);
  }
}

}  // namespace win32_sdl

using namespace win32_sdl;

extern "C" HGLRC WINAPI wglCreateContext(HDC deviceContext) {
  WindowRecord* record = FindWindowByDeviceContext(deviceContext);
  if (record == nullptr || !record->nativeHasGl) return nullptr;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  ApplyPixelFormat(record->pixelFormat);
  SDL_GLContext context = SDL_GL_CreateContext(record->native);
  if (context == nullptr) return nullptr;
  // SDL makes a new context current; a new WGL context is not.
  SDL_GL_MakeCurrent(previousWindow, previousContext);
  ++contextSerial;
  HGLRC handle = reinterpret_cast<HGLRC>(0x30000 + contextSerial * 0x10);
  contexts[handle] = context;
  return handle;
}

extern "C" BOOL WINAPI wglMakeCurrent(HDC deviceContext, HGLRC glContext) {
  if (glContext == nullptr) {
    if (VideoReady()) SDL_GL_MakeCurrent(nullptr, nullptr);
    return TRUE;
  }
  auto found = contexts.find(glContext);
  WindowRecord* record = FindWindowByDeviceContext(deviceContext);
  if (found == contexts.end() || record == nullptr || !record->nativeHasGl) return FALSE;
  if (SDL_GL_MakeCurrent(record->native, found->second) != 0) return FALSE;
  SDL_GL_SetSwapInterval(0);
  return TRUE;
}

extern "C" BOOL WINAPI wglDeleteContext(HGLRC glContext) {
  auto found = contexts.find(glContext);
  if (found == contexts.end()) return FALSE;
  if (SDL_GL_GetCurrentContext() == found->second) SDL_GL_MakeCurrent(nullptr, nullptr);
  SDL_GL_DeleteContext(found->second);
  contexts.erase(found);
  return TRUE;
}
