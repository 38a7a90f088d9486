#include "app/speech/announcer.h"

#include <cctype>
#include <cstddef>

#include "app/applications.h"
#include "kit/cp437.h"

namespace nixor {
namespace {

constexpr std::string_view kMenuHeading = "NIXOR application form.";

// The names that screen readers (Orca, NVDA) give the printable ASCII symbols when they echo
// one alone; a synthesiser handed the bare symbol says nothing for most of them.
struct SymbolName {
  char symbol;
  const char* name;
};
constexpr SymbolName kSymbolNames[] = {
    {' ', "space"},        {'!', "exclamation"},   {'"', "quote"},         {'#', "number"},
    {'$', "dollar"},       {'%', "percent"},       {'&', "and"},           {'\'', "apostrophe"},
    {'(', "left paren"},   {')', "right paren"},   {'*', "star"},          {'+', "plus"},
    {',', "comma"},        {'-', "dash"},          {'.', "dot"},           {'/', "slash"},
    {':', "colon"},        {';', "semicolon"},     {'<', "less"},          {'=', "equals"},
    {'>', "greater"},      {'?', "question"},      {'@', "at"},            {'[', "left bracket"},
    {'\\', "backslash"},   {']', "right bracket"}, {'^', "caret"},         {'_', "underline"},
    {'`', "grave"},        {'{', "left brace"},    {'|', "bar"},           {'}', "right brace"},
    {'~', "tilde"},
};

// The lines, corners and blocks of code page 437 (U+2500-U+259F, the shades and blocks
// included) draw pictures; said aloud they are noise ("box drawings double horizontal").
bool is_picture_character(char32_t cp) { return cp >= 0x2500 && cp <= 0x259F; }

// Whether `cp` is a blank or a colon, which the ends of a prompt are made of.
bool is_trimmed(char32_t cp) { return cp == U' ' || cp == U':' || cp == 0xA0; }

// The characters of `text` as said: picture characters and controls become blanks, runs of
// blanks one, and trimmed characters at either end go.
std::string speakable(std::u32string_view text) {
  std::u32string kept;
  for (char32_t cp : text) {
    if (cp < 0x20 || cp == 0x7F || cp == 0xA0 || is_picture_character(cp)) cp = U' ';
    if (cp == U' ' && (kept.empty() || kept.back() == U' ')) continue;
    kept.push_back(cp);
  }
  std::size_t begin = 0, end = kept.size();
  while (begin < end && is_trimmed(kept[begin])) ++begin;
  while (end > begin && is_trimmed(kept[end - 1])) --end;
  std::string out;
  for (std::size_t i = begin; i < end; ++i) append_utf8(kept[i], out);
  return out;
}

// A line said as a sentence of its own: a full stop after it unless it ends in one already.
void append_sentence(std::string& out, std::string_view sentence) {
  if (sentence.empty()) return;
  if (!out.empty()) out += ' ';
  out.append(sentence);
  const char last = sentence.back();
  if (last != '.' && last != '?' && last != '!') out += '.';
}

}  // namespace

std::string Announcer::character_name(uint8_t b) {
  if (b == ' ') return "space";
  if (b < 0x20) return {};
  for (const SymbolName& s : kSymbolNames) {
    if (static_cast<uint8_t>(s.symbol) == b) return s.name;
  }
  // A capital is told from its small letter as screen readers tell it, by "cap".
  if (b >= 'A' && b <= 'Z') return std::string("cap ") + static_cast<char>(b);
  const char32_t cp = cp437_to_unicode(b);
  // Typed alone, a line or block says what it is rather than nothing, so the applicant knows
  // the key was taken.
  if (is_picture_character(cp)) return "line drawing";
  if (cp == 0xA0) return "space";
  std::string out;
  append_utf8(cp, out);
  return out;
}

std::string Announcer::spoken_text(std::string_view cp437) {
  std::u32string text;
  text.reserve(cp437.size());
  for (char c : cp437) text.push_back(cp437_to_unicode(static_cast<uint8_t>(c)));
  return speakable(text);
}

std::string Announcer::spoken_label(std::string_view label) {
  std::string out(label);
  const bool abbreviation = label.size() <= 3;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto c = static_cast<unsigned char>(out[i]);
    out[i] = static_cast<char>(abbreviation || i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return out;
}

char Announcer::shown_key(std::string_view label) {
  for (char c : label) {
    if (c >= 'A' && c <= 'Z') return c;
  }
  return label.empty() ? '?' : label.front();
}

std::string Announcer::menu_entries() {
  std::string text;
  for (const Application& a : kApplications) {
    const std::string_view label = a.label;
    std::string entry(1, shown_key(label));
    entry += ", ";
    entry += spoken_label(label);
    append_sentence(text, entry);
  }
  return text;
}

void Announcer::say_next(const std::string& text) {
  speech_.say(text, follow_ ? SpeechPriority::queue : SpeechPriority::interrupt);
  follow_ = false;
}

void Announcer::offer_menu() {
  std::array<std::string, std::size(kApplications)> names;
  std::array<SpeechChoice, std::size(kApplications)> choices;
  for (std::size_t i = 0; i < std::size(kApplications); ++i) {
    names[i] = spoken_label(kApplications[i].label);
    choices[i] = {names[i], static_cast<uint8_t>(shown_key(kApplications[i].label))};
  }
  speech_.offer(choices);
}

void Announcer::menu() {
  offer_menu();
  if (!speech_.speaking()) return;
  std::string text(kMenuHeading);
  text += ' ';
  text += menu_entries();
  speech_.say(text, SpeechPriority::interrupt);
  follow_ = false;
}

void Announcer::chosen(int16_t type) {
  // A form's keys are its answers' from now on; Quit ends the menu.
  speech_.offer({});
  if (!speech_.speaking() || type < 0 || type >= kApplicationTypeCount) return;
  const Application& a = kApplications[static_cast<std::size_t>(type)];
  std::string text = spoken_label(a.label);
  if (a.choice == Choice::forms) text += " application";
  text += '.';
  speech_.say(text, SpeechPriority::interrupt);
  follow_ = true;
}

void Announcer::refused_key(uint8_t key) {
  if (!speech_.speaking()) return;
  const std::string name = character_name(key);
  speech_.say(name.empty() ? std::string("Not a choice.") : name + ", not a choice.",
              SpeechPriority::interrupt);
  follow_ = false;
}

void Announcer::back_at_menu(int16_t type, bool completed) {
  offer_menu();
  if (!speech_.speaking() || type < 0 || type >= kApplicationTypeCount) return;
  const Application& a = kApplications[static_cast<std::size_t>(type)];
  if (a.choice != Choice::forms) return;
  std::string text;
  if (completed) append_sentence(text, spoken_label(a.label) + " application complete");
  append_sentence(text, "Menu");
  text += ' ';
  text += menu_entries();
  // After the last "stored" or the error, not over it.
  speech_.say(text, SpeechPriority::queue);
  follow_ = false;
}

void Announcer::prompt(std::string_view cp437_prompt) {
  if (!speech_.speaking()) return;
  say_next(spoken_text(cp437_prompt));
}

void Announcer::heading(std::string_view cp437_text) {
  if (!speech_.speaking()) return;
  say_next(spoken_text(cp437_text));
  follow_ = true;
}

void Announcer::typed(uint8_t byte) {
  if (!echo_ || !speech_.speaking()) return;
  const std::string name = character_name(byte);
  if (!name.empty()) speech_.say(name, SpeechPriority::queue);
}

void Announcer::erased(uint8_t byte) {
  if (!speech_.speaking()) return;
  const std::string name = character_name(byte);
  speech_.say(name.empty() ? std::string("erased") : name + " erased", SpeechPriority::queue);
}

void Announcer::stored(std::string_view cp437_answer) {
  if (!speech_.speaking()) return;
  std::string answer = spoken_text(cp437_answer);
  if (answer.empty()) answer = "blank";
  // Enter cuts the echoes still queued: they are of the answer now said whole.
  speech_.say(answer + ", stored.", SpeechPriority::interrupt);
  follow_ = true;
}

void Announcer::file_error(std::string_view reason) {
  if (!speech_.speaking()) return;
  std::string text;
  append_sentence(text, std::string("Error: cannot write NIXOR.APP: ") + std::string(reason));
  speech_.say(text, SpeechPriority::interrupt);
  follow_ = true;
}

void Announcer::closing(std::string_view utf8_lines, std::string_view message) {
  if (!speech_.speaking()) return;
  std::string text;
  for (std::string_view rest : {utf8_lines, message}) {
    std::u32string line;
    std::size_t pos = 0;
    char32_t cp = 0;
    while (next_utf8(rest, pos, cp)) {
      if (cp == U'\n') {
        append_sentence(text, speakable(line));
        line.clear();
      } else {
        line.push_back(cp);
      }
    }
    // The exit message ends in " ...", the DOS program's way of leaving the cursor after it.
    std::string last = speakable(line);
    while (!last.empty() && (last.back() == '.' || last.back() == ' ')) last.pop_back();
    append_sentence(text, last);
  }
  say_next(text);
}

}  // namespace nixor
