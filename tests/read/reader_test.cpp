// nixorapp-read on files the real program wrote: whole headless sessions of every
// application type, several runs, and runs ended between the pieces of a courier's board
// line, read back by the reader's parse and by the nixorapp-read binary.
#include "read/app_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "backends/headless/headless_device.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/program.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

using Answers = std::vector<std::pair<std::string, std::string>>;  // label (trimmed), answer

// What an applicant types into one application, in the order of its questions.
struct Typed {
  char hot_key;
  std::string type;
  Answers answers;  // the board answers included, as name/phone/NUP of each board in turn
};

const std::vector<std::string> kUniversalKeys = {
    "Handle", "First Name", "Years BBSing", "Baud Rate", "Calls ELiTE", "Phreaks", "Hacks",
    "Previous Groups", "Runs a Board", "Amount of time can Access Computer", "Calls LD"};

Answers with_keys(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
  Answers a;
  for (std::size_t i = 0; i < keys.size(); ++i) a.emplace_back(keys[i], values.at(i));
  return a;
}

Typed vga() {
  return {'V', "vga", with_keys({"Style Paints in", "Years Painting", "VGAz/GIFz Can Produce in Month",
                                 "Avg. VGA/GIF Size", "Self-Rating"},
                                {"pixel", "3", "", "40k", "11"})};
}
Typed composer() {
  return {'C', "composer", with_keys({"Style of Music Composes", "Composing Since",
                                      "Peices Producible in a Month", "Avg. Peice Size", "Self-Rating"},
                                     {"MOD, 669", "1991", "4", "200k", "ten"})};
}
Typed artist() {
  // Bytes beyond ASCII, as typed on the PC: 0x82 is é, 0xCD the double bar, 0x9C the pound.
  return {'A', "artist", with_keys({"Years Making Ansis", "Ansis Produced",
                                    "Amount of ansis producible in a month", "Avg. Ansi Size",
                                    "Self Rating"},
                                   {"caf\x82", "\xCD\xCD 12 \xCD\xCD", "\x9C" "5", "\"quoted\"", "=1+1"})};
}
Typed coder() {
  return {'O', "coder", with_keys({"Languages Capable of Prog'n in", "Years Coding",
                                   "Progs Can Produce in Month", "Avg. Prog Size", "Self-Rating"},
                                  {"C, ASM", "4", "2", "64k", "8"})};
}
Typed dist() {
  std::vector<std::string> keys = {"Name", "Number", "Baud Rate", "Lowest Baud Rate Accepted",
                                   "Meggage", "Average Activity (%)", "Number of Users",
                                   "Percentage of LD Users", "Local Lockout?", "Local Blacklist?",
                                   "Affiliations", "Previous Affiliations", "Current Nets",
                                   "Previous Nets", "Years Up", "Board Software", "Elite?",
                                   "PHACVT?", "Artwork?",
                                   "Are You Willing To Give Nixor Couriers Leech Access?",
                                   "Is Your Board Stable, And Staying Up For At Least 3 Months?",
                                   "Does Your Board Have An Anti-Virus Scanner or A Tape Backup?",
                                   "How Many SysOps/CoSysOps Does Your Board Have?"};
  std::vector<std::string> values;
  for (std::size_t i = 0; i < keys.size(); ++i) values.push_back("d" + std::to_string(i + 1));
  values[2] = "14400";  // the board's baud rate, a label the universal section has too
  return {'D', "dist", with_keys(keys, values)};
}
// The courier's first answer, the three boards (name, phone, NUP), then the last two.
struct Board {
  std::string name, phone, nup;
};
const Board kBoards[3] = {{"The Pit", "555-1234", "elite"}, {"Abc", "", ""}, {"X", "(01) 234", "a b"}};
Typed courier() {
  Answers a = {{"Years Couriering", "2"}};
  for (const Board& b : kBoards) {
    a.emplace_back("name", b.name);
    a.emplace_back("phone", b.phone);
    a.emplace_back("nup", b.nup);
  }
  a.emplace_back("Boards can route in a month", "30");
  a.emplace_back("Can upload 500k Packs LD", "yes");
  return {'R', "courier", a};
}

