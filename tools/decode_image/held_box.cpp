/*
 * Defines MessageBoxA itself, so that a box becomes held text, the newest replacing any before it,
 * until TakeHeldBox empties it.
 */
#include "held_box.h"

#include <windows.h>

namespace {

std::string heldBox;

}  // namespace

extern "C" int WINAPI MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  heldBox = std::string(caption != nullptr ? caption : "") + ": " + (text != nullptr ? text : "");
  return IDOK;
}

std::string TakeHeldBox() {
  std::string box = heldBox;
  heldBox.clear();
  return box;
}
