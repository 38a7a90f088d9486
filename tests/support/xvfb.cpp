/*
 * Runs an X server and other programs as child processes and works on their windows through shell
 * commands, whose text or image output is parsed here. The display name read from the server at
 * its start goes into the window commands. For a Process, `reaped_` records that waitpid has
 * collected the child; from then on its pid may belong to another process, so it is neither
 * signalled nor waited for again.
 */
#include "support/xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace nixor::test {

void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

Xvfb::Xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // The server gets the pipe's write end by number; pipe() sets no close-on-exec flag, so the
    // descriptor survives execlp.
    std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(127);
  }
  // While the parent held this end open, a server that failed to start would never give end of
  // file, and the read below would block.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
  // "99" and a newline give ":99"; end of file before any digit leaves `display_` empty, and ok()
  // is false.
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Process::Process(const std::vector<std::string>& argv, const std::string& cwd,
                 const std::vector<std::pair<std::string, std::string>>& env, int stdout_fd) {
  // mkstemp writes the real name over the X's, so these must be writable arrays, copied to the
  // members only afterwards.
  char out_tmpl[] = "/tmp/nixor-out-XXXXXX";
  char err_tmpl[] = "/tmp/nixor-err-XXXXXX";
  int out_fd = mkstemp(out_tmpl);
  int err_fd = mkstemp(err_tmpl);
  out_path_ = out_tmpl;
  err_path_ = err_tmpl;
  pid_ = fork();
  if (pid_ == 0) {
    // This comes before execv, so a relative argv[0] is looked up from `cwd`. Status 126 means the
    // folder could not be entered, 127 that the program could not be started.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    // Under the sanitizers, the libraries that SDL loads and unloads at run time (X11, D-Bus)
    // leave small allocations behind that the leak checker cannot attribute; the program's
    // own memory is checked by the in-process tests.
    setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    // An empty value removes the variable instead of setting it to nothing. Coming after the line
    // above, `env` can also replace ASAN_OPTIONS.
    for (const auto& [name, value] : env) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    dup2(stdout_fd >= 0 ? stdout_fd : out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] has to be a path.
    execv(args[0], args.data());
    _exit(127);
  }
  close(out_fd);
  close(err_fd);
}

Process::~Process() {
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  std::remove(out_path_.c_str());
  std::remove(err_path_.c_str());
}

bool Process::running() {
  if (reaped_) return false;
  int st = 0;
  // WNOHANG makes this return 0 at once while the child still runs.
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    reaped_ = true;
    // An exit with 3 gives 3; death by SIGKILL, signal 9, gives 137, as in a shell.
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return false;
  }
  return true;
}

int Process::wait(int timeout_ms) {
  // running() stores `status_` when it sees the exit, so the value is ready here.
  if (eventually([this] { return !running(); }, timeout_ms)) return status_;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  // `status_` keeps its -1, so a second wait() returns -1 too.
  reaped_ = true;
  return -1;
}

void Process::signal(int sig) {
  if (!reaped_) kill(pid_, sig);
}

static std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Process::out() const { return slurp(out_path_); }
std::string Process::err() const { return slurp(err_path_); }

int run_command(const std::string& command, std::string* output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  // The output is read to its end before pclose, which closes the pipe and would cut off a command
  // still writing.
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) text.append(buf, n);
  int st = pclose(pipe);
  if (output != nullptr) *output = text;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

int xdotool(const std::string& display, const std::string& args) {
  // The shell splits `args`, so text with spaces needs quotes of its own.
  return run_command("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

int close_window(const std::string& display, const std::string& window) {
  return run_command("DISPLAY=" + display + " /usr/bin/python3 " NIXOR_SOURCE_DIR "/tests/support/wm_close.py " +
                     window);
}

std::string find_window(const std::string& display, const std::string& title, int timeout_ms,
                        pid_t pid) {
  std::string id;
  // The result can be ignored because an empty `id` already tells of the timeout. With timeout_ms
  // 0 there is still one search, from the last test in eventually().
  eventually(
      [&] {
        std::string out;
        run_command("DISPLAY=" + display + " xdotool search --onlyvisible --pid " +
                        std::to_string(pid) + " --name '" + title + "' 2>/dev/null",
                    &out);
        // "12" and "34" on two lines give "12"; no output gives "", and the search goes on.
        id = out.substr(0, out.find('\n'));
        return !id.empty();
      },
      timeout_ms);
  return id;
}

bool screenshot(const std::string& display, const std::string& window, Screenshot& shot) {
  char tmpl[] = "/tmp/nixor-shot-XXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return false;
  // Only the name is needed; the shell opens the file again to write it.
  close(fd);
  const std::string ppm = std::string(tmpl) + ".ppm";
  const int rc = run_command("DISPLAY=" + display + " xwd -silent -id " + window + " > " + tmpl +
                             " && convert xwd:" + tmpl + " " + ppm);
  // If either command failed the file may be missing, which reads as an empty string; both
  // temporary files are removed before the result is judged.
  std::string data = slurp(ppm);
  std::remove(tmpl);
  std::remove(ppm.c_str());
  if (rc != 0 || data.size() < 16) return false;
  // Binary PPM: "P6\n<w> <h>\n<max>\n" then RGB bytes.
  std::size_t pos = 0;
  // Returns the next word of the header and leaves `pos` on the whitespace after it, passing over
  // comment lines in front.
  auto token = [&]() {
    for (;;) {
      while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
      if (pos >= data.size() || data[pos] != '#') break;
      while (pos < data.size() && data[pos] != '\n') ++pos;  // a comment line
    }
    std::size_t start = pos;
    while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) ++pos;
    return data.substr(start, pos - start);
  };
  if (token() != "P6") return false;
  shot.width = std::stoi(token());
  shot.height = std::stoi(token());
  token();
  // Exactly one whitespace byte ends the header. Skipping more could swallow pixels, as a colour
  // byte of 0x20 looks like a space.
  ++pos;
  const std::size_t count = static_cast<std::size_t>(shot.width) * shot.height;
  // A 640 x 350 window needs 672000 bytes after the header; a shorter file is refused before any
  // pixel is read.
  if (data.size() < pos + 3 * count) return false;
  shot.rgb.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) shot.rgb[i][c] = static_cast<uint8_t>(data[pos + 3 * i + c]);
  }
  return true;
}

int ega_index(const std::array<uint8_t, 3>& rgb) {
  static const uint8_t kPalette[16][3] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};
  // Only exact matches count: AA 55 00 is 6, but AA AA 00 gives -1.
  for (int i = 0; i < 16; ++i) {
    if (rgb[0] == kPalette[i][0] && rgb[1] == kPalette[i][1] && rgb[2] == kPalette[i][2]) return i;
  }
  return -1;
}

}  // namespace nixor::test
