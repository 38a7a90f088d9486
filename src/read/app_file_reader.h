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
#include <cstdint>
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

// A courier's board line "BOARD [n] : name phone NUP". The three answers are joined by one
// blank each and may hold blanks themselves, so the split is the one that fits the editor's
// limits (20, 13 and 15 characters) with a phone number made of digits and phone marks, a
// NUP with the fewest blanks and the longest phone number; `ambiguous` says that another
// split would have fitted the limits too, and `line` keeps the line as it is.
struct BoardAnswer {
  int number = 0;  // 1 to 3
  std::string_view name, phone, nup;
  bool has_phone = false, has_nup = false;  // a torn line may stop after the name or phone
  bool ambiguous = false;
  Line line;
};

struct Section {
  std::string type;        // "universal", or the application's: "vga", "courier", ...
  std::string_view title;  // as in the banner: "VGA APPLICATION"
  uint64_t offset = 0;     // where the banner line starts
  std::vector<std::pair<std::string, std::string_view>> answers;  // label (trimmed), bytes
  std::vector<BoardAnswer> boards;
  bool complete = false;     // every line the section has was found, none of them torn
  std::vector<Line> torn;    // lines without their end
  std::vector<Line> other;   // lines that are none of the section's
};

// One run of the program: what it wrote from its logo on.
struct Run {
  uint64_t offset = 0;
  bool heading = false;  // begins with the logo, the introduction line and the empty line
  std::optional<Section> universal;
  std::vector<Section> applications;
  std::vector<Line> other;  // lines between the heading and the first section
};

struct ParsedFile {
  uint64_t size = 0;
  std::vector<Line> other;  // lines before the first run
  std::vector<Run> runs;
  uint64_t accounted_bytes = 0;  // the bytes of every line above, line ends included
};

// Splits `bytes` into runs and applications. `bytes` must outlive the result.
ParsedFile parse_app_file(std::string_view bytes);

// The file as UTF-8 text, as a DOS screen shows it: every byte through the code page 437
// glyph table (1 to 31 and 127 as the PC's glyphs, 0 as a blank); CR LF and a lone LF end
// the line ("\n"), a lone CR is its glyph.
std::string screen_text(std::string_view bytes);

// The bytes of an answer or a line as UTF-8, through the same glyph table.
std::string to_utf8(std::string_view bytes);

// The parsed file as one JSON document, and as CSV with one row per application.
std::string to_json(const ParsedFile& file, std::string_view file_name);
std::string to_csv(const ParsedFile& file);

}  // namespace nixor::read
