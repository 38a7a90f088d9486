#pragma once
// Running the real program in tests: headless on a scripted device, in a temporary
// directory of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/headless_device.h"

namespace nixor::test {

struct RunResult {
  int status = -1;
  std::string out;  // everything written to standard output
};

// Runs the whole program on `dev` in the current directory, from the switches to the exit
// report. args[0] is the program name and is added when args is empty.
RunResult run_headless(HeadlessDevice& dev, std::vector<std::string> args = {});

// Each test runs in a fresh temporary directory, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir_;

 private:
  std::string old_dir_;
};

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
bool file_exists(const std::string& path);

}  // namespace nixor::test
