#include "read/app_file_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <deque>
#include <iterator>

#include "app/applications.h"
#include "app/forms/catalogue.h"
#include "app/forms/logo.h"
#include "kit/cp437.h"

namespace nixor::read {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// --- What the program writes, from its tables -----------------------------------------------

// One line a section holds, in the order the program writes them.
struct Expected {
  enum class Kind { answer, fixed, board } kind = Kind::answer;
  std::string_view text;  // the label, the fixed line, or the board line's opening
  std::string key;        // the answer's name in the output: the label trimmed
  int board = 0;          // 1 to 3 for a board line
  const Board* limits = nullptr;  // a board line's three answers in the catalogue
};

struct SectionLayout {
  std::string type;
  std::string_view title;
  std::string banner;
  std::vector<Expected> lines;
};

// "Phreaks :  " -> "Phreaks", "Progs Can Produce in Month " -> "Progs Can Produce in Month".
std::string label_key(std::string_view label) {
  std::size_t end = label.size();
  while (end > 0 && label[end - 1] == ' ') --end;
  if (end > 0 && label[end - 1] == ':') --end;
  while (end > 0 && label[end - 1] == ' ') --end;
  return std::string(label.substr(0, end));
}

void add_body(const FormLayout& form, std::vector<Expected>& lines) {
  auto answer = [&](const Question& q) {
    lines.push_back({Expected::Kind::answer, q.label, label_key(q.label), 0, nullptr});
  };
  if (form.body == BodyKind::questions) {
    for (const Question& q : form.questions) answer(q);
    return;
  }
  answer(kCourierFirst);
  lines.push_back({Expected::Kind::fixed, kCourierHeadingLine, {}, 0, nullptr});
  lines.push_back({Expected::Kind::fixed, kCourierColumnLine, {}, 0, nullptr});
  int n = 0;
  for (const Board& b : kCourierBoards) lines.push_back({Expected::Kind::board, b.name.label, {}, ++n, &b});
  for (const Question& q : kCourierLast) answer(q);
}

// "couRier" -> "courier": the button's label, which names the application everywhere else.
std::string type_name(const char* label) {
  std::string t(label);
  for (char& c : t) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return t;
}

const SectionLayout& universal_layout() {
  static const SectionLayout layout = [] {
    SectionLayout s{"universal", kUniversalForm.title, banner_line(kUniversalForm.title), {}};
    add_body(kUniversalForm, s.lines);
    return s;
  }();
  return layout;
}

// Every application of the menu, in the order of the application types.
const std::vector<SectionLayout>& application_layouts() {
  static const std::vector<SectionLayout> layouts = [] {
    std::vector<SectionLayout> all;
    for (const Application& a : kApplications) {
      if (a.choice != Choice::forms || a.forms.empty()) continue;
      SectionLayout s{type_name(a.label), a.forms.front().title, banner_line(a.forms.front().title), {}};
      for (const FormLayout& f : a.forms) add_body(f, s.lines);
      all.push_back(std::move(s));
    }
    return all;
  }();
  return layouts;
}

// --- Lines ------------------------------------------------------------------------------------

// The bytes a line takes in the file, its end included.
uint64_t line_bytes(const Line& l, std::string_view bytes) {
  if (!l.ended) return l.text.size();
  const uint64_t lf = l.offset + l.text.size();
  return l.text.size() + (lf < bytes.size() && bytes[lf] == '\r' ? 2 : 1);
}

// The line of `bytes` that starts at `pos`: up to its LF, less a CR before that LF.
Line line_at(std::string_view bytes, std::size_t pos, uint64_t base) {
  const std::size_t lf = bytes.find('\n', pos);
  if (lf == std::string_view::npos) return {base + pos, bytes.substr(pos), false};
  std::size_t end = lf;
  if (end > pos && bytes[end - 1] == '\r') --end;
  return {base + pos, bytes.substr(pos, end - pos), true};
}

// The lines a run may start with: the logo's first and every banner.
const std::vector<std::string>& openings() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> o = {std::string(kLogoLines[0]), universal_layout().banner};
    for (const SectionLayout& s : application_layouts()) o.push_back(s.banner);
    return o;
  }();
  return all;
}

