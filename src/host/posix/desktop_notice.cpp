#include "host/desktop_notice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace nixor {
namespace {

// Desktop notification servers let a body carry a little markup (<b>, <a href>, ...),
// and those that take it drop or garble a body that is not well formed: a path holding
// "&" or "<" must show as itself.
std::string without_markup(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

// Starts `argv` (argv[0] found on PATH, no shell) with its standard descriptors on
// /dev/null and the default signal handling, and reaps it whenever it ends (a desktop without
// a notification service makes notify-send wait for D-Bus's activation timeout, 25 s), so that
// the run neither waits for it nor keeps a zombie.
Result<void> start_detached(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // The program blocks its quit signals (a thread of its own takes them) and ignores SIGPIPE
  // and SIGXFSZ; a child inherits both, and is owed the defaults.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int err = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err == ENOENT) return Error(args[0] + " is not installed");
  if (err != 0) return Error(args[0] + " cannot be started: " + std::strerror(err));
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace

Result<void> notify_desktop(const std::string& summary, const std::string& body) {
  // "--": a summary or body beginning with "-" is no option.
  return start_detached({"notify-send", "--app-name=NIXOR Application",
                         "--icon=io.github.nixorapp.NIXORApp", "--", summary, without_markup(body)});
}

Result<void> show_folder(const std::string& folder) {
  // xdg-open takes no options after its argument, and a folder made absolute never begins
  // with "-".
  return start_detached({"xdg-open", folder});
}

}  // namespace nixor
