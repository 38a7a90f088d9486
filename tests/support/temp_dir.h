#pragma once
// A fresh temporary folder that is the current directory while it lives, and the fixture
// that gives every test one. Only the standard library: it builds on every host.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace nixor::test {

class TempDir {
 public:
  // Makes the folder and enters it; throws std::runtime_error when none can be made.
  TempDir();
  // Goes back to the folder it came from and removes the temporary one with all it holds,
  // read-only files and folders included.
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// Each test runs in a TempDir of its own.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_.emplace();
    dir_ = temp_->path().string();
  }
  void TearDown() override { temp_.reset(); }
  std::string dir_;

 private:
  std::optional<TempDir> temp_;
};

}  // namespace nixor::test
