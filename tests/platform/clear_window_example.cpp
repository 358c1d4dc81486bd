// The smallest program on the Win32 subset: an 800 x 600 OpenGL window, full
// screen when the display offers the mode, cleared to magenta on every frame
// until Escape or the close box ends it.
#include <windows.h>

#include <GL/gl.h>

namespace {

// Opens an OpenGL window and repaints it until it is told to quit. WinMain registers the class,
// tries the display mode, sizes the window to suit, attaches a context and then alternates between
// taking messages and drawing. ExampleProcedure does not touch this flag: it posts WM_QUIT to the
// window, and the loop clears the flag when it takes that message. Cleanup then goes from the
// context outward to the window, the display mode and the class.
bool running = true;

LRESULT CALLBACK ExampleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    PostMessageA(window, WM_QUIT, 0, 0);
    return 0;
  }
  if (message == WM_CLOSE) {
    // Default handling would destroy the window at once, while its context is still current;
    // WinMain destroys it after the loop instead.
    PostMessageA(window, WM_QUIT, 0, 0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  // CS_OWNDC gives the window one device context for life, so the pixel format and the OpenGL
  // context stay attached to it.
  windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = ExampleProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "Example";
  if (RegisterClassExA(&windowClass) == 0) return 1;

  DEVMODEA mode = {};
  mode.dmSize = sizeof mode;
  mode.dmPelsWidth = 800;
  mode.dmPelsHeight = 600;
  mode.dmBitsPerPel = 16;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  bool fullscreen = ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
  RECT rect = {0, 0, 800, 600};
  DWORD style = fullscreen ? WS_POPUP : WS_OVERLAPPEDWINDOW;
  DWORD exStyle = fullscreen ? WS_EX_APPWINDOW | WS_EX_TOPMOST : WS_EX_APPWINDOW;
  // Enlarges the outer size so that the client area stays 800 x 600. A frame giving (-4, -23, 804,
  // 604) makes a window of 808 x 627; a pop-up has no frame to add.
  if (!fullscreen) AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  HWND window =
      CreateWindowExA(exStyle, "Example", "pomrel example", style, 0, 0, rect.right - rect.left,
                      rect.bottom - rect.top, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  HDC deviceContext = GetDC(window);
  PIXELFORMATDESCRIPTOR request = {};
  request.nSize = sizeof request;
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 16;
  request.cDepthBits = 16;
  int format = ChoosePixelFormat(deviceContext, &request);
  // The format must be set before wglCreateContext, which needs a device context that already has
  // one.
  if (format == 0 || !SetPixelFormat(deviceContext, format, &request)) return 1;
  HGLRC context = wglCreateContext(deviceContext);
  if (context == nullptr || !wglMakeCurrent(deviceContext, context)) return 1;
  ShowWindow(window, SW_SHOWNORMAL);

  while (running) {
    MSG msg;
    // One message is taken per pass and the loop starts over, so the queue is emptied before a
    // frame is drawn.
    if (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        running = false;
      } else {
        DispatchMessageA(&msg);
      }
      continue;
    }
    glViewport(0, 0, 800, 600);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Drawing goes to the back buffer and becomes visible with this swap.
    SwapBuffers(deviceContext);
  }

  // The context is released from the thread before it is deleted, and deleted before its window
  // goes.
  wglMakeCurrent(deviceContext, nullptr);
  wglDeleteContext(context);
  ReleaseDC(window, deviceContext);
  DestroyWindow(window);
  // A null mode returns to the display's stored settings, needed just when the switch above
  // succeeded.
  if (fullscreen) ChangeDisplaySettingsA(nullptr, 0);
  UnregisterClassA("Example", instance);
  return 0;
}

int main() {
  // A writable array, because LPSTR is not const and a string literal would not convert to it.
  char commandLine[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
}
