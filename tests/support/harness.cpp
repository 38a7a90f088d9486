/*
 * Runs the program inside the test process on a headless device, collecting its console text, and
 * gives tests a temporary working directory. run_headless leaves the current directory alone, so
 * under TempDirTest a run works in dir_, which TearDown deletes.
 */
#include "support/harness.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "app/shell/startup.h"

namespace nixor::test {

RunResult run_headless(HeadlessDevice& dev, std::vector<std::string> args) {
  if (args.empty()) args.push_back("nixorapp");
  Kit kit(dev);
  RunResult result;
  // Set before run_program, so that text is caught from the start of the run.
  kit.console.set_writer([&result](std::string_view text) { result.out.append(text); });
  result.status = run_program(kit, args);
  return result;
}

void TempDirTest::SetUp() {
  old_dir_ = std::filesystem::current_path().string();
  std::string tmpl = (std::filesystem::temp_directory_path() / "nixor-test-XXXXXX").string();
  // mkdtemp fills in the X's inside tmpl itself, so dir_ can be taken from it only afterwards.
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  std::filesystem::current_path(dir_);
}

void TempDirTest::TearDown() {
  // Leave dir_ before deleting it, so that the process does not stand in a removed directory.
  std::filesystem::current_path(old_dir_);
  std::error_code ec;
  // Tests may leave read-only files or folders behind; make them removable first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(dir_, ec)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(dir_, ec);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace nixor::test