// The file's lines one at a time, with the few ahead that the logo needs looked at early
// (split all at once, the lines of a file of empty lines took 32 times its size).
//
// A run that ended in the middle of a line leaves that line without its end; the next run
// then writes its first line straight after it. That line (the logo's first, or a banner
// when the next run had no heading) is cut off again here, so the torn line stands alone.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

  // The line `k` after the current one (0 for the current one), or nullptr past the end.
  // What it points to stays in place until that line is dropped.
  const Line* peek(std::size_t k) {
    while (ahead_.size() <= k && pos_ < bytes_.size()) split_next();
    return k < ahead_.size() ? &ahead_[k] : nullptr;
  }
  void drop() { ahead_.pop_front(); }

 private:
  void split_next() {
    const Line l = line_at(bytes_, pos_, 0);
    pos_ += static_cast<std::size_t>(line_bytes(l, bytes_));
    for (const std::string& o : openings()) {
      if (l.text.size() > o.size() && l.text.ends_with(o)) {
        const std::size_t cut = l.text.size() - o.size();
        ahead_.push_back({l.offset, l.text.substr(0, cut), false});
        ahead_.push_back({l.offset + cut, l.text.substr(cut), l.ended});
        return;
      }
    }
    ahead_.push_back(l);
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::deque<Line> ahead_;
};

// Adds the line to the last block when it follows that block's last line, which has its end.
void add_line(std::vector<LineBlock>& blocks, const Line& l, std::string_view bytes) {
  const uint64_t n = line_bytes(l, bytes);
  if (!blocks.empty()) {
    LineBlock& b = blocks.back();
    if (b.offset + b.bytes.size() == l.offset && b.bytes.ends_with('\n')) {
      b.bytes = bytes.substr(b.offset, b.bytes.size() + n);
      return;
    }
  }
  blocks.push_back({l.offset, bytes.substr(l.offset, n)});
}

std::size_t blanks(std::string_view s) { return static_cast<std::size_t>(std::count(s.begin(), s.end(), ' ')); }

// Digits with the marks and blanks that phone numbers are written with, and more than a lone
// digit: "555-9876", "(01) 234", "+44 20 7946 0000", not "1" or "-".
bool is_phone_like(std::string_view s) {
  std::size_t digits = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c != ' ' && c != '-' && c != '+' && c != '(' && c != ')' && c != '.' && c != '/') {
      return false;
    }
  }
  return digits >= 2;
}

