#pragma once
// The PCX files of the loader tests, made by tests/pcx/make_fixtures.py from netpbm, Pillow
// and ImageMagick, with pcxtoppm's decoding of each as the reference.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nixor::testing {

struct PcxCase {
  std::string name;
  bool accepted = false;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // colour numbers, row by row
  uint8_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The folder with the files, made once per build folder (the test processes share it under
// a lock). Empty, with `why` set, when a tool is missing: the caller skips with that reason.
std::filesystem::path pcx_fixture_dir(std::string& why);
std::vector<PcxCase> pcx_cases(const std::filesystem::path& dir);

std::vector<uint8_t> read_bytes(const std::filesystem::path& file);
void write_bytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);
// A P5 PGM as written by the fixture maker.
Picture read_pgm(const std::filesystem::path& file);

// Runs a test in a fresh temporary folder that is the current directory until it ends.
class TempCwd {
 public:
  TempCwd();
  ~TempCwd();
  TempCwd(const TempCwd&) = delete;
  TempCwd& operator=(const TempCwd&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

}  // namespace nixor::testing

// Skips the test, with the reason, when the fixtures cannot be made.
#define NIXOR_PCX_FIXTURES(dir_var)                           \
  std::string nixor_pcx_why;                                  \
  const auto dir_var = nixor::testing::pcx_fixture_dir(nixor_pcx_why); \
  if (dir_var.empty()) GTEST_SKIP() << nixor_pcx_why
