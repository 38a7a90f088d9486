/*
 * Starts an X server and works on its windows through command-line tools and scripts. The
 * constructor learns the display's name from the server over a pipe, and the helpers put that name
 * before their shell commands as DISPLAY. find_window() yields the window id that screenshot() and
 * close_window() take, and ega_index() turns a pixel of a screenshot into a colour number.
 */
#include "support/posix/xvfb.h"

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

#include "support/files.h"

namespace nixor::test {

Xvfb::Xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, 1);
    dup2(devnull, 2);
    std::string fd = std::to_string(fds[1]);
    // With -displayfd the server picks a free display itself and writes its number to the
    // inherited descriptor, so servers running side by side do not collide. -noreset keeps its
    // state when the last client disconnects, as happens between two xdotool calls.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy closed, the read loop below ends when Xvfb exits without writing a number;
  // display_ then stays empty and ok() is false.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // Xvfb writes its display number once it accepts connections.
  std::string number;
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

int xdotool(const std::string& display, const std::string& args) {
  return run_command("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null");
}

int close_window(const std::string& display, const std::string& window) {
  return run_command("DISPLAY=" + display + " /usr/bin/python3 " + kWmCloseScript + " " + window);
}

int map_keysyms(const std::string& display, const std::string& keysyms) {
  return run_command("DISPLAY=" + display + " /usr/bin/python3 " + kMapKeysymsScript + " " + keysyms);
}

std::string find_window(const std::string& display, const std::string& title, int timeout_ms,
                        pid_t pid) {
  std::string id;
  eventually(
      [&] {
        std::string out;
        const std::string owner = pid == 0 ? "" : " --pid " + std::to_string(pid);
        run_command("DISPLAY=" + display + " xdotool search --onlyvisible" + owner + " --name '" +
                        title + "' 2>/dev/null",
                    &out);
        // Only the first id is kept when several windows match. Empty output gives an empty id,
        // and the search is repeated until the time is up.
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
  close(fd);
  // convert chooses the output format by the suffix, so the picture needs a name of its own beside
  // the xwd dump.
  const std::string ppm = std::string(tmpl) + ".ppm";
  const int rc = run_command("DISPLAY=" + display + " xwd -silent -id " + window + " > " + tmpl +
                             " && convert xwd:" + tmpl + " " + ppm);
  std::string data = read_file(ppm);
  // Both files go before the result is checked, so that a failed capture leaves none behind.
  std::remove(tmpl);
  std::remove(ppm.c_str());
  if (rc != 0 || data.size() < 16) return false;
  // Binary PPM: "P6\n<w> <h>\n<max>\n" then RGB bytes.
  std::size_t pos = 0;
  // Gives the next word of the header, past white space and comment lines, and leaves pos just
  // behind it; at the end of the data the word is empty.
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
  // Exactly one white space byte separates the header from the pixels. Skipping more could swallow
  // pixel bytes that happen to have the value of a space or newline.
  ++pos;
  const std::size_t count = static_cast<std::size_t>(shot.width) * shot.height;
  // Checked before the copy so that it stays inside the data: a 2 x 2 picture needs 12 bytes from
  // pos on.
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
  // The match is exact: AA 55 00 gives 6, while AA 54 00 gives -1.
  for (int i = 0; i < 16; ++i) {
    if (rgb[0] == kPalette[i][0] && rgb[1] == kPalette[i][1] && rgb[2] == kPalette[i][2]) return i;
  }
  return -1;
}

}  // namespace nixor::test
