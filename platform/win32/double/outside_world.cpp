// The world outside as the double scripts it: a display with the modes it is
// given, windows with nothing native behind them, OpenGL contexts that are
// handles only, input as the test posts it, its own clocks, and message
// boxes recorded and answered at once.
#include <algorithm>

#include "core/backend.h"
#include "core/core.h"
#include "core/input.h"
#include "double/double_state.h"
#include "testing/message_box_hook.h"

namespace win32_double {
namespace {

MessageBoxHook installedHook = nullptr;

using win32_core::Input;

// What a posted input message becomes; false for messages no user can cause.
bool InputsFor(const MSG& message, std::vector<Input>* inputs) {
  Input input = {};
  input.window = message.hwnd;
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
      input.kind = message.message == WM_KEYDOWN ? Input::kKeyDown : Input::kKeyUp;
      input.virtualKey = static_cast<UINT>(message.wParam);
      input.scanCode = static_cast<UINT>((message.lParam >> 16) & 0xFF);
      input.repeat = (message.lParam & (1L << 30)) != 0;
      inputs->push_back(input);
      return true;
    case WM_SYSCOMMAND:
      if ((message.wParam & 0xFFF0) != SC_CLOSE) return false;
      input.kind = Input::kCloseRequest;
      inputs->push_back(input);
      return true;
    case WM_SIZE:
      if (message.wParam == SIZE_MINIMIZED) {
        input.kind = Input::kMinimized;
        inputs->push_back(input);
        return true;
      }
      input.kind = Input::kResized;
      input.width = LOWORD(message.lParam);
      input.height = HIWORD(message.lParam);
      inputs->push_back(input);
      input.kind = message.wParam == SIZE_MAXIMIZED ? Input::kMaximized : Input::kRestored;
      inputs->push_back(input);
      return true;
    default: return false;
  }
}

// Notes whether the core now has the window full screen, as the backend sees it.
void NoteFullscreen(const win32_core::Window* window) {
  for (WindowSummary& summary : S().windows) {
    if (summary.handle == window->handle) summary.fullscreen = window->fullscreen;
  }
}

void DeliverPostedInput() {
  std::vector<MSG> arrived;
  arrived.swap(S().input);
  for (const MSG& message : arrived) {
    std::vector<Input> inputs;
    if (!InputsFor(message, &inputs)) continue;
    for (const Input& input : inputs) win32_core::DeliverInput(input);
  }
}

}  // namespace

void PostInput(UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  auto newest = std::find_if(s.windows.rbegin(), s.windows.rend(),
                             [](const WindowSummary& window) { return window.alive; });
  if (newest == s.windows.rend()) return;
  MSG input = {};
  input.hwnd = newest->handle;
  input.message = message;
  input.wParam = wParam;
  input.lParam = lParam;
  s.input.push_back(input);
}

}  // namespace win32_double

extern "C" void SetMessageBoxHook(MessageBoxHook hook) { win32_double::installedHook = hook; }

namespace win32_backend {

using win32_double::S;

bool OpenDisplay() { return true; }

void DesktopMode(int* width, int* height, int* bitsPerPixel) {
  const std::vector<win32_double::Mode>& modes = S().modes;
  win32_double::Mode desktop = modes.empty() ? win32_double::Mode{800, 600, 16} : modes[0];
  *width = desktop.width;
  *height = desktop.height;
  *bitsPerPixel = desktop.bitsPerPixel;
}

std::vector<DisplaySize> DisplaySizes() {
  std::vector<DisplaySize> sizes;
  for (const win32_double::Mode& mode : S().modes) sizes.push_back({mode.width, mode.height});
  return sizes;
}

bool SwitchDisplaySize(int width, int height) {
  S().screen = {width, height};
  return true;
}

void SetPointerVisible(bool) {}

void AttachWindow(win32_core::Window* window) {
  win32_double::State& s = S();
  const win32_double::WindowCreationCall& asked = s.lastCreation;
  s.windows.push_back(win32_double::WindowSummary{window->handle, asked.exStyle, asked.style,
                                                  asked.x, asked.y, asked.width, asked.height, true,
                                                  window->fullscreen});
}

void ReleaseWindow(win32_core::Window* window) {
  win32_double::State& s = S();
  for (win32_double::WindowSummary& summary : s.windows) {
    if (summary.handle == window->handle) summary.alive = false;
  }
  s.input.erase(std::remove_if(s.input.begin(), s.input.end(),
                               [&](const MSG& input) { return input.hwnd == window->handle; }),
                s.input.end());
}

bool RealiseWindow(win32_core::Window* window, const win32_core::PixelFormat*) {
  static int nothingNative;
  window->native = &nothingNative;
  win32_double::NoteFullscreen(window);
  return true;
}

void UpdateNativeWindow(win32_core::Window* window) { win32_double::NoteFullscreen(window); }

void PumpInput() { win32_double::DeliverPostedInput(); }

// Input that never comes would block for ever; the double delivers what was
// posted and returns.
bool WaitForInput() {
  win32_double::DeliverPostedInput();
  return true;
}

bool CreateGlContext(win32_core::Window*, void** context) {
  static int contextsMade;
  *context = &contextsMade;
  ++S().liveContexts;
  return true;
}

// The core switches contexts only for a wglMakeCurrent it let through, or to
// none when the current context or its window goes.
bool MakeGlContextCurrent(win32_core::Window* window, void*) {
  win32_double::State& s = S();
  s.currentContext = window != nullptr ? s.requestedContext : nullptr;
  return true;
}

void DeleteGlContext(void*) { --S().liveContexts; }
bool SwapWindowBuffers(win32_core::Window*) { return true; }

int ShowMessageBox(const char* text, const char* caption, UINT type) {
  S().boxes.push_back(win32_double::Box{text, caption, type});
  if (win32_double::installedHook != nullptr)
    return win32_double::installedHook(text, caption, type);
  return IDOK;
}

DWORD TickCount() { return S().ticks; }
void UtcTime(SYSTEMTIME* time) { *time = S().clock; }

}  // namespace win32_backend
