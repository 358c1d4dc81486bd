// SDL's events as the core's input: keys with their virtual-key codes, the
// close box, and the window's size and state. Nothing is translated to
// characters.
#include "sdl_backend.h"

#include <SDL_syswm.h>

#include "core/input.h"

namespace win32_sdl {
namespace {

using win32_core::Input;

// Events for a window that is not in the table, such as one already forgotten, are dropped here,
// so the core gets no input without a window behind it.
void DeliverWindowEvent(const SDL_WindowEvent& event) {
  win32_core::Window* window = FindWindowByNativeId(event.windowID);
  if (window == nullptr) return;
  Input input = {};
  input.window = window->handle;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: input.kind = Input::kCloseRequest; break;
    // The maximized flag is left as it was, so a window minimized while maximized has both flags
    // set until a later event clears them.
    case SDL_WINDOWEVENT_MINIMIZED:
      NativeOf(window)->minimized = true;
      input.kind = Input::kMinimized;
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
      NativeOf(window)->minimized = false;
      NativeOf(window)->maximized = true;
      input.kind = Input::kMaximized;
      break;
    case SDL_WINDOWEVENT_RESTORED:
      NativeOf(window)->minimized = false;
      NativeOf(window)->maximized = false;
      input.kind = Input::kRestored;
      break;
    // SDL sends this for size changes by the program as well as by the user.
    // SDL_WINDOWEVENT_RESIZED can accompany it for the same change, so handling that one too would
    // report the size twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      input.kind = Input::kResized;
      input.width = event.data1;
      input.height = event.data2;
      break;
    // Returning here, not breaking, keeps an input whose kind was never set from reaching the
    // core.
    default: return;
  }
  win32_core::DeliverInput(input);
}

// A window destroyed by another X client (a window manager that misbehaves,
// `xdotool windowclose`) cannot be drawn into any more: the program is asked
// to close it, as with the close box. SDL does not notice it at all.
void DeliverDestroyedFromOutside(const SDL_SysWMmsg& message) {
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) return;
  win32_core::Window* window = FindWindowByXWindow(message.msg.x11.event.xdestroywindow.window);
  if (window == nullptr || NativeOf(window)->goneFromOutside) return;
  // Set before delivery, so that a second DestroyNotify for the same window asks for no second
  // close; SwapWindowBuffers also refuses to draw once it is set.
  NativeOf(window)->goneFromOutside = true;
  Input input = {};
  input.window = window->handle;
  input.kind = Input::kCloseRequest;
  win32_core::DeliverInput(input);
}

void Deliver(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // SDL gives window 0 when none of its windows has the keyboard focus; the key then goes to
      // the window that WindowWithKeyboard names, if there is one.
      win32_core::Window* window =
          event.key.windowID != 0 ? FindWindowByNativeId(event.key.windowID) : WindowWithKeyboard();
      if (window == nullptr) break;
      Input input = {};
      input.kind = event.type == SDL_KEYDOWN ? Input::kKeyDown : Input::kKeyUp;
      input.window = window->handle;
      // A key without a mapping is still delivered, with virtual key 0 and its scan code.
      input.virtualKey = VirtualKeyFor(event.key.keysym.sym);
      input.scanCode = static_cast<UINT>(event.key.keysym.scancode);
      input.repeat = event.key.repeat != 0;
      win32_core::DeliverInput(input);
      break;
    }
    case SDL_WINDOWEVENT: DeliverWindowEvent(event.window); break;
    case SDL_SYSWMEVENT: DeliverDestroyedFromOutside(*event.syswm.msg); break;
    default: break;  // SDL_QUIT included: closing arrives per window
  }
}

}  // namespace

// The ranges rely on both sides numbering their keys consecutively. SDL's letters are lower case
// and virtual keys upper case: SDLK_c is 2 past SDLK_a and gives 'A' + 2, 'C'.
UINT VirtualKeyFor(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD1 + (key - SDLK_KP_1);
  switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_BACKSPACE: return VK_BACK;
    // Left and right modifiers share one virtual key, and only the scan code still tells them
    // apart.
    case SDLK_LSHIFT: return VK_SHIFT;
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: return VK_CONTROL;
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: return VK_MENU;
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    // Apart from the range above because SDL numbers keypad 0 after keypad 9, while VK_NUMPAD0
    // comes before VK_NUMPAD1.
    case SDLK_KP_0: return VK_NUMPAD0;
    default: return 0;
  }
}

}  // namespace win32_sdl

namespace win32_backend {

// Empties SDL's queue without blocking, and does not start video itself.
void PumpInput() {
  if (!win32_sdl::VideoReady()) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) win32_sdl::Deliver(event);
}

// Blocks for one event and leaves the rest queued. True means an event was taken, not that the
// core got input from it: an ignored event also ends the wait.
bool WaitForInput() {
  if (!win32_sdl::EnsureVideo()) return false;
  SDL_Event event;
  if (!SDL_WaitEvent(&event)) return false;
  win32_sdl::Deliver(event);
  return true;
}

}  // namespace win32_backend
