#pragma once
// The PCX files of the loader tests, made by tests/kit/pcx/make_fixtures.py from netpbm,
// Pillow and ImageMagick, with pcxtoppm's decoding of each as the reference. Made once per
// build folder under a file lock (flock), so POSIX only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nixor::test {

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

// A P5 PGM as written by the fixture maker.
Picture read_pgm(const std::filesystem::path& file);

}  // namespace nixor::test

// Skips the test, with the reason, when the fixtures cannot be made.
#define NIXOR_PCX_FIXTURES(dir_var)                           \
  std::string nixor_pcx_why;                                  \
  const auto dir_var = nixor::test::pcx_fixture_dir(nixor_pcx_why); \
  if (dir_var.empty()) GTEST_SKIP() << nixor_pcx_why
