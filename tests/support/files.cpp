/*
 * Moves whole files through binary streams, so that CR LF pairs and zero bytes pass through
 * unchanged.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>

namespace nixor::test {

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  // Truncating drops the tail of a longer file already there.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool file_exists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

}  // namespace nixor::test
