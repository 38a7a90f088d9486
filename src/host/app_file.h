#pragma once
// The application file NIXOR.APP in the current directory: only ever appended to, byte for
// byte, never read. Lines end in the bytes 13 10, written by the program itself, so that the
// file is the same whatever platform it is written on.
#include <string>
#include <string_view>

#include "host/result.h"

namespace nixor {

inline constexpr const char* kAppFileName = "NIXOR.APP";
inline constexpr std::string_view kLineEnd = "\r\n";

// One open of the application file. Every piece handed to write() goes to the end of the
// file at once (there is no buffer of our own), so that a crash, a kill or a power cut loses
// at most the answer being typed. The destructor closes the file, also when a window close
// unwinds a form.
//
// The file may be shared: several runs, one after another or at the same time (a shared
// folder of a board's applicants), append to it. Each piece is written, and taken back when
// it does not fit, while the piece holds the file for itself against every other run (an
// exclusive lock of the whole file, which the other runs take too), so that pieces of two
// runs never mix and a take-back never cuts a byte another run wrote.
class AppFile {
 public:
  AppFile() = default;
  ~AppFile() { close(); }
  AppFile(const AppFile&) = delete;
  AppFile& operator=(const AppFile&) = delete;

  // Opens `path` for appending, creating it as an ordinary file with the user's usual
  // permissions (0666 less the umask) when it is missing; never truncates it. Only an
  // ordinary file or a character device (the null device stays a way to throw the answers
  // away) is written to; anything else of that name (a FIFO, a socket, a directory) is
  // refused at once, without waiting for a reader. On failure the Error says why.
  Result<void> open_for_append(const char* path = kAppFileName);
  bool is_open() const { return fd_ >= 0; }

  // Writes the bytes as they are (no translation) to the end of the file that has the name
  // now: when the name no longer leads to the file opened (it was deleted, renamed or
  // replaced since), that name is opened again first, created when missing, and the writing
  // goes on there. A piece that does not reach the file whole (full disk, size limit) is
  // taken back, its own bytes only, and the Error says why. Nothing is written while the
  // file is not open.
  Result<void> write(std::string_view bytes);
  // The line followed by the line end, in one piece.
  Result<void> write_line(std::string_view line) {
    std::string piece;
    piece.reserve(line.size() + kLineEnd.size());
    piece.append(line);
    piece.append(kLineEnd);
    return write(piece);
  }

  void close();

 private:
  Result<void> open_by_name();
  // Makes sure the name still leads to the open file, opening it again when it does not.
  Result<void> follow_name();

  std::string path_;
  int fd_ = -1;
};

// What a write to a file that is not open answers.
inline constexpr const char* kAppFileNotOpen = "the file is not open";

}  // namespace nixor