BoardAnswer parse_board(const Line& line, std::string_view opening, int number, const Board& limits) {
  // What the line editor lets each of the three answers hold.
  const auto name_max = static_cast<std::size_t>(limits.name.max_length);
  const auto phone_max = static_cast<std::size_t>(limits.phone.max_length);
  const auto nup_max = static_cast<std::size_t>(limits.nup.max_length);
  BoardAnswer b;
  b.number = number;
  b.line = line;
  const std::string_view rest = line.text.substr(opening.size());
  // A line longer than the three answers and their two blanks (edited by hand) fits no
  // split; looking for one among all its blanks took the square of their number (a line of
  // 40,000 blanks 0.9 s, one of 8 MiB hours).
  std::vector<std::size_t> gaps;
  if (rest.size() <= name_max + phone_max + nup_max + 2) {
    for (std::size_t i = 0; i < rest.size(); ++i)
      if (rest[i] == ' ') gaps.push_back(i);
  }

  if (!line.ended) {
    // A torn board line holds the name, or the name and the phone number: the NUP is written
    // with the line end in one piece.
    int candidates = rest.size() <= name_max ? 1 : 0;
    std::optional<std::size_t> best;
    for (std::size_t g : gaps) {
      const std::string_view name = rest.substr(0, g), phone = rest.substr(g + 1);
      if (name.size() > name_max || phone.size() > phone_max) continue;
      ++candidates;
      if (!phone.empty() && is_phone_like(phone)) best = g;
    }
    b.ambiguous = candidates > 1;
    if (best) {
      b.name = rest.substr(0, *best);
      b.phone = rest.substr(*best + 1);
      b.has_phone = true;
    } else {
      b.name = rest;
    }
    return b;
  }

  struct Split {
    std::size_t i, j;
  };
  // Exactly two blanks: the one split there is, whatever the parts hold.
  std::optional<Split> best;
  if (blanks(rest) == 2) {
    best = Split{rest.find(' '), rest.rfind(' ')};
  } else {
    // Otherwise the splits whose three parts fit the line editor's limits are the possible
    // ones, and of those the ones with a phone number that looks like one are the plausible
    // ones, where there are any. One plausible split is the answer; more than one is a guess,
    // flagged, and the line goes out beside it, so that a reader is never silently wrong.
    // Of several, the likeliest: a NUP without blanks (a word or a password), then the
    // longest phone number.
    auto score = [&](Split s) {
      const std::string_view phone = rest.substr(s.i + 1, s.j - s.i - 1), nup = rest.substr(s.j + 1);
      return std::array<std::size_t, 3>{is_phone_like(phone) ? 0u : 1u, blanks(nup),
                                        phone_max - std::min(phone_max, phone.size())};
    };
    std::size_t fitting = 0, phone_like = 0;
    for (std::size_t a = 0; a < gaps.size(); ++a) {
      for (std::size_t c = a + 1; c < gaps.size(); ++c) {
        const Split s{gaps[a], gaps[c]};
        if (s.i > name_max || s.j - s.i - 1 > phone_max || rest.size() - s.j - 1 > nup_max) continue;
        ++fitting;
        if (is_phone_like(rest.substr(s.i + 1, s.j - s.i - 1))) ++phone_like;
        if (!best || score(s) < score(*best)) best = s;
      }
    }
    // No split fits (a line edited by hand): split at its first and last blank, flagged.
    const std::size_t first_blank = rest.find(' '), last_blank = rest.rfind(' ');
    if (!best && first_blank != last_blank) best = Split{first_blank, last_blank};
    b.ambiguous = (phone_like > 0 ? phone_like : fitting) != 1;
  }
  if (!best) {
    b.name = rest;
    return b;
  }
  b.name = rest.substr(0, best->i);
  b.phone = rest.substr(best->i + 1, best->j - best->i - 1);
  b.nup = rest.substr(best->j + 1);
  b.has_phone = b.has_nup = true;
  return b;
}

// --- The parse --------------------------------------------------------------------------------

class Parser {
 public:
  Parser(std::string_view bytes) : bytes_(bytes), lines_(bytes) { file_.size = bytes.size(); }

  ParsedFile run() {
    while (const Line* l = lines_.peek(0)) {
      const std::size_t placed = step(*l);
      // Every line is placed exactly once; the sum shows it (and the fuzzer checks it).
      for (std::size_t k = 0; k < placed; ++k) {
        file_.accounted_bytes += line_bytes(*lines_.peek(0), bytes_);
        lines_.drop();
      }
    }
    finish_section();
    return std::move(file_);
  }

 private:
  // Places the current line (and the lines that belong with it); returns how many it placed.
  std::size_t step(const Line& l) {
    if (l.ended && l.text == kLogoLines[0]) {
      std::size_t n = 1;
      while (n < std::size(kLogoLines)) {
        const Line* next = lines_.peek(n);
        if (next == nullptr || !next->ended || next->text != kLogoLines[n]) break;
        ++n;
      }
      if (n == std::size(kLogoLines)) return start_run(l);
    }
    if (l.ended && l.text == universal_layout().banner) {
      start_section(universal_layout(), l, /*universal=*/true);
      return 1;
    }
    for (const SectionLayout& s : application_layouts()) {
      if (l.ended && l.text == s.banner) {
        start_section(s, l, false);
        return 1;
      }
    }
    if (section_ != nullptr && take(l)) return 1;
    if (!l.ended && section_ != nullptr) {
      section_->torn.push_back(l);
    } else {
      add_line(other_list(), l, bytes_);
    }
    return 1;
  }