class ReaderTest : public test::TempDirTest {
 protected:
  // One run of the program: the universal answers, then each application with its answers;
  // `cut_after` answers into the last one the window is closed, which leaves NIXOR.APP as a
  // kill at that moment would (each piece is on disk the moment it is complete).
  void run(const std::vector<std::string>& universal, const std::vector<Typed>& apps,
           int cut_after = -1) {
    HeadlessDevice dev;
    dev.mouse_available = false;
    // The input loop starts by discarding the keys typed during start-up.
    dev.wait(100);
    for (std::size_t i = 0; i < apps.size(); ++i) {
      dev.key(static_cast<uint8_t>(apps[i].hot_key));
      if (i == 0)
        for (const std::string& u : universal) dev.keys(u).key(13);
      int n = 0;
      for (const auto& [k, v] : apps[i].answers) {
        if (i + 1 == apps.size() && n++ == cut_after) {
          dev.keys("half typed").close();
          test::run_headless(dev, {"nixorapp", "-S"});
          return;
        }
        dev.keys(v).key(13);
      }
      dev.wait(300);
    }
    dev.key('Q');
    test::run_headless(dev, {"nixorapp", "-S"});
  }
  read::ParsedFile parse() {
    bytes_ = test::read_file("NIXOR.APP");
    return read::parse_app_file(bytes_);
  }
  static Answers answers_of(const read::Section& s) {
    Answers a;
    for (const auto& [k, v] : s.answers) a.emplace_back(k, std::string(v));
    return a;
  }
  // The typed answers of a courier without its boards.
  static Answers plain(const Typed& t) {
    Answers a;
    for (const auto& [k, v] : t.answers)
      if (k != "name" && k != "phone" && k != "nup") a.push_back({k, v});
    return a;
  }
  std::string bytes_;
};

const std::vector<std::string> kUniversal1 = {"Zed", "Ann", "5", "14400", "yes", "no", "no",
                                              "", "no", "7", "yes"};
const std::vector<std::string> kUniversal2 = {"Nix \x82", "Bo", "1", "2400", "y", "n", "n",
                                              "none", "y", "2", "n"};

TEST_F(ReaderTest, EveryApplicationTypeOfSeveralRunsComesBackWithTheAnswersTyped) {
  const std::vector<Typed> first = {vga(), composer(), artist(), courier(), coder(), dist()};
  run(kUniversal1, first);
  run(kUniversal2, {artist(), vga()});
  const read::ParsedFile f = parse();
  EXPECT_EQ(f.accounted_bytes, bytes_.size());
  EXPECT_TRUE(f.other.empty());
  ASSERT_EQ(f.runs.size(), 2u);
  for (std::size_t r = 0; r < 2; ++r) {
    const read::Run& run = f.runs[r];
    const std::vector<Typed>& apps = r == 0 ? first : std::vector<Typed>{artist(), vga()};
    SCOPED_TRACE("run " + std::to_string(r + 1));
    EXPECT_TRUE(run.heading);
    EXPECT_TRUE(run.other.empty());
    ASSERT_TRUE(run.universal.has_value());
    EXPECT_TRUE(run.universal->complete);
    EXPECT_EQ(answers_of(*run.universal), with_keys(kUniversalKeys, r == 0 ? kUniversal1 : kUniversal2));
    ASSERT_EQ(run.applications.size(), apps.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
      const read::Section& s = run.applications[i];
      SCOPED_TRACE(s.type);
      EXPECT_EQ(s.type, apps[i].type);
      EXPECT_TRUE(s.complete);
      EXPECT_TRUE(s.torn.empty());
      EXPECT_TRUE(s.other.empty());
      EXPECT_EQ(answers_of(s), plain(apps[i]));
      // The offset is where the banner line starts.
      EXPECT_EQ(bytes_.compare(s.offset, 28, std::string(28, '-')), 0);
    }
    EXPECT_EQ(bytes_.compare(run.offset, 11, "         __"), 0);
  }
  const read::Section& c = f.runs[0].applications[3];
  ASSERT_EQ(c.boards.size(), 3u);
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(c.boards[b].number, b + 1);
    EXPECT_EQ(c.boards[b].name, kBoards[b].name);
    EXPECT_EQ(c.boards[b].phone, kBoards[b].phone);
    EXPECT_EQ(c.boards[b].nup, kBoards[b].nup);
  }
  // "Abc  " has two blanks, one split; of the splits of "The Pit 555-1234 elite" that fit,
  // only one has a phone number for its middle part ("The", "Pit", "555-1234 elite" has not);
  // "X (01) 234 a b" could also be "X (01)", "234", "a b": a guess, with the line beside it.
  EXPECT_FALSE(c.boards[0].ambiguous);
  EXPECT_FALSE(c.boards[1].ambiguous);
  EXPECT_TRUE(c.boards[2].ambiguous);
  EXPECT_EQ(c.boards[2].line.text, "BOARD [3] : X (01) 234 a b");
}

