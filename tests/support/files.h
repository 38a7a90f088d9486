#pragma once
// Whole files in and out, byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nixor::test {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);
// Replaces the file with `bytes`.
void write_file(const std::filesystem::path& path, std::string_view bytes);
inline void write_file(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  write_file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
// The bytes as unsigned values, for tests that edit a file byte by byte.
inline std::vector<uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

bool file_exists(const std::filesystem::path& path);

}  // namespace nixor::test
