/*
 * Runs the program on a headless device, either whole through run_program or only through its
 * start-up, and gathers the console's text in a string. The console writer is set before the
 * program starts, so text from the start-up is caught too.
 */
#include "support/program.h"

#include "app/shell/startup.h"

namespace nixor::test {

RunResult run_headless(HeadlessDevice& dev, std::vector<std::string> args) {
  if (args.empty()) args.push_back("nixorapp");
  ProgramRun run(dev);
  run.go(std::move(args));
  return {run.status, std::move(run.out)};
}

ProgramRun::ProgramRun(HeadlessDevice& dev) : kit(dev) {
  kit.console.set_writer([this](std::string_view text) { out.append(text); });
}

int ProgramRun::go(std::vector<std::string> args) { return status = run_program(kit, args); }

void type_answers(HeadlessDevice& dev, const std::vector<std::string>& answers) {
  for (const std::string& a : answers) dev.keys(a).key(13);
}

bool start_like_the_program(Program& p) {
  if (!start_graphics(p)) return false;
  return init_menu(p) == 0;
}

void ProgramTest::SetUp() {
  TempDirTest::SetUp();
  kit.console.set_writer([this](std::string_view t) { out.append(t); });
  start_program();
}

void ProgramTest::start_program() {
  // `kit` and `out` stay as they are, so text from an earlier start remains in `out`.
  p = std::make_unique<Program>(kit);
  ASSERT_TRUE(start_like_the_program(*p)) << "result word " << p->s.result_word;
}

int ProgramTest::beeps() const {
  int n = 0;
  // A tone of 99 Hz adds one; 0 and 100 add nothing.
  for (const ToneRecord& t : kit.speaker.log()) n += t.frequency_hz > 0 && t.frequency_hz < 100;
  return n;
}

}  // namespace nixor::test