// A run ended between the pieces of a board line leaves that line without its end; the next
// run's logo follows straight after it on the same line.
TEST_F(ReaderTest, ARunEndedBetweenTheCouriersPiecesLeavesATornLineAndTheNextRunIsWhole) {
  struct Case {
    int cut_after;  // answers of the courier form given before the end
    std::string torn_text;
    std::string name, phone;
    bool has_phone;
  };
  const Case cases[] = {
      {2, "BOARD [1] : The Pit", "The Pit", "", false},
      {3, "BOARD [1] : The Pit 555-1234", "The Pit", "555-1234", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.torn_text);
    std::filesystem::remove("NIXOR.APP");
    run(kUniversal1, {courier()}, c.cut_after);
    run(kUniversal2, {vga()});
    const read::ParsedFile f = parse();
    EXPECT_EQ(f.accounted_bytes, bytes_.size());
    ASSERT_EQ(f.runs.size(), 2u);
    ASSERT_EQ(f.runs[0].applications.size(), 1u);
    const read::Section& s = f.runs[0].applications[0];
    EXPECT_FALSE(s.complete);
    ASSERT_EQ(s.torn.size(), 1u);
    EXPECT_EQ(s.torn[0].text, c.torn_text);
    EXPECT_FALSE(s.torn[0].ended);
    EXPECT_EQ(s.answers.size(), 1u) << "the first answer, before the board";
    ASSERT_EQ(s.boards.size(), 1u);
    EXPECT_EQ(s.boards[0].name, c.name);
    EXPECT_EQ(s.boards[0].has_phone, c.has_phone);
    EXPECT_EQ(s.boards[0].phone, c.phone);
    EXPECT_FALSE(s.boards[0].has_nup);
    // The second run starts right where the torn line stops, and is complete.
    EXPECT_EQ(f.runs[1].offset, s.torn[0].offset + s.torn[0].text.size());
    EXPECT_TRUE(f.runs[1].heading);
    ASSERT_EQ(f.runs[1].applications.size(), 1u);
    EXPECT_TRUE(f.runs[1].applications[0].complete);
    EXPECT_EQ(answers_of(f.runs[1].applications[0]), plain(vga()));
  }
}