  std::size_t start_run(const Line& first) {
    finish_section();
    Run run;
    run.offset = first.offset;
    std::size_t n = std::size(kLogoLines);
    const Line* intro_line = lines_.peek(n);
    const bool intro = intro_line != nullptr && intro_line->ended && intro_line->text == kIntroductionLine;
    const Line* empty_line = intro ? lines_.peek(n + 1) : nullptr;
    const bool empty = empty_line != nullptr && empty_line->ended && empty_line->text.empty();
    run.heading = intro && empty;
    n += static_cast<std::size_t>(intro) + static_cast<std::size_t>(empty);
    file_.runs.push_back(std::move(run));
    return n;
  }

  void start_section(const SectionLayout& layout, const Line& banner, bool universal) {
    finish_section();
    // A universal section belongs at the head of a run; a second one, or one after an
    // application, means a run whose heading is missing.
    if (file_.runs.empty() ||
        (universal && (file_.runs.back().universal || !file_.runs.back().applications.empty()))) {
      Run run;
      run.offset = banner.offset;
      file_.runs.push_back(std::move(run));
    }
    Run& run = file_.runs.back();
    Section s;
    s.type = layout.type;
    s.title = layout.title;
    s.offset = banner.offset;
    if (universal) {
      run.universal = std::move(s);
      section_ = &*run.universal;
    } else {
      run.applications.push_back(std::move(s));
      section_ = &run.applications.back();
    }
    // Each board line of a courier is one board: room for them all at once.
    if (layout.type == "courier") section_->boards.reserve(std::size(kCourierBoards));
    layout_ = &layout;
    next_ = 0;
    missed_ = false;
  }

  // Takes the line as the section's next expected one, or a later one (the lines between
  // are missing): true when it is one of them.
  bool take(const Line& l) {
    for (std::size_t k = next_; k < layout_->lines.size(); ++k) {
      const Expected& e = layout_->lines[k];
      bool match = false;
      switch (e.kind) {
        case Expected::Kind::answer:
          match = l.text.starts_with(e.text);
          if (match && l.ended) section_->answers.emplace_back(e.key, l.text.substr(e.text.size()));
          break;
        case Expected::Kind::fixed:
          match = l.text == e.text;
          break;
        case Expected::Kind::board:
          match = l.text.starts_with(e.text);
          if (match) section_->boards.push_back(parse_board(l, e.text, e.board, *e.limits));
          break;
      }
      if (!match) continue;
      if (k > next_) missed_ = true;
      if (!l.ended) {
        section_->torn.push_back(l);
        missed_ = true;
      }
      next_ = k + 1;
      return true;
    }
    return false;
  }

  void finish_section() {
    if (section_ != nullptr) {
      section_->complete = !missed_ && next_ == layout_->lines.size() && section_->torn.empty();
    }
    section_ = nullptr;
    layout_ = nullptr;
  }

  std::vector<LineBlock>& other_list() {
    if (section_ != nullptr) return section_->other;
    if (!file_.runs.empty()) return file_.runs.back().other;
    return file_.other;
  }

  std::string_view bytes_;
  LineCursor lines_;
  ParsedFile file_;
  Section* section_ = nullptr;
  const SectionLayout* layout_ = nullptr;
  std::size_t next_ = 0;
  bool missed_ = false;
};

// --- Output -----------------------------------------------------------------------------------

void append_glyph(uint8_t b, std::string& out) { append_utf8(cp437_glyph(b), out); }

// UTF-8 text as the inside of a JSON string.
void json_chars(std::string_view utf8, std::string& out) {
  for (char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += esc;
        } else {
          out += c;
        }
    }
  }
}

// The file's bytes converted at a time for the output.
constexpr std::size_t kTextPiece = 16 * 1024;

// What is written, handed to the sink whenever it has grown past a piece.
class Output {
 public:
  explicit Output(const Sink& sink) : sink_(sink) {}
  std::string out;

  // Hands what is written to the sink once it is a piece; false once the sink has refused
  // one, when nothing more is worth writing.
  bool flush() { return out.size() < kPiece ? ok_ : finish(); }
  // Hands all that is written to the sink.
  bool finish() {
    if (ok_) ok_ = sink_(out);
    out.clear();
    return ok_;
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  const Sink& sink_;
  bool ok_ = true;
};

class JsonWriter : public Output {
 public:
  using Output::Output;

