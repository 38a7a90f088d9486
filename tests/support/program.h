#pragma once
// The real program on the headless backend: whole runs from the switches to the exit report,
// and a program stopped just after its own start-up for tests of the parts it then runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/program.h"
#include "backends/headless/headless_device.h"
#include "kit/kit.h"
#include "support/temp_dir.h"

namespace nixor::test {

struct RunResult {
  int status = -1;
  std::string out;  // everything written to standard output
};

// Runs the whole program on `dev` in the current directory, from the switches to the exit
// report. args[0] is the program name and is added when args is empty.
RunResult run_headless(HeadlessDevice& dev, std::vector<std::string> args = {});

// The same with a kit that outlives the run, for tests that read it afterwards (the
// speaker's log of tones).
struct ProgramRun {
  explicit ProgramRun(HeadlessDevice& dev);
  int go(std::vector<std::string> args = {"nixorapp"});
  Kit kit;
  std::string out;
  int status = -1;
};

// Scripts each answer followed by Enter.
void type_answers(HeadlessDevice& dev, const std::vector<std::string>& answers);

// Starts `p` as the program starts every run (start_graphics, then init_menu): the display
// chosen, graphics mode, the sound set up, the title picture and the menu drawn. False when
// the start failed; the result word says why.
bool start_like_the_program(Program& p);

// A program just after its start-up, with the menu drawn and before the input loop, in a
// fresh temporary directory; the console's output is collected in `out`.
class ProgramTest : public TempDirTest {
 protected:
  void SetUp() override;
  // A new Program started again: a new run on the same device and kit.
  void start_program();
  // How many times tune 1, the low beep, has started.
  int beeps() const;

  HeadlessDevice dev;
  Kit kit{dev};
  std::unique_ptr<Program> p;
  std::string out;
};

}  // namespace nixor::test