// Boards typed in the program whose answers hold blanks, in every field and at the fields'
// limits (20, 13, 15): a split that could be wrong is flagged, and the JSON and the CSV carry
// the line as typed beside it; one that cannot be is given as it is.
TEST_F(ReaderTest, ABoardSplitThatCouldBeWrongIsFlaggedWithTheLineBesideIt) {
  struct Case {
    Board typed;
    bool ambiguous;
    Board split;  // what the reader gives: the typed answers where it is sure
  };
  const Case cases[] = {
      // A NUP with a blank after a phone number: "555-9876 1" / "GB" would fit as well.
      {{"Elite Haven", "555-9876", "1 GB"}, true, {"Elite Haven", "555-9876 1", "GB"}},
      {{"The Pit", "555-1234", "elite"}, false, {"The Pit", "555-1234", "elite"}},
      // Two blanks: one split, whatever the parts hold.
      {{"Abc", "", ""}, false, {"Abc", "", ""}},
      // No middle part looks like a phone number ("1" is a lone digit): three fit.
      {{"Joe", "1", "x y"}, true, {"Joe", "1 x", "y"}},
      {{"Joe", "1", "none"}, false, {"Joe", "1", "none"}},
      // Blanks in every field.
      {{"Dark Side", "555 0101", "no pass"}, true, {"Dark Side", "555 0101", "no pass"}},
      // Every field at its limit, with blanks: no other split fits.
      {{"The Twenty Char Name", "(01) 234-5678", "open sesame now"}, false,
       {"The Twenty Char Name", "(01) 234-5678", "open sesame now"}},
      // A name ending in digits: "BBS", "2000 555-1111", "x" fits too.
      {{"BBS 2000", "555-1111", "x"}, true, {"BBS", "2000 555-1111", "x"}},
      // No phone number, every field at its limit: the only split that fits.
      {{"Twenty Characters Ab", "ask sysop now", "a long password"}, false,
       {"Twenty Characters Ab", "ask sysop now", "a long password"}},
  };
  // Three boards to a courier, one courier to a run.
  constexpr std::size_t kCases = std::size(cases);
  for (std::size_t first = 0; first < kCases; first += 3) {
    Answers a = {{"Years Couriering", "2"}};
    for (std::size_t k = first; k < first + 3; ++k) {
      const Board& b = cases[std::min(k, kCases - 1)].typed;
      a.emplace_back("name", b.name);
      a.emplace_back("phone", b.phone);
      a.emplace_back("nup", b.nup);
    }
    a.emplace_back("Boards can route in a month", "30");
    a.emplace_back("Can upload 500k Packs LD", "yes");
    run(kUniversal1, {{'R', "courier", a}});
  }
  const read::ParsedFile f = parse();
  ASSERT_EQ(f.runs.size(), (kCases + 2) / 3);
  auto line_of = [](const Board& b, int n) {
    return "BOARD [" + std::to_string(n) + "] : " + b.name + " " + b.phone + " " + b.nup;
  };
  for (std::size_t k = 0; k < kCases; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(line_of(c.typed, static_cast<int>(k % 3) + 1));
    ASSERT_EQ(f.runs[k / 3].applications.size(), 1u);
    const read::Section& s = f.runs[k / 3].applications[0];
    EXPECT_TRUE(s.complete);
    ASSERT_EQ(s.boards.size(), 3u);
    const read::BoardAnswer& b = s.boards[k % 3];
    EXPECT_EQ(b.ambiguous, c.ambiguous);
    EXPECT_EQ(b.name, c.split.name);
    EXPECT_EQ(b.phone, c.split.phone);
    EXPECT_EQ(b.nup, c.split.nup);
    EXPECT_EQ(b.line.text, line_of(c.typed, static_cast<int>(k % 3) + 1));
  }

  // The binary: in the JSON the line beside each flagged board, in the CSV a column of its
  // own beside each board's three parts, empty where the split is sure.
  std::string out;
  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --json > out.json", &out), 0);
  test::write_file("boards.py",
                   "import json; d = json.load(open('out.json', encoding='utf-8'))\n"
                   "for r in d['runs']:\n"
                   "  for b in r['applications'][0]['boards']:\n"
                   "    print(b['name'], b['phone'], b['nup'], b.get('ambiguous', False), b.get('line', ''), sep='|')\n");
  ASSERT_EQ(test::run_command("python3 boards.py", &out), 0);
  std::string expected;
  for (std::size_t k = 0; k < 3 * f.runs.size(); ++k) {
    const Case& c = cases[std::min(k, kCases - 1)];
    expected += c.split.name + "|" + c.split.phone + "|" + c.split.nup + "|" +
                (c.ambiguous ? "True|" + line_of(c.typed, static_cast<int>(k % 3) + 1) : "False|") + "\n";
  }
  EXPECT_EQ(out, expected);

  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --csv --no-bom > out.csv", &out), 0);
  test::write_file("boards_csv.py",
                   "import csv\n"
                   "for row in csv.DictReader(open('out.csv', encoding='utf-8', newline='')):\n"
                   "  for n in (1, 2, 3):\n"
                   "    p = 'courier:Board %d ' % n\n"
                   "    print(*(row[p + part] for part in ('name', 'phone', 'NUP', 'line if ambiguous')), sep='|')\n");
  ASSERT_EQ(test::run_command("python3 boards_csv.py", &out), 0);
  expected.clear();
  for (std::size_t k = 0; k < 3 * f.runs.size(); ++k) {
    const Case& c = cases[std::min(k, kCases - 1)];
    expected += c.split.name + "|" + c.split.phone + "|" + c.split.nup + "|" +
                (c.ambiguous ? line_of(c.typed, static_cast<int>(k % 3) + 1) : "") + "\n";
  }
  EXPECT_EQ(out, expected);
}

