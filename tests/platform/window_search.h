// Finding a shown window by its title from a test, through a shell command.
#ifndef POMREL_TESTS_PLATFORM_WINDOW_SEARCH_H
#define POMREL_TESTS_PLATFORM_WINDOW_SEARCH_H

#include <string>

// The shell command that waits up to 20 s for a shown window with exactly
// this title and prints its X window (in decimal), or an empty line. xdotool
// ends its own waiting search (--sync) with an X error when a window it is
// looking at is destroyed meanwhile, as the window SDL makes to probe OpenGL
// is; this search starts again instead.
inline std::string WindowSearchCommand(const std::string& title) {
  return "for i in $(seq 200); do w=$(xdotool search --onlyvisible --name '^" + title +
         "$' 2>/dev/null | head -n 1); [ -n \"$w\" ] && break; sleep 0.1; done; echo \"$w\"";
}

#endif
