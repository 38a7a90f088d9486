#pragma once
// What the forms' tests share: a fresh program on the headless backend, in graphics mode,
// in a temporary directory of its own; and the expected NIXOR.APP texts, written out here
// from the question tables so that a typo in the program's catalogue shows up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/forms/forms.h"
#include "app/forms/logo.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"
#include "app/shell/program.h"

namespace nixor::forms_test {

inline std::string line(std::string_view s) { return std::string(s) + "\r\n"; }

inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline void write_bytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline const std::vector<std::string> kUniversalLabels = {
    "Handle : ", "First Name : ", "Years BBSing : ", "Baud Rate : ", "Calls ELiTE : ",
    "Phreaks :  ", "Hacks :  ", "Previous Groups : ", "Runs a Board : ",
    "Amount of time can Access Computer : ", "Calls LD : "};
inline const std::vector<std::string> kArtistLabels = {
    "Years Making Ansis : ", "Ansis Produced : ", "Amount of ansis producible in a month : ",
    "Avg. Ansi Size : ", "Self Rating : "};
inline const std::vector<std::string> kComposerLabels = {
    "Style of Music Composes : ", "Composing Since : ", "Peices Producible in a Month : ",
    "Avg. Peice Size : ", "Self-Rating : "};
inline const std::vector<std::string> kCoderLabels = {
    "Languages Capable of Prog'n in : ", "Years Coding : ", "Progs Can Produce in Month ",
    "Avg. Prog Size : ", "Self-Rating : "};
inline const std::vector<std::string> kVgaLabels = {
    "Style Paints in : ", "Years Painting : ", "VGAz/GIFz Can Produce in Month ",
    "Avg. VGA/GIF Size : ", "Self-Rating : "};
inline const std::vector<std::string> kDistPage1Labels = {
    "Name : ", "Number : ", "Baud Rate : ", "Lowest Baud Rate Accepted : ", "Meggage : ",
    "Average Activity (%) : ", "Number of Users : ", "Percentage of LD Users : "};
inline const std::vector<std::string> kDistPage2Labels = {
    "Local Lockout? : ", "Local Blacklist? : ", "Affiliations : ", "Previous Affiliations : ",
    "Current Nets : "};
inline const std::vector<std::string> kDistPage3Labels = {
    "Previous Nets : ", "Years Up : ", "Board Software : ", "Elite? : ", "PHACVT? : ",
    "Artwork? : ", "Are You Willing To Give Nixor Couriers Leech Access? : ",
    "Is Your Board Stable, And Staying Up For At Least 3 Months? : ",
    "Does Your Board Have An Anti-Virus Scanner or A Tape Backup? : ",
    "How Many SysOps/CoSysOps Does Your Board Have? : "};

inline std::string banner(std::string_view title) {
  return line("----------------------------" + std::string(title) + "-----------------------");
}

inline std::string heading_block() {
  std::string text;
  for (int i = 0; i < 8; ++i) text += line(kLogoLines[i]);
  text += line("/______________|___RX[NIXOR]_______|________|    ");
  text += line(" Application to hook up with NIXOR");
  text += line("");
  text += line("----------------------------UNIVERSAL INFORMATION-----------------------");
  return text;
}

inline std::string answer_lines(const std::vector<std::string>& labels,
                                const std::vector<std::string>& answers) {
  std::string text;
  for (std::size_t i = 0; i < labels.size(); ++i) text += line(labels[i] + answers.at(i));
  return text;
}

inline std::string universal_section(const std::vector<std::string>& answers) {
  return heading_block() + answer_lines(kUniversalLabels, answers);
}

// n answers "<prefix>1" ... "<prefix>n".
inline std::vector<std::string> numbered(std::string_view prefix, int n) {
  std::vector<std::string> a;
  for (int i = 1; i <= n; ++i) a.push_back(std::string(prefix) + std::to_string(i));
  return a;
}

inline void type_answers(HeadlessDevice& dev, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) dev.keys(a).key(13);
}

// A program just after start-up, in graphics mode, in a fresh temporary directory.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nixor_forms_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    dev.mouse_available = false;
    kit.console.set_writer([this](std::string_view t) { out.append(t); });
    start_program();
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::error_code ec;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir_, ec);
  }
  // Start-up's part that the forms rely on: the display selected, graphics mode, the
  // shared values; a new Program is a new run.
  void start_program() {
    p = std::make_unique<Program>(kit);
    p->s.display_type = 3;
    p->s.screen_width = 640;
    p->s.screen_height = 320;
    p->s.memory_kind = 0;
    kit.gfx.select_display_type(3);
    kit.gfx.set_video_mode(1);
    kit.speaker.sound_setup(0);
  }
  // How many times tune 1, the low beep, has started.
  int beeps() const {
    int n = 0;
    for (const ToneRecord& t : kit.speaker.log()) n += t.frequency_hz > 0 && t.frequency_hz < 100;
    return n;
  }
  // Runs an application type; a run that used up its script ends as a window close does.
  void run(int16_t type) {
    try {
      run_application(*p, type);
    } catch (const QuitRequest&) {
      quit_ = true;
    }
  }
  std::string app_file() const { return read_bytes("NIXOR.APP"); }
  int screen(int x, int y) const { return kit.gfx.pixel(x, y); }

  HeadlessDevice dev;
  Kit kit{dev};
  std::unique_ptr<Program> p;
  std::string out;
  bool quit_ = false;
  std::filesystem::path dir_, old_dir_;
};

}  // namespace nixor::forms_test