// --csv begins with the UTF-8 byte order mark, by which a spreadsheet opened on the file
// knows its text is UTF-8 (an é typed as 0x82 on the PC); --no-bom leaves it out for scripts,
// and --json never has one.
TEST_F(ReaderTest, TheCsvBeginsWithTheByteOrderMarkUnlessToldNot) {
  run(kUniversal2, {artist()});
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string options;
    bool bom;
  };
  for (const Case& c : {Case{"--csv", true}, Case{"--csv --no-bom", false}, Case{"--no-bom --csv", false},
                        Case{"--json", false}}) {
    SCOPED_TRACE(c.options);
    std::string out;
    ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " " + c.options, &out), 0);
    EXPECT_EQ(out.starts_with(bom), c.bom);
    const std::string body = c.bom ? out.substr(bom.size()) : out;
    EXPECT_EQ(body.starts_with(c.options.find("csv") != std::string::npos ? "run,offset," : "{"), true) << out.substr(0, 40);
    EXPECT_NE(body.find("caf\xC3\xA9"), std::string::npos);
  }
}

// The binary: the whole file back as JSON (checked by Python's own JSON reader), as CSV,
// and as the DOS screen shows it.
TEST_F(ReaderTest, TheProgramPrintsTheSessionAsJsonCsvAndScreenText) {
  run(kUniversal1, {artist(), courier()});
  run(kUniversal2, {coder()}, 2);
  std::string out;
  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --json > out.json", &out), 0);
  // Each application as "type|label=answer|..." in UTF-8, and the torn lines.
  const std::string flatten =
      "import json; d = json.load(open('out.json', encoding='utf-8'))\n"
      "for r in d['runs']:\n"
      "  print('universal|' + '|'.join(k + '=' + v for k, v in r['universal']['answers'].items()))\n"
      "  for a in r['applications']:\n"
      "    print(a['type'], a['complete'], *[k + '=' + v for k, v in a['answers'].items()], sep='|')\n"
      "    for b in a.get('boards', []): print('board', b['name'], b['phone'], b['nup'], sep='|')\n"
      "    for t in a.get('torn', []): print('torn', t['offset'], t['text'], sep='|')\n";
  test::write_file("flatten.py", flatten);
  ASSERT_EQ(test::run_command("python3 flatten.py", &out), 0);
  auto line = [](const std::string& head, const Answers& a) {
    std::string s = head;
    for (const auto& [k, v] : a) s += "|" + k + "=" + read::to_utf8(v);
    return s + "\n";
  };
  std::string expected = line("universal", with_keys(kUniversalKeys, kUniversal1));
  expected += line("artist|True", artist().answers);
  expected += line("courier|True", plain(courier()));
  for (const Board& b : kBoards) expected += "board|" + b.name + "|" + b.phone + "|" + b.nup + "\n";
  expected += line("universal", with_keys(kUniversalKeys, kUniversal2));
  const Answers coder_all = coder().answers;
  const Answers coder_given(coder_all.begin(), coder_all.begin() + 2);
  expected += line("coder|False", coder_given);
  EXPECT_EQ(out, expected);
  EXPECT_NE(out.find("caf\xC3\xA9"), std::string::npos) << "0x82 is e acute";

  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " --csv", &out), 0);
  const std::size_t rows = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
  EXPECT_EQ(rows, 4u) << "the header and one row per application:\n" << out;
  EXPECT_NE(out.find(",'=1+1,"), std::string::npos) << "a formula-like answer is guarded";
  EXPECT_NE(out.find(",\"\"\"quoted\"\"\","), std::string::npos) << "quotes are doubled";

  ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " NIXOR.APP", &out), 0);
  EXPECT_EQ(out, read::screen_text(test::read_file("NIXOR.APP")));
  // The logo's house (byte 127) and double bars (205), as a DOS screen shows them.
  EXPECT_NE(out.find("\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90\xE2\x95\x90    \xE2\x8C\x82 \n"),
            std::string::npos);
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST(ScreenText, ShowsEveryByteAsTheDosScreenDoes) {
  struct Case {
    std::string bytes, utf8;
  };
  const Case cases[] = {
      {"a\r\nb", "a\nb"},
      {"a\nb", "a\nb"},                               // a lone LF ends the line too
      {"a\rb", "a\xE2\x99\xAA" "b"},                  // a lone CR is its glyph, the quaver
      {std::string("\0\x01\x1F", 3), " \xE2\x98\xBA\xE2\x96\xBC"},
      {"\x7F\xA9\xCD", "\xE2\x8C\x82\xE2\x8C\x90\xE2\x95\x90"},  // house, hooked bar, double bar
      {"\x1A", "\xE2\x86\x92"},                       // DOS's end-of-file mark, shown, not obeyed
      {"\r", "\xE2\x99\xAA"},
  };
  for (const Case& c : cases) EXPECT_EQ(read::screen_text(c.bytes), c.utf8);
}

