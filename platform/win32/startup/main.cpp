// The platform's start-up code: the process entry calls the program's
// WinMain with an instance handle, the command line after the program name,
// and the normal show mode.
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  static HINSTANCE__ instance;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(&instance, nullptr, &commandLine[0], SW_SHOWNORMAL);
}
