#pragma once
// The application file NIXOR.APP in the current directory: only ever appended to, byte for
// byte, never read. Lines end in the bytes 13 10, written by the program itself, so that the
// file is the same whatever platform it is written on.
#include <string>
#include <string_view>

namespace nixor {

inline constexpr const char* kAppFileName = "NIXOR.APP";
inline constexpr std::string_view kLineEnd = "\r\n";

// One open of the application file. Every piece handed to write() goes to the end of the
// file at once (there is no buffer of our own), so that a crash, a kill or a power cut loses
// at most the answer being typed. The destructor closes the file, also when a window close
// unwinds a form.
class AppFile {
 public:
  AppFile() = default;
  ~AppFile() { close(); }
  AppFile(const AppFile&) = delete;
  AppFile& operator=(const AppFile&) = delete;

  // Opens `path` for appending, creating it as an ordinary file with the user's usual
  // permissions (0666 less the umask) when it is missing; never truncates it. False on
  // failure, with the system's reason in error().
  bool open_for_append(const char* path = kAppFileName);
  bool is_open() const { return fd_ >= 0; }

  // Writes the bytes as they are (no translation); false, with error(), when not all of
  // them reached the file. Nothing is written while the file is not open.
  bool write(std::string_view bytes);
  // The line followed by the line end, in one piece.
  bool write_line(std::string_view line);

  void close();
  // The system's text for the last failure ("No space left on device", ...).
  const std::string& error() const { return error_; }

 private:
  bool fail(int err);

  int fd_ = -1;
  std::string error_;
};

}  // namespace nixor