TEST_F(ReaderTest, BadInputGetsAClearMessageAndStatusOne) {
  std::filesystem::create_directory("dir");
  ASSERT_EQ(test::run_command("mkfifo fifo"), 0);
  std::filesystem::create_symlink("loop", "loop");
  struct Case {
    std::string args, message;
    int status;
  };
  const Case cases[] = {
      {"", "nixorapp-read: NIXOR.APP: no such file\n", 1},
      {"missing.app", "nixorapp-read: missing.app: no such file\n", 1},
      {"dir", "nixorapp-read: dir: is a directory, not a file\n", 1},
      {"--json fifo", "nixorapp-read: fifo: is not a regular file\n", 1},
      {"loop", "nixorapp-read: loop: Too many levels of symbolic links\n", 1},
      {"--bogus", "usage: nixorapp-read [--json | --csv [--no-bom]] [FILE]\n", 2},
      {"a b", "usage: nixorapp-read [--json | --csv [--no-bom]] [FILE]\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string out;
    const int status =
        test::run_command(std::string(NIXOR_READ_BINARY) + " " + c.args + " 2>err.txt", &out);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(out, "");
    EXPECT_EQ(test::read_file("err.txt"), c.message);
  }
}

// A path comes from the command line as the system's bytes: in a message, the bytes that
// would steer a terminal (an escape sequence, a bell) and those that are not UTF-8 are
// written as \xNN, UTF-8 as it is.
TEST_F(ReaderTest, APathInAMessageReachesTheTerminalEscaped) {
  struct Case {
    std::string path, shown;
  };
  const Case cases[] = {
      {"\x1b]0;owned\x07.app", "\\x1b]0;owned\\x07.app"},
      {"\x1b[2J\r\n", "\\x1b[2J\\x0d\\x0a"},
      {"\xC2\x9B" "31m", "\\xc2\\x9b31m"},  // U+009B, the one-byte CSI of some terminals
      {"caf\x82.app", "caf\\x82.app"},      // code page 437 bytes, not UTF-8
      {"\xC3\xA9-na\xC3\xAFve.app", "\xC3\xA9-na\xC3\xAFve.app"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    test::Process p({NIXOR_READ_BINARY, "--json", c.path}, dir_, {});
    EXPECT_EQ(p.wait(10000), 1);
    EXPECT_EQ(p.err(), "nixorapp-read: " + c.shown + ": no such file\n");
  }
}

// The file's name in the JSON is the system's bytes, UTF-8 here: as they are when they are
// UTF-8, escaped when they are not; only the file's contents are code page 437.
TEST_F(ReaderTest, TheJsonGivesTheFilesNameAsTheSystemHasIt) {
  struct Case {
    std::string name, json;
  };
  const Case cases[] = {
      {"\xC3\xA9-na\xC3\xAFve.app", "\"file\": \"\xC3\xA9-na\xC3\xAFve.app\","},
      {"caf\x82.app", "\"file\": \"caf\\\\x82.app\","},
      {"tab\there.app", "\"file\": \"tab\\u0009here.app\","},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    test::write_file(c.name, "x\r\n");
    test::Process p({NIXOR_READ_BINARY, "--json", c.name}, dir_, {});
    EXPECT_EQ(p.wait(10000), 0) << p.err();
    EXPECT_NE(p.out().find(c.json), std::string::npos) << p.out();
  }
}

// A CR that is the last byte of one 64 KiB piece of the file waits for the next piece's first
// byte: with an LF it ends the line, with anything else, or at the file's end, it is shown.
TEST_F(ReaderTest, TheScreenTextHoldsACarriageReturnAcrossThePiecesItReads) {
  const std::size_t piece = 64 * 1024;
  const std::string before(piece - 1, 'a');
  const std::string cases[] = {before + "\r\nb", before + "\rb", before + "\r", before + "\r\r\n",
                               before + "a\r\n" + std::string(piece - 2, 'c') + "\r\n"};
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.size());
    test::write_file("NIXOR.APP", c);
    std::string out;
    ASSERT_EQ(test::run_command(std::string(NIXOR_READ_BINARY) + " NIXOR.APP", &out), 0);
    EXPECT_EQ(out, read::screen_text(c));
  }
  EXPECT_EQ(read::screen_text(cases[0]).substr(piece - 1), "\nb");
  EXPECT_EQ(read::screen_text(cases[1]).substr(piece - 1), "\xE2\x99\xAA" "b");
}