  void open(char bracket) {
    out += bracket;
    first_.push_back(true);
  }
  void close(char bracket) {
    const bool empty = first_.back();
    first_.pop_back();
    if (!empty) newline();
    out += bracket;
  }
  // The next member of the object or array that is open.
  void key(std::string_view k) {
    item();
    string(k);
    out += ": ";
  }
  void item() {
    if (!first_.back()) out += ',';
    first_.back() = false;
    newline();
  }
  // The file's bytes as a JSON string, through the glyph table, a piece at a time: a line
  // may be megabytes long, and as UTF-8 it takes up to three times its bytes.
  void string(std::string_view bytes) {
    out += '"';
    for (std::size_t i = 0; i < bytes.size(); i += kTextPiece) {
      json_chars(to_utf8(bytes.substr(i, kTextPiece)), out);
      flush();
    }
    out += '"';
  }
  void text(std::string_view utf8) {
    out += '"';
    json_chars(utf8, out);
    out += '"';
  }
  void number(uint64_t n) { out += std::to_string(n); }
  void boolean(bool b) { out += b ? "true" : "false"; }
  void null() { out += "null"; }

 private:
  void newline() {
    out += '\n';
    out.append(2 * first_.size(), ' ');
  }
  std::vector<bool> first_;
};

void json_line(JsonWriter& w, const Line& l) {
  w.item();
  w.open('{');
  w.key("offset");
  w.number(l.offset);
  w.key("text");
  w.string(l.text);
  w.close('}');
}

void json_lines(JsonWriter& w, std::string_view name, const std::vector<Line>& lines) {
  if (lines.empty()) return;
  w.key(name);
  w.open('[');
  for (const Line& l : lines) {
    json_line(w, l);
    if (!w.flush()) return;
  }
  w.close(']');
}

// A block may hold millions of lines: each is written as it is split, the output flushed.
void json_lines(JsonWriter& w, std::string_view name, const std::vector<LineBlock>& blocks) {
  if (blocks.empty()) return;
  w.key(name);
  w.open('[');
  for (const LineBlock& b : blocks) {
    Line l;
    for (std::size_t pos = 0; next_line(b, pos, l);) {
      json_line(w, l);
      if (!w.flush()) return;
    }
  }
  w.close(']');
}

void json_section(JsonWriter& w, const Section& s) {
  w.open('{');
  if (s.type != "universal") {
    w.key("type");
    w.string(s.type);
  }
  w.key("title");
  w.string(s.title);
  w.key("offset");
  w.number(s.offset);
  w.key("complete");
  w.boolean(s.complete);
  w.key("answers");
  w.open('{');
  for (const auto& [k, v] : s.answers) {
    w.key(k);
    w.string(v);
  }
  w.close('}');
  if (s.type == "courier") {
    w.key("boards");
    w.open('[');
    for (const BoardAnswer& b : s.boards) {
      w.item();
      w.open('{');
      w.key("board");
      w.number(static_cast<uint64_t>(b.number));
      w.key("name");
      w.string(b.name);
      w.key("phone");
      if (b.has_phone) w.string(b.phone); else w.null();
      w.key("nup");
      if (b.has_nup) w.string(b.nup); else w.null();
      if (b.ambiguous) {
        w.key("ambiguous");
        w.boolean(true);
        w.key("line");
        w.string(b.line.text);
      }
      w.close('}');
    }
    w.close(']');
  }
  json_lines(w, "torn", s.torn);
  json_lines(w, "other_lines", s.other);
  w.close('}');
}

// A spreadsheet takes a cell that begins with one of these for a formula, also after blanks
// (it may drop them when it imports the cell); the answers are an applicant's free text, so
// such a cell gets a leading apostrophe (OWASP's advice).
// (A tab or a CR would count too, but the glyph table shows those bytes as glyphs.)
bool looks_like_formula(std::string_view bytes) {
  for (char c : bytes) {
    if (c == ' ' || c == '\0') continue;  // both shown as a blank
    return c == '=' || c == '+' || c == '-' || c == '@';
  }
  return false;
}

// A cell of the file's bytes, or of the reader's own ASCII (headings, numbers), through the
// glyph table. The checks can look at the bytes: the table keeps ASCII's printable
// characters, shows 0 as a blank, and gives no CR or LF that would need quotes.
void csv_cell(std::string_view bytes, Output& output) {
  const bool quoted = bytes.find_first_of(",\"") != std::string_view::npos;
  if (quoted) output.out += '"';
  if (looks_like_formula(bytes)) output.out += '\'';
  for (std::size_t i = 0; i < bytes.size(); i += kTextPiece) {
    for (char c : bytes.substr(i, kTextPiece)) {
      if (c == '"') output.out += '"';
      append_glyph(static_cast<uint8_t>(c), output.out);
    }
    output.flush();
  }
  if (quoted) output.out += '"';
}

}  // namespace

