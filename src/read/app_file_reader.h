#pragma once
// NIXOR.APP read back: the file as a DOS screen shows it, and the file split into the runs
// and applications the program wrote, with every answer found by its label.
//
// The layout comes from the program's own tables (the question catalogue, the banners, the
// logo and the application table), so the reader follows the program wherever it changes.
// The file may be edited by hand, cut short, or end in a line whose end never came (a run
// ended between the three pieces of a courier's board line); nothing of it is ever left
// out: every line ends up an answer, a fixed line, a torn line or one of the other lines,
// and `accounted_bytes` adds them all up to the file's size.
//
// The parse costs a few times the file's size at most, whatever the file holds: lines are
// split as the parse goes, and the lines that fit nowhere are kept as blocks of the file's
// own bytes, not one by one (a file of 8 MiB of line ends took 1.2 GB as 8 million lines of
// 32 bytes, copied once more and then printed into one string). The JSON and CSV are written
// out piece by piece.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nixor::read {

// One line of the file: its bytes without the line end, and where it starts.
struct Line {
  uint64_t offset = 0;
  std::string_view text;
  bool ended = true;  // false for a line whose CR LF never came
};

// Consecutive lines of the file kept as the bytes they take, their line ends included: the
// lines that are none of a section's. A block holds at most one line without its end, its
// last; `next_line` gives its lines one by one, split as the parse split them.
struct LineBlock {
  uint64_t offset = 0;
  std::string_view bytes;
};

// The line of `block` that starts at `pos` (0 for its first), moving `pos` past it; false
// at the block's end.
bool next_line(const LineBlock& block, std::size_t& pos, Line& line);
// Every line of the blocks, in order.
std::vector<Line> lines_of(const std::vector<LineBlock>& blocks);

// A courier's board line "BOARD [n] : name phone NUP". The three answers are joined by one
// blank each and may hold blanks themselves. A line with exactly two blanks has one split.
// Otherwise the possible splits are those whose parts fit the line editor's limits for the
// three answers (the catalogue's), and the plausible ones those of them whose phone number
// looks like one (digits and phone marks), where there are any; of several, the one with the
// NUP with the fewest blanks and the longest phone number is taken, and `ambiguous` says
// that more than one was plausible (or none fitted: a line edited by hand). `line` keeps the
// line as it is, for the reader to see what was typed.
struct BoardAnswer {
  int number = 0;  // 1 to 3
  std::string_view name, phone, nup;
  bool has_phone = false, has_nup = false;  // a torn line may stop after the name or phone
  bool ambiguous = false;
  Line line;
};

struct Section {
  std::string_view type;   // "universal", or the application's: "vga", "courier", ...
  std::string_view title;  // as in the banner: "VGA APPLICATION"
  uint64_t offset = 0;     // where the banner line starts
  // The label trimmed ("Handle"), from the program's tables, and the answer's bytes.
  std::vector<std::pair<std::string_view, std::string_view>> answers;
  std::vector<BoardAnswer> boards;
  bool complete = false;     // every line the section has was found, none of them torn
  std::vector<Line> torn;    // lines without their end
  std::vector<LineBlock> other;  // lines that are none of the section's
};

// One run of the program: what it wrote from its logo on.
struct Run {
  uint64_t offset = 0;
  bool heading = false;  // begins with the logo, the introduction line and the empty line
  std::optional<Section> universal;
  std::vector<Section> applications;
  std::vector<LineBlock> other;  // lines between the heading and the first section
};

struct ParsedFile {
  uint64_t size = 0;
  std::vector<LineBlock> other;  // lines before the first run
  std::deque<Run> runs;  // a deque: growing, it copies none of them
  uint64_t accounted_bytes = 0;  // the bytes of every line above, line ends included
};

// Splits `bytes` into runs and applications. `bytes` must outlive the result.
ParsedFile parse_app_file(std::string_view bytes);

// The file as UTF-8 text, as a DOS screen shows it: every byte through the code page 437
// glyph table (1 to 31 and 127 as the PC's glyphs, 0 as a blank); CR LF and a lone LF end
// the line ("\n"), a lone CR is its glyph.
std::string screen_text(std::string_view bytes);

// screen_text for a file read in pieces: a CR at the end of one piece waits for the next
// piece's first byte, which decides whether it ends the line or is the quaver.
class ScreenTextPieces {
 public:
  std::string feed(std::string_view piece);
  std::string finish();  // the text of a CR still held back

 private:
  bool held_cr_ = false;
};

// The bytes of an answer or a line as UTF-8, through the same glyph table.
std::string to_utf8(std::string_view bytes);

// Where the JSON and CSV go, a piece at a time; false stops the writing (the output has gone).
using Sink = std::function<bool(std::string_view)>;

// The parsed file as one JSON document, and as CSV with one row per application, given to
// `sink` in pieces of about 64 KiB; false when the sink refused one. `file_name` is the
// system's bytes (UTF-8 here, not the code page 437 of the file's contents): given as they
// are, each byte that is not part of UTF-8 as the text \xNN.
bool write_json(const ParsedFile& file, std::string_view file_name, const Sink& sink);
bool write_csv(const ParsedFile& file, const Sink& sink);
// The same, whole, in one string.
std::string to_json(const ParsedFile& file, std::string_view file_name);
std::string to_csv(const ParsedFile& file);

// True when `bytes` are UTF-8 without a malformed, overlong or surrogate sequence.
bool is_utf8(std::string_view bytes);
// Bytes from outside the file (a path from the command line) as text that is safe on a
// terminal: UTF-8 as it is, but each control character (0 to 31, 127, and U+0080 to U+009F)
// and each byte that is not part of UTF-8 as \xNN, so that no escape sequence in a name
// reaches the terminal.
std::string printable_name(std::string_view bytes);

}  // namespace nixor::read
