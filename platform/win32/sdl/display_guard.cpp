// The guard is a grandchild of the program, so it is nobody's child to wait
// for and is not in the program's process group or session: what ends the
// program (Ctrl+C, a kill of the group, the terminal closing) leaves it to do
// its work. It hears of the program over a socket whose other end only the
// program holds; the kernel closes that end however the program ends. It
// keeps no other file open, so it holds neither the program's X connection
// nor its output, and it ends at once after the program.
//
// The first change happens while the program still runs on one thread (no
// window, no context, no sound yet), so the forked guard may use Xlib.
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

#include <cerrno>
#include <csignal>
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

int programEnd = -1;  // the program's end of the socket, once the guard runs

// Where the kernel laid out the program's argument strings and, right after
// them, its environment strings: one run of bytes.
char* commandLine = nullptr;
size_t commandLineLength = 0;

// glibc hands the program's arguments and environment to the constructors
// it runs before main, as it does to main.
__attribute__((constructor)) void RememberCommandLine(int argc, char** argv, char** envp) {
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

[[noreturn]] void RunGuard(int socketEnd, const std::string& displayName,
                           const ScreenSize& desktop) {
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

  bool changeInForce = true;
  for (;;) {
    char word = 0;
    ssize_t got = read(kGuardSocket, &word, 1);
    if (got == 1) {
      changeInForce = word == kChangeInForce;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // the program is gone
    }
  }
  if (changeInForce) {
    if (Display* display = XOpenDisplay(displayName.c_str())) {
      SetScreenSize(display, desktop);
      XCloseDisplay(display);
    }
  }
  _exit(0);
}

bool StartGuard(const char* displayName, const ScreenSize& desktop) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
  std::string name = displayName != nullptr ? displayName : "";
  pid_t child = fork();
  if (child == 0) {
    if (fork() == 0) RunGuard(ends[1], name, desktop);
    _exit(0);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    return false;
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  programEnd = ends[0];
  return true;
}

}  // namespace

void TellDisplayGuard(bool changeInForce, const char* displayName, const ScreenSize& desktop) {
  if (programEnd < 0) {
    if (!changeInForce || !StartGuard(displayName, desktop)) return;
  }
  char word = changeInForce ? kChangeInForce : kRestored;
  // A guard that was killed must not take the program with it (SIGPIPE).
  send(programEnd, &word, 1, MSG_NOSIGNAL);
}

}  // namespace win32_sdl