ParsedFile parse_app_file(std::string_view bytes) { return Parser(bytes).run(); }

std::string to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) append_glyph(static_cast<uint8_t>(c), out);
  return out;
}

std::string screen_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<uint8_t>(bytes[i]);
    if (b == '\n' || (b == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      out += '\n';
      if (b == '\r') ++i;
      continue;
    }
    append_glyph(b, out);
  }
  return out;
}

namespace {

// `bytes` with each byte that is not part of UTF-8 as \xNN, and with `controls` each control
// character too.
std::string escaped(std::string_view bytes, bool controls) {
  std::string out;
  char32_t cp = 0;
  auto hex = [&](std::string_view raw) {
    for (char c : raw) {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += esc;
    }
  };
  for (std::size_t pos = 0, start = 0; next_utf8(bytes, pos, cp); start = pos) {
    const std::string_view raw = bytes.substr(start, pos - start);
    const bool invalid = cp == U'\uFFFD' && raw.size() == 1;
    const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
    if (invalid || (controls && control)) {
      hex(raw);
    } else {
      out += raw;
    }
  }
  return out;
}

}  // namespace

bool write_json(const ParsedFile& file, std::string_view file_name, const Sink& sink) {
  JsonWriter w(sink);
  w.open('{');
  w.key("file");
  w.text(escaped(file_name, /*controls=*/false));
  w.key("size");
  w.number(file.size);
  json_lines(w, "other_lines", file.other);
  w.key("runs");
  w.open('[');
  for (const Run& r : file.runs) {
    w.item();
    w.open('{');
    w.key("offset");
    w.number(r.offset);
    w.key("heading");
    w.boolean(r.heading);
    w.key("universal");
    if (r.universal) json_section(w, *r.universal); else w.null();
    json_lines(w, "other_lines", r.other);
    w.key("applications");
    w.open('[');
    for (const Section& s : r.applications) {
      w.item();
      json_section(w, s);
      if (!w.flush()) return false;
    }
    w.close(']');
    w.close('}');
    if (!w.flush()) return false;
  }
  w.close(']');
  w.close('}');
  w.out += '\n';
  return w.finish();
}

