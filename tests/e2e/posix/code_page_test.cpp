// Code page 437's bytes above 127 through every path of a whole run: typed, echoed in the
// answer's row, erased by Backspace, kept in NIXOR.APP as typed, and read back by
// nixorapp-read as their characters. `char` is signed on x86-64 and unsigned on ARM, so a
// byte above 127 is where code that compares or widens a char goes wrong on one of them; the
// suite runs again with -funsigned-char (make test) and on ARM (make test-arm). 0x80 and 0xFF
// are the edges: the first negative char, and the one that reads as EOF (-1) when signed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/font.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/program.h"

namespace nixor {
namespace {

using test::answer_lines;
using test::banner;
using test::numbered;
using test::type_answers;

struct Cp437Byte {
  char byte;
  const char* utf8;
};
constexpr Cp437Byte kHighBytes[] = {
    {'\x80', "\xC3\x87"},      {'\x82', "\xC3\xA9"},      {'\x9C', "\xC2\xA3"},
    {'\xA9', "\xE2\x8C\x90"},  {'\xCD', "\xE2\x95\x90"},  {'\xDB', "\xE2\x96\x88"},
    {'\xE1', "\xC3\x9F"},      {'\xFE', "\xE2\x96\xA0"},  {'\xFF', "\xC2\xA0"},
};

// The first answer's row of a form (y 20 to 27, from x 4) shows `text` in black on the panel's
// light grey, and nothing after it up to the panel's inner edge.
::testing::AssertionResult row_shows(const std::array<uint8_t, kScreenPixels>& frame,
                                     const std::string& text) {
  constexpr int kX0 = 4, kY0 = 20, kInnerRight = 490, kBlack = 0, kLightGrey = 7;
  for (int y = kY0; y < kY0 + 8; ++y) {
    for (int x = kX0; x <= kInnerRight; ++x) {
      const std::size_t cell = static_cast<std::size_t>((x - kX0) / 8);
      bool ink = false;
      if (cell < text.size()) {
        const auto ch = static_cast<uint8_t>(text[cell]);
        ink = (kFont8x8[ch * 8 + (y - kY0)] & (0x80 >> ((x - kX0) % 8))) != 0;
      }
      const int got = frame[static_cast<std::size_t>(y) * kScreenWidthPx + x];
      if (got != (ink ? kBlack : kLightGrey)) {
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got
                                             << " in the cell of byte " << cell;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

class CodePage437 : public test::TempDirTest {};

TEST_F(CodePage437, BytesAbove127AreEchoedErasedKeptAndReadBackAsTheirCharacters) {
  std::string typed, utf8;
  for (const Cp437Byte& b : kHighBytes) {
    typed += b.byte;
    utf8 += b.utf8;
  }
  // The handle: every byte of the table, then one more high byte taken back by Backspace.
  std::vector<std::string> uni = numbered("u", 11);
  uni[0] = typed;
  const auto artist = numbered("a", 5);
  std::array<uint8_t, kScreenPixels> echoed{}, erased{};
  HeadlessDevice dev;
  dev.mouse_available = false;
  dev.wait(100).keys("a").keys(typed + "\xB0");
  dev.then([&](HeadlessDevice& d) { echoed = d.frame(); });
  dev.key(8).then([&](HeadlessDevice& d) { erased = d.frame(); }).key(13);
  type_answers(dev, std::vector<std::string>(uni.begin() + 1, uni.end()));
  type_answers(dev, artist);
  dev.wait(300).keys("q");
  const test::RunResult run = test::run_headless(dev);
  ASSERT_EQ(run.status, 0);
  ASSERT_TRUE(dev.script_done());

  EXPECT_TRUE(row_shows(echoed, typed + "\xB0"));
  EXPECT_TRUE(row_shows(erased, typed));
  EXPECT_EQ(test::read_file("NIXOR.APP"),
            test::universal_section(uni) + banner("ARTIST APPLICATION") +
                answer_lines(test::kArtistLabels, artist));

  // Back as UTF-8: the JSON's handle, and the file as the DOS screen showed it.
  test::write_file("handle.py",
                   "import json, sys; d = json.load(open('out.json', encoding='utf-8'))\n"
                   "sys.stdout.buffer.write(d['runs'][0]['universal']['answers']['Handle'].encode())\n");
  std::string out;
  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --json > out.json"), 0);
  ASSERT_EQ(test::run_command("python3 handle.py", &out), 0);
  EXPECT_EQ(out, utf8);
  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " NIXOR.APP", &out), 0);
  EXPECT_NE(out.find("\nHandle : " + utf8 + "\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace nixor
