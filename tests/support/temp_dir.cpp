#include "support/temp_dir.h"

#include <random>
#include <stdexcept>
#include <string>

namespace nixor::test {

namespace fs = std::filesystem;

TempDir::TempDir() : old_(fs::current_path()) {
  // create_directory makes the name ours or tells that it is taken, on every host.
  std::random_device seed;
  std::mt19937_64 rng(seed());
  for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
    const fs::path candidate = fs::temp_directory_path() / ("nixor-test-" + std::to_string(rng() % 1000000000));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) dir_ = candidate;
  }
  if (dir_.empty()) throw std::runtime_error("no temporary folder could be made");
  fs::current_path(dir_);
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::current_path(old_, ec);
  // Tests may leave read-only files or folders behind, or take the write right from the
  // folder itself; make everything removable first.
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto& entry : fs::recursive_directory_iterator(dir_, ec)) {
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(dir_, ec);
}

}  // namespace nixor::test
