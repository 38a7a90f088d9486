#pragma once
// End-to-end tests in a real X window: a private Xvfb server, the real binary started in it,
// xdotool to type and click as a user would, and screenshots read back as pixels.
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nixor::test {

// A private X server on a free display, for the lifetime of the object.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool ok() const { return pid_ > 0 && !display_.empty(); }
  pid_t pid() const { return pid_; }
  const std::string& display() const { return display_; }  // ":N"

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A child process with its standard output and error captured to files.
class Process {
 public:
  // Starts argv[0] with argv in `cwd`, with `env` added to (or replacing in) the environment.
  // With `stdout_fd` given, the child's standard output is that descriptor instead of the
  // capture file (out() is then empty).
  Process(const std::vector<std::string>& argv, const std::string& cwd,
          const std::vector<std::pair<std::string, std::string>>& env, int stdout_fd = -1);
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running();
  // Waits for the exit; the status, or -1 when it did not end in time (it is then killed).
  int wait(int timeout_ms);
  void signal(int sig);
  std::string out() const;
  std::string err() const;

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool reaped_ = false;
  std::string out_path_, err_path_;
};

// Runs a shell command; returns its exit status and fills `output` with its stdout.
int run_command(const std::string& command, std::string* output = nullptr);

// The id of the first visible window titled `title` on `display` that belongs to process
// `pid`, or "" after timeout_ms. Searching by process matters: the window of a run that has
// just ended may still be listed for a moment.
std::string find_window(const std::string& display, const std::string& title, int timeout_ms,
                        pid_t pid);

// xdotool with `args` on `display`; returns its exit status.
int xdotool(const std::string& display, const std::string& args);

// Asks `window` to close as a window manager's close button does.
int close_window(const std::string& display, const std::string& window);

// A screenshot of `window` as width x height RGB pixels.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::array<uint8_t, 3>> rgb;
  std::array<uint8_t, 3> at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};
bool screenshot(const std::string& display, const std::string& window, Screenshot& shot);

// The EGA colour number of an RGB value of the default palette, or -1.
int ega_index(const std::array<uint8_t, 3>& rgb);

// Sleeps in small steps until pred() holds or timeout_ms passes; returns pred().
template <typename Pred>
bool eventually(Pred pred, int timeout_ms);

void sleep_ms(int ms);

template <typename Pred>
bool eventually(Pred pred, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    if (pred()) return true;
    sleep_ms(50);
  }
  return pred();
}

}  // namespace nixor::test
