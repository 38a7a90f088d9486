#pragma once
// Tests in a real X window: a private Xvfb server, xdotool to type and click as a user would,
// and screenshots read back as pixels. The binary is started with Process (process.h).
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/posix/process.h"
#include "support/wait.h"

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

// The id of the first visible window titled `title` on `display` that belongs to process
// `pid` (0: to any process), or "" after timeout_ms. Searching by process matters: the window
// of a run that has just ended may still be listed for a moment.
std::string find_window(const std::string& display, const std::string& title, int timeout_ms,
                        pid_t pid);

// xdotool with `args` on `display`; returns its exit status.
int xdotool(const std::string& display, const std::string& args);

// Asks `window` to close as a window manager's close button does (kWmCloseScript); returns
// once the server has carried the request out, with 0, or 1 when it refused it.
inline constexpr const char* kWmCloseScript = NIXOR_SOURCE_DIR "/tests/support/posix/wm_close.py";
int close_window(const std::string& display, const std::string& window);

// Puts each of `keysyms` (xdotool's names, "eacute") on a key of its own in the keyboard map,
// so that xdotool presses that key instead of remapping a spare one for each press, which a
// program that reads the map late (Wine) can miss (kMapKeysymsScript); returns 0 on success.
inline constexpr const char* kMapKeysymsScript =
    NIXOR_SOURCE_DIR "/tests/support/posix/map_keysyms.py";
int map_keysyms(const std::string& display, const std::string& keysyms);

// A screenshot of `window` as width x height RGB pixels.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::array<uint8_t, 3>> rgb;
  std::array<uint8_t, 3> at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};
bool screenshot(const std::string& display, const std::string& window, Screenshot& shot);

// The EGA colour number of an RGB value of the default palette, or -1.
int ega_index(const std::array<uint8_t, 3>& rgb);

}  // namespace nixor::test
