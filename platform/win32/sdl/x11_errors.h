// X errors in the backend's process. Xlib hands the errors of every
// connection to one handler, and the one SDL leaves in place ends the
// program. Some errors are expected here: on the backend's own helper
// connections (a window vanishes while a helper looks at it), and about a
// window that was destroyed from outside the program, which is gone before
// the program has closed it. Those are ignored; the rest go to the handler
// that was there before.
#ifndef POMREL_PLATFORM_WIN32_SDL_X11_ERRORS_H
#define POMREL_PLATFORM_WIN32_SDL_X11_ERRORS_H

#include <X11/Xlib.h>

namespace win32_sdl {

// Puts the handler in place, once; again after SDL's video start-up, which
// installs its own.
void InstallErrorHandler();

// Errors on this connection are ignored until StopIgnoringErrorsOn.
void IgnoreErrorsOn(Display* display);
void StopIgnoringErrorsOn(Display* display);

// Errors about this window of the program's own are ignored. X reports such
// errors only once the window was destroyed from outside, and what the
// program still does with it until it has closed it fails harmlessly.
void IgnoreErrorsAbout(XID window);

}  // namespace win32_sdl

#endif
