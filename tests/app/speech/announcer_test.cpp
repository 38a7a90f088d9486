// The announcer's words for the screen's code page 437 text, and its silence while nobody
// listens.
#include "app/speech/announcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/startup.h"

namespace nixor {
namespace {

// Screen text to speech: letters from their code page 437 meaning, the pictures (lines,
// corners, shades, blocks) and control glyphs left out, blanks folded, and the blanks and
// colons that end a prompt dropped.
TEST(Announcer, ScreenTextIsSaidFromItsMeaningWithoutItsPictures) {
  const struct {
    std::string cp437;
    std::string said;
  } cases[] = {
      {"Enter your Handle : ", "Enter your Handle"},
      {"Which Style Music Do You Compose (i.e. MOD,669)? :", "Which Style Music Do You Compose (i.e. MOD,669)?"},
      {"Three of the best boards you call :\n", "Three of the best boards you call"},
      {"\xcd\xcd Caf\x82 \xba\xb0\xdb  na\xa4o \xcd", "Caf\u00e9 na\u00f1o"},
      {"\xcd\xc4\xb3\xdb", ""},
      {"  \xff 3 : 4 ", "3 : 4"},
      {"\x01smile\x7f", "smile\u2302"},  // 127 is the house the PC drew
  };
  for (const auto& c : cases) EXPECT_EQ(Announcer::spoken_text(c.cp437), c.said) << c.cp437;
}

// A key echoed alone: a name for each blank and symbol, "cap" for a capital, a picture
// character as what it is, nothing for a control byte.
TEST(Announcer, EachKeyHasTheNameAScreenReaderGivesIt) {
  const struct {
    uint8_t key;
    const char* name;
  } cases[] = {{'a', "a"},          {'Z', "cap Z"},      {'7', "7"},
               {' ', "space"},      {'.', "dot"},        {'\'', "apostrophe"},
               {'\\', "backslash"}, {'~', "tilde"},      {0x82, "\u00e9"},
               {0xe1, "\u00df"},    {0xcd, "line drawing"}, {0xb0, "line drawing"},
               {0xff, "space"},     {0x7f, "\u2302"},    {9, ""},
               {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(Announcer::character_name(c.key), c.name) << int(c.key);
}

TEST(Announcer, LabelsAreSaidAsWordsAndShortOnesAsLetters) {
  EXPECT_EQ(Announcer::spoken_label("couRier"), "Courier");
  EXPECT_EQ(Announcer::spoken_label("cOder"), "Coder");
  EXPECT_EQ(Announcer::spoken_label("Vga"), "VGA");
  EXPECT_EQ(Announcer::spoken_label("Dist"), "Dist");
}

// With nobody listening, no announcement reaches the service at all.
TEST(Announcer, NothingIsSaidWhileTheServiceIsSilent) {
  struct Counting final : Speech {
    bool speaking() override { return false; }
    void say(std::string_view, SpeechPriority) override { ++calls; }
    int calls = 0;
  } speech;
  Announcer a(speech);
  a.menu();
  a.chosen(0);
  a.refused_key('b');
  a.prompt("Enter your Handle : ");
  a.heading("Three :\n");
  a.typed('x');
  a.erased('x');
  a.stored("x");
  a.file_error("Is a directory");
  a.back_at_menu(0, true);
  a.closing(kCreditLines, "Error");
  EXPECT_EQ(speech.calls, 0);
}

// The speech switches: --no-speak wins wherever it stands; --speak=no-echo speaks without
// the echo; a look-alike is not one of them.
TEST(Announcer, SpeechSwitches) {
  const struct {
    std::vector<std::string> args;
    SpeechWanted wanted;
    bool echo;
  } cases[] = {
      {{"nixorapp"}, SpeechWanted::as_desktop, true},
      {{"nixorapp", "--speak"}, SpeechWanted::on, true},
      {{"nixorapp", "-S", "--speak=no-echo"}, SpeechWanted::on, false},
      {{"nixorapp", "--no-speak", "--speak"}, SpeechWanted::off, true},
      {{"nixorapp", "--speak", "--no-speak"}, SpeechWanted::off, true},
      {{"nixorapp", "--speaker", "--speak=yes"}, SpeechWanted::as_desktop, true},
      {{"--speak"}, SpeechWanted::as_desktop, true},  // args[0] is the program's name
  };
  for (const auto& c : cases) {
    const SpeechSwitches s = speech_switches(c.args);
    EXPECT_EQ(s.wanted, c.wanted) << c.args.back();
    EXPECT_EQ(s.echo, c.echo) << c.args.back();
  }
}

}  // namespace
}  // namespace nixor
