// The process entry point where the platform does not call WinMain itself.
#include <windows.h>

int main() {
  char emptyCommandLine[] = "";
  return WinMain(GetModuleHandleA(NULL), NULL, emptyCommandLine, SW_SHOWNORMAL);
}
