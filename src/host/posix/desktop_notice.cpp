#include "host/desktop_notice.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace nixor {
namespace {

// The notification specification lets a body carry a little markup (<b>, <a href>, ...),
// and servers that take it drop or garble a body that is not well formed: a path holding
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

}  // namespace

Result<void> notify_desktop(const std::string& summary, const std::string& body) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {0, 1, 2}) {
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  }
  // The program blocks its quit signals (a thread of its own takes them) and ignores SIGPIPE
  // and SIGXFSZ; a child inherits both, and notify-send is owed the defaults.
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

  std::string app_name = "--app-name=NIXOR Application";
  std::string icon = "--icon=io.github.nixorapp.NIXORApp";
  std::string end_of_options = "--";  // a summary or body beginning with "-" is no option
  std::string summary_arg = summary;
  std::string body_arg = without_markup(body);
  char program[] = "notify-send";
  char* argv[] = {program, app_name.data(), icon.data(), end_of_options.data(),
                  summary_arg.data(), body_arg.data(), nullptr};
  pid_t pid = -1;
  const int err = posix_spawnp(&pid, program, &actions, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (err == ENOENT) return Error("notify-send is not installed");
  if (err != 0) return Error(std::string("notify-send cannot be started: ") + std::strerror(err));
  // Reaped whenever it ends (a desktop without a notification service makes it wait for
  // D-Bus's activation timeout, 25 s), so that the run neither waits for it nor keeps a
  // zombie.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return {};
}

}  // namespace nixor
