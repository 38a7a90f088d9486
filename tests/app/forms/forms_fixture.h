#pragma once
// What the forms' tests share: the program just after its start-up, without a mouse, and a
// way to run one application type on it.
#include <gtest/gtest.h>

#include <string>

#include "app/forms/forms.h"
#include "support/app_texts.h"
#include "support/files.h"
#include "support/program.h"

namespace nixor::test {

class FormsTest : public ProgramTest {
 protected:
  void SetUp() override {
    dev.mouse_available = false;
    ProgramTest::SetUp();
  }
  // Runs an application type; a run that used up its script ends as a window close does.
  void run(int16_t type) {
    try {
      run_application(*p, type);
    } catch (const QuitRequest&) {
      quit_ = true;
    }
  }
  std::string app_file() const { return read_file("NIXOR.APP"); }
  int screen(int x, int y) const { return kit.gfx.pixel(x, y); }

  bool quit_ = false;
};

}  // namespace nixor::test
