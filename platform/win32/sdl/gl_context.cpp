// OpenGL rendering contexts: compatibility-profile SDL contexts, never tied
// to the frame rate; and the buffer swap.
#include "sdl_backend.h"

namespace win32_backend {

bool CreateGlContext(win32_core::Window* window, void** context) {
  win32_sdl::NativeWindow* native = win32_sdl::NativeOf(window);
  if (native->window == nullptr || !native->hasGl) return false;
  SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
  SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
  SDL_GLContext made = SDL_GL_CreateContext(native->window);
  if (made == nullptr) return false;
  // SDL makes a new context current; a new WGL context is not.
  SDL_GL_MakeCurrent(previousWindow, previousContext);
  *context = made;
  return true;
}

bool MakeGlContextCurrent(win32_core::Window* window, void* context) {
  if (window == nullptr) {
    if (win32_sdl::VideoReady()) SDL_GL_MakeCurrent(nullptr, nullptr);
    return true;
  }
  win32_sdl::NativeWindow* native = win32_sdl::NativeOf(window);
  if (native->window == nullptr || !native->hasGl) return false;
  if (SDL_GL_MakeCurrent(native->window, static_cast<SDL_GLContext>(context)) != 0) return false;
  SDL_GL_SetSwapInterval(0);
  return true;
}

void DeleteGlContext(void* context) { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context)); }

bool SwapWindowBuffers(win32_core::Window* window) {
  win32_sdl::NativeWindow* native = win32_sdl::NativeOf(window);
  if (native->window == nullptr || !native->hasGl || native->goneFromOutside) return false;
  SDL_GL_SwapWindow(native->window);
  return true;
}

}  // namespace win32_backend
