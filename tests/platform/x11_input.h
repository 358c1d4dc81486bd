// Real X input for the platform tests: xdotool for keys and focus, and the
// WM_DELETE_WINDOW message a window manager's close button sends.
#ifndef POMREL_TESTS_PLATFORM_X11_INPUT_H
#define POMREL_TESTS_PLATFORM_X11_INPUT_H

#include <string>
#include <thread>

namespace x11_input {

// Runs a shell command on a thread of its own, for input that has to come
// while the test blocks, and waits for it to finish when destroyed: input a
// test sends must all have arrived before the next test begins, or a key
// still held by a slow xdotool repeats into the next test's window.
class BackgroundCommand {
 public:
  explicit BackgroundCommand(const std::string& command);
  ~BackgroundCommand();
  BackgroundCommand(const BackgroundCommand&) = delete;
  BackgroundCommand& operator=(const BackgroundCommand&) = delete;

 private:
  std::thread thread;
};

// The id of the mapped window with exactly this title, waiting up to 20 s; 0 if none.
unsigned long FindWindow(const std::string& title);

// Runs "xdotool ARGUMENTS"; true when it exits with 0.
bool Xdotool(const std::string& arguments);

// Focuses the window and types the keys (xdotool key names, space separated).
bool PressKeys(unsigned long window, const std::string& keys);

bool SendCloseRequest(unsigned long window);

// The colour the X server shows at (x, y) of the window, counted from its top
// left, scaled to 8 bits per channel.
bool ReadPixel(unsigned long window, int x, int y, unsigned char rgb[3]);

// Whether the pointer's current cursor image has any visible pixel.
bool CursorIsVisible();

// The screen's size as a new connection to the display sees it.
bool ScreenSize(int* width, int* height);

}  // namespace x11_input

#endif
