#pragma once
// What the screen means, said aloud: the one place in the program that turns what it draws
// into words for the device's speech service, so that an applicant who cannot see the picture
// hears the menu, each question, what they type and what became of it.
//
// Every announcement follows a screen reader's habits. Each change of what the screen asks
// for cuts what is still being said of the one before (the menu, an Enter that stores an
// answer, an error, a refused key); what belongs to it is said after it (the prompt after
// "stored", a typed character's echo). Nothing is composed while the service says nobody is
// listening, so a run without speech pays one virtual call per event.
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/device.h"

namespace nixor {

class Announcer {
 public:
  explicit Announcer(Speech& speech) : speech_(speech) {}

  // Whether each typed character is echoed (--speak=no-echo turns it off).
  void set_echo(bool on) { echo_ = on; }

  // The menu as drawn: the heading and each entry's hot key and label, from the application
  // table.
  void menu();
  // An entry chosen, by key or click: its name ("VGA application.", "Quit.").
  void chosen(int16_t type);
  // A key on the menu that chooses nothing, said beside the beep.
  void refused_key(uint8_t key);
  // Back on the menu after an application: whether it ended with every answer stored, then
  // the menu's entries again.
  void back_at_menu(int16_t type, bool completed);

  // A question's prompt, as drawn (code page 437): said after what was said before it.
  void prompt(std::string_view cp437_prompt);
  // A text drawn between the questions that asks nothing itself (the courier's board table
  // heading): said like a prompt, and the next prompt follows it.
  void heading(std::string_view cp437_text);
  // A key byte the line editor took, echoed; one it erased with Backspace.
  void typed(uint8_t byte);
  void erased(uint8_t byte);
  // Enter stored the answer (code page 437): the whole answer, then "stored".
  void stored(std::string_view cp437_answer);
  // NIXOR.APP could not be written: the reason.
  void file_error(std::string_view reason);

  // The lines printed at the end (UTF-8), and the exit message if there is one.
  void closing(std::string_view utf8_lines, std::string_view message);

  // The name a screen reader gives byte `b` when it echoes it alone ("space", "comma",
  // "cap N"), as UTF-8; empty for a byte that has no name (a control byte).
  static std::string character_name(uint8_t b);
  // Code page 437 text as it is to be said: each character from its Unicode meaning, the
  // box-drawing and block characters and the control bytes left out, runs of blanks made one
  // and the blanks and colons at either end dropped ("Enter your Handle : " says "Enter your
  // Handle").
  static std::string spoken_text(std::string_view cp437);
  // An entry's label as said: "couRier" as "Courier"; a label of three letters or fewer is an
  // abbreviation, said letter by letter ("Vga" as "VGA").
  static std::string spoken_label(std::string_view label);
  // The menu's entries: "V, VGA. C, Composer. ... Q, Quit."
  static std::string menu_entries();
  // The hot key an entry's button shows: its label's capital letter.
  static char shown_key(std::string_view label);

 private:
  // Says `text` cutting what is still being said, unless the announcement before it asked
  // for it to follow (a prompt after "stored").
  void say_next(const std::string& text);
  // The menu's entries offered to the speech service as choices (a page's buttons), each
  // with its shown hot key; offered whether or not anyone listens, as a control is not
  // speech.
  void offer_menu();

  Speech& speech_;
  bool echo_ = true;
  bool follow_ = false;  // the next announcement is said after the one before, not over it
};

}  // namespace nixor