// A spreadsheet takes a cell for a formula by its first character that is not a blank; such a
// cell is guarded by an apostrophe, the other cells are as typed.
TEST(Csv, GuardsACellThatAFormulaCouldStartAfterBlanks) {
  struct Case {
    std::string answer, cell;
  };
  const Case cases[] = {
      {"=1+1", "'=1+1"}, {" =1", "' =1"},   {"   +1", "'   +1"}, {" -2", "' -2"},
      {" @SUM", "' @SUM"}, {"a =1", "a =1"}, {"   ", "   "},     {"1-2", "1-2"},
  };
  const std::string banner = "----------------------------VGA APPLICATION-----------------------";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string csv =
        read::to_csv(read::parse_app_file(banner + "\r\nStyle Paints in : " + c.answer + "\r\n"));
    EXPECT_NE(csv.find("\r\n1,0,vga,no,,,,,,,,,,,," + c.cell + ",,"), std::string::npos) << csv;
  }
}

// Lines that are none of a section's are kept where they stand; so is text before any run.
TEST(ParseAppFile, KeepsEveryLineItDoesNotRecognise) {
  const std::string banner = "----------------------------VGA APPLICATION-----------------------";
  const std::string text = "junk before\r\n" + banner + "\r\nStyle Paints in : x\r\nhand edit\r\n"
                           "Self-Rating : 9\r\ntail without end";
  const read::ParsedFile f = read::parse_app_file(text);
  EXPECT_EQ(f.accounted_bytes, text.size());
  const std::vector<read::Line> before = read::lines_of(f.other);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].text, "junk before");
  ASSERT_EQ(f.runs.size(), 1u);
  EXPECT_FALSE(f.runs[0].heading);
  EXPECT_FALSE(f.runs[0].universal.has_value());
  ASSERT_EQ(f.runs[0].applications.size(), 1u);
  const read::Section& s = f.runs[0].applications[0];
  EXPECT_EQ(s.offset, 13u);
  EXPECT_FALSE(s.complete) << "three of its five answers are missing";
  ASSERT_EQ(s.answers.size(), 2u);
  EXPECT_EQ(s.answers[1].first, "Self-Rating");
  const std::vector<read::Line> other = read::lines_of(s.other);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].text, "hand edit");
  EXPECT_EQ(other[0].offset, text.find("hand edit"));
  ASSERT_EQ(s.torn.size(), 1u);
  EXPECT_EQ(s.torn[0].text, "tail without end");
}

}  // namespace
}  // namespace nixor
