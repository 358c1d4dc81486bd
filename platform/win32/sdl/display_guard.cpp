// The guard is a grandchild of the program, so it is nobody's child to wait
// for and is not in the program's process group or session: what ends the
// program (Ctrl+C, a kill of the group, the terminal closing) leaves it to do
// its work. It hears of the program over a socket whose other end only the
// program holds; the kernel closes that end however the program ends. It
// keeps no other file open, so it holds neither the program's X connection
// nor its output, and it ends at once after the program.
//
// The guard is forked before main, from the layer's constructor, where the
// program still runs on one thread whatever it does later (SDL's threads,
// the sound's, a message box's), so the forked guard may use Xlib. It is
// started only where there is a screen to guard: DISPLAY names one and its
// server takes a connection, which is closed again before the fork. A
// program without a display gains no process, and one that never changes
// the mode pays for one connection and one fork at its start.
//
// A forked process keeps the program's command line, and ps, top and the
// like would show two of the program. The guard writes its own name and its
// display ("display-guard :0") over the program's argument and environment
// strings, which the kernel shows as the command line, as servers that
// rename their helpers do, and names its thread so too.
#include "display_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace win32_sdl {
namespace {

const char kChangeInForce = 'C';
const char kRestored = 'R';
const int kGuardSocket = 3;

const char kGuardName[] = "display-guard";

// What the program tells the guard, one record a write: whether a change is
// in force and, with a change, the desktop's size to restore. Laid out
// without padding, so that every byte written is set.
struct GuardWord {
  int32_t width;
  int32_t height;
  int16_t rate;
  char word;
  char unused;
};
static_assert(sizeof(GuardWord) == 12, "GuardWord has no padding");

int programEnd = -1;  // the program's end of the socket, once the guard runs

// The display the guard guards. Kept in a function's static: the guard is
// started from a constructor, which may run before this file's own
// initialisers.
std::string& GuardedDisplay() {
  static std::string name;
  return name;
}

// Where the kernel laid out the program's argument strings and, right after
// them, its environment strings: one run of bytes.
char* commandLine = nullptr;
size_t commandLineLength = 0;

void RememberCommandLine(int argc, char** argv, char** envp) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr) return;
  char* end = argv[0];
  for (int i = 0; i < argc && argv[i] == end; ++i) end += std::strlen(end) + 1;
  for (int i = 0; envp != nullptr && envp[i] != nullptr && envp[i] == end; ++i) {
    end += std::strlen(end) + 1;
  }
  commandLine = argv[0];
  commandLineLength = static_cast<size_t>(end - argv[0]);
}

// The environment moves to copies of its own first: Xlib still reads it.
void TakeGuardName(const std::string& displayName) {
  prctl(PR_SET_NAME, kGuardName);
  if (commandLine == nullptr || commandLineLength == 0) return;
  std::string title = std::string(kGuardName) + " " + displayName;
  static std::vector<std::string> copies;
  static std::vector<char*> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) copies.push_back(*variable);
  for (std::string& copy : copies) environment.push_back(&copy[0]);
  environment.push_back(nullptr);
  environ = environment.data();
  std::memset(commandLine, 0, commandLineLength);
  std::strncpy(commandLine, title.c_str(), commandLineLength - 1);
}

// A whole record, or false once the program is gone.
bool ReadWord(int socket, GuardWord* told) {
  char* into = reinterpret_cast<char*>(told);
  size_t have = 0;
  while (have < sizeof *told) {
    ssize_t got = read(socket, into + have, sizeof *told - have);
    if (got > 0) {
      have += static_cast<size_t>(got);
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

[[noreturn]] void RunGuard(int socketEnd, const std::string& displayName) {
  setsid();
  TakeGuardName(displayName);
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE}) {
    std::signal(signal, SIG_IGN);
  }
  int kept = fcntl(socketEnd, F_DUPFD, kGuardSocket + 1);
  int nothing = open("/dev/null", O_RDWR);
  for (int standard = 0; standard < 3; ++standard) dup2(nothing, standard);
  dup2(kept, kGuardSocket);
  close_range(kGuardSocket + 1, ~0U, 0);

  bool changeInForce = false;
  ScreenSize desktop;
  GuardWord told;
  while (ReadWord(kGuardSocket, &told)) {
    changeInForce = told.word == kChangeInForce;
    if (changeInForce) desktop = {told.width, told.height, told.rate};
  }
  // The program is gone.
  if (changeInForce) {
    if (Display* display = XOpenDisplay(displayName.c_str())) {
      SetScreenSize(display, desktop);
      XCloseDisplay(display);
    }
  }
  _exit(0);
}

// Whether the display's server takes a connection. Through XCB, which says
// nothing where Xlib would print the server's refusal on standard error.
bool ScreenReachable(const char* displayName) {
  xcb_connection_t* connection = xcb_connect(displayName, nullptr);
  bool reachable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return reachable;
}

void StartGuard(const char* displayName) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
  std::string name = displayName;
  pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) RunGuard(ends[1], name);
    _exit(0);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  programEnd = ends[0];
  GuardedDisplay() = name;
}

// glibc hands the program's arguments and environment to the constructors
// it runs before main, as it does to main.
__attribute__((constructor)) void StartGuardBeforeMain(int argc, char** argv, char** envp) {
  RememberCommandLine(argc, argv, envp);
  const char* displayName = std::getenv("DISPLAY");
  if (displayName == nullptr || displayName[0] == '\0' || !ScreenReachable(displayName)) return;
  StartGuard(displayName);
}

}  // namespace

void TellDisplayGuard(bool changeInForce, const char* displayName, const ScreenSize& desktop) {
  if (programEnd < 0 || displayName == nullptr || GuardedDisplay() != displayName) return;
  GuardWord told = {0, 0, 0, changeInForce ? kChangeInForce : kRestored, 0};
  if (changeInForce) {
    told.width = desktop.width;
    told.height = desktop.height;
    told.rate = desktop.rate;
  }
  // A guard that was killed must not take the program with it (SIGPIPE).
  send(programEnd, &told, sizeof told, MSG_NOSIGNAL);
}

}  // namespace win32_sdl