std::string to_json(const ParsedFile& file, std::string_view file_name) {
  std::string out;
  write_json(file, file_name, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

bool write_csv(const ParsedFile& file, const Sink& sink) {
  // The columns: where the row comes from, the universal answers, then every application
  // type's answers under "type:label" (the same label can mean different things in two
  // applications: "Baud Rate" of the applicant and of the board), then the boards.
  std::vector<std::string> header = {"run", "offset", "type", "complete"};
  const SectionLayout& uni = universal_layout();
  for (const Expected& e : uni.lines)
    if (e.kind == Expected::Kind::answer) header.push_back(e.key);
  const std::size_t first_app_column = header.size();
  for (const SectionLayout& s : application_layouts()) {
    for (const Expected& e : s.lines) {
      if (e.kind == Expected::Kind::answer) header.push_back(s.type + ":" + e.key);
      if (e.kind == Expected::Kind::board) {
        // The line as typed beside the three parts, filled where the split is a guess.
        for (const char* part : {"name", "phone", "NUP", "line if ambiguous"})
          header.push_back(s.type + ":Board " + std::to_string(e.board) + " " + part);
      }
    }
  }
  auto column = [&](const std::string& name, std::size_t from) {
    return static_cast<std::size_t>(std::find(header.begin() + static_cast<std::ptrdiff_t>(from), header.end(), name) - header.begin());
  };

  // The cells are views of the file's bytes and of the strings here, converted as they are
  // written.
  Output output(sink);
  auto row = [&](const std::vector<std::string_view>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) output.out += ',';
      csv_cell(cells[i], output);
    }
    output.out += kCrLf;
    return output.flush();
  };
  if (!row(std::vector<std::string_view>(header.begin(), header.end()))) return false;
  for (std::size_t r = 0; r < file.runs.size(); ++r) {
    const Run& run = file.runs[r];
    const std::string run_number = std::to_string(r + 1);
    std::vector<std::string_view> base(header.size());
    base[0] = run_number;
    if (run.universal) {
      for (const auto& [k, v] : run.universal->answers) {
        const std::size_t c = column(std::string(k), 4);
        if (c < first_app_column) base[c] = v;
      }
    }
    // A run that ended inside the universal form still gives its row.
    if (run.applications.empty()) {
      std::vector<std::string_view> cells = base;
      const std::string offset = std::to_string(run.universal ? run.universal->offset : run.offset);
      cells[1] = offset;
      cells[3] = run.universal && run.universal->complete ? "yes" : "no";
      if (!row(cells)) return false;
    }
    for (const Section& s : run.applications) {
      std::vector<std::string_view> cells = base;
      const std::string offset = std::to_string(s.offset);
      cells[1] = offset;
      const std::string type(s.type);
      cells[2] = s.type;
      cells[3] = s.complete && (!run.universal || run.universal->complete) ? "yes" : "no";
      for (const auto& [k, v] : s.answers) {
        const std::size_t c = column(type + ":" + std::string(k), first_app_column);
        if (c < cells.size()) cells[c] = v;
      }
      for (const BoardAnswer& b : s.boards) {
        const std::string prefix = type + ":Board " + std::to_string(b.number) + " ";
        const std::size_t c = column(prefix + "name", first_app_column);
        if (c + 3 >= cells.size()) continue;
        cells[c] = b.name;
        cells[c + 1] = b.phone;
        cells[c + 2] = b.nup;
        if (b.ambiguous) cells[c + 3] = b.line.text;
      }
      if (!row(cells)) return false;
    }
  }
  return output.finish();
}

std::string to_csv(const ParsedFile& file) {
  std::string out;
  write_csv(file, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

bool next_line(const LineBlock& block, std::size_t& pos, Line& line) {
  if (pos >= block.bytes.size()) return false;
  line = line_at(block.bytes, pos, block.offset);
  pos += line.text.size() + (line.ended ? (block.bytes[pos + line.text.size()] == '\r' ? 2 : 1) : 0);
  return true;
}

std::vector<Line> lines_of(const std::vector<LineBlock>& blocks) {
  std::vector<Line> lines;
  for (const LineBlock& b : blocks) {
    Line l;
    for (std::size_t pos = 0; next_line(b, pos, l);) lines.push_back(l);
  }
  return lines;
}

std::string ScreenTextPieces::feed(std::string_view piece) {
  std::string out;
  if (piece.empty()) return out;
  if (held_cr_) {
    held_cr_ = false;
    if (piece.front() == '\n') {
      out += '\n';
      piece.remove_prefix(1);
    } else {
      append_glyph('\r', out);
    }
  }
  if (piece.ends_with('\r')) {
    held_cr_ = true;
    piece.remove_suffix(1);
  }
  out += screen_text(piece);
  return out;
}

std::string ScreenTextPieces::finish() {
  std::string out;
  if (held_cr_) append_glyph('\r', out);
  held_cr_ = false;
  return out;
}

bool is_utf8(std::string_view bytes) {
  char32_t cp = 0;
  for (std::size_t pos = 0, start = 0; next_utf8(bytes, pos, cp); start = pos) {
    // A U+FFFD of the text takes three bytes; one for a byte that is not UTF-8.
    if (cp == U'\uFFFD' && pos - start == 1) return false;
  }
  return true;
}

std::string printable_name(std::string_view bytes) { return escaped(bytes, /*controls=*/true); }

}  // namespace nixor::read
