#include "host/desktop_notice.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "host/clock.h"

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

// Starts `args` (args[0] found on PATH, no shell) with its standard descriptors on /dev/null,
// or its standard output on `output_fd` when that is given, and the default signal handling.
Result<pid_t> start(std::vector<std::string> args, int output_fd = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (const int fd : {0, 1, 2}) {
    if (fd == 1 && output_fd >= 0) {
      posix_spawn_file_actions_adddup2(&actions, output_fd, 1);
    } else {
      posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    }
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
  return pid;
}

// Starts `args` and reaps it whenever it ends (a desktop without a notification service
// makes notify-send wait for D-Bus's activation timeout, 25 s), so that the run neither waits
// for it nor keeps a zombie.
Result<void> start_detached(std::vector<std::string> args) {
  const Result<pid_t> started = start(std::move(args));
  if (!started) return started.error();
  std::thread([pid = *started] {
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

bool desktop_screen_reader_on() {
  // A child rather than GLib in the process: loading libgio would start GLib's threads and
  // the dconf module for the whole run and abort on a missing schema, while gsettings answers
  // in about 6 ms and, should D-Bus or dconf hang, is killed at the time limit.
  constexpr uint64_t kLimitMs = 500;
  // A desktop session always has a home. Without one there is no user's setting to read, and
  // dconf would make its cache under a relative path: with HOME empty, .cache/dconf/user in
  // the current folder, the folder of NIXOR.APP.
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return false;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  const Result<pid_t> started =
      start({"gsettings", "get", "org.gnome.desktop.a11y.applications", "screen-reader-enabled"},
            fds[1]);
  ::close(fds[1]);
  std::string answer;
  if (started) {
    const uint64_t deadline = monotonic_ms() + kLimitMs;
    char piece[64];
    for (;;) {
      const uint64_t now = monotonic_ms();
      if (now >= deadline || answer.size() > 64) break;
      pollfd p{fds[0], POLLIN, 0};
      const int ready = ::poll(&p, 1, static_cast<int>(deadline - now));
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) break;
      const ssize_t n = ::read(fds[0], piece, sizeof piece);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the end: gsettings has answered
      answer.append(piece, static_cast<std::size_t>(n));
    }
    // Done or out of time: a gsettings still running is not waited for.
    ::kill(*started, SIGKILL);
    int status = 0;
    while (::waitpid(*started, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ::close(fds[0]);
  return answer == "true\n";
}

}  // namespace nixor
