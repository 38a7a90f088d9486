// nixorapp-read: prints a NIXOR.APP file as a DOS screen shows it, or as JSON or CSV.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "read/app_file_reader.h"

namespace {

constexpr const char* kUsage = "usage: nixorapp-read [--json | --csv] [FILE]";
// An application file holds a few kilobytes per applicant. The text view reads any size in
// pieces; the split views hold the whole file, so they refuse what no form could have filled.
constexpr uint64_t kMaxSplitBytes = 64ull << 20;
constexpr std::size_t kChunkBytes = 64 * 1024;

enum class Mode { text, json, csv };

int fail(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "nixorapp-read: %s: %s\n", file.c_str(), why.c_str());
  return 1;
}

bool write_out(const std::string& s) {
  return std::fwrite(s.data(), 1, s.size(), stdout) == s.size();
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode = Mode::text;
  std::string file = "NIXOR.APP";
  bool have_file = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool option = !options_done && a.size() > 1 && a[0] == '-';
    if (option && a == "--") {
      options_done = true;
    } else if (option && a == "--help") {
      std::printf("%s\n\n"
                  "Prints the application file (default NIXOR.APP) as UTF-8 text exactly as a\n"
                  "DOS screen shows it, or split into runs and applications:\n\n"
                  "  --json      one JSON document: every run, its universal answers and its\n"
                  "              applications with their answers by label\n"
                  "  --csv       one row per application\n"
                  "  --help      show this help\n"
                  "  --version   show the version\n",
                  kUsage);
      return 0;
    } else if (option && a == "--version") {
      std::printf("nixorapp-read %s\n", NIXOR_VERSION);
      return 0;
    } else if (option && a == "--json") {
      mode = Mode::json;
    } else if (option && a == "--csv") {
      mode = Mode::csv;
    } else if (option || have_file) {
      std::fprintf(stderr, "%s\n", kUsage);
      return 2;
    } else {
      file = a;
      have_file = true;
    }
  }

  // Only a regular file: a FIFO or a device of that name would block or never end.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) return fail(file, "no such file");
  if (std::filesystem::is_directory(status)) return fail(file, "is a directory, not a file");
  if (!std::filesystem::is_regular_file(status)) return fail(file, "is not a regular file");
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return fail(file, std::strerror(errno));

  std::vector<char> chunk(kChunkBytes);
  if (mode == Mode::text) {
    // Piece by piece; a CR at the end of a piece waits for the next piece's first byte.
    std::string pending;
    bool ok = true;
    for (;;) {
      const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
      if (n == 0) break;
      pending.append(chunk.data(), n);
      const bool hold_cr = !pending.empty() && pending.back() == '\r';
      const std::string_view piece(pending.data(), pending.size() - (hold_cr ? 1 : 0));
      ok = ok && write_out(nixor::read::screen_text(piece));
      pending.clear();
      if (hold_cr) pending.push_back('\r');
    }
    ok = ok && write_out(nixor::read::screen_text(pending));
    const bool read_error = std::ferror(in) != 0;
    std::fclose(in);
    if (read_error) return fail(file, "cannot be read to its end");
    return ok && std::fflush(stdout) == 0 ? 0 : 1;
  }

  std::string bytes;
  for (;;) {
    const std::size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
    if (n == 0) break;
    bytes.append(chunk.data(), n);
    if (bytes.size() > kMaxSplitBytes) {
      std::fclose(in);
      return fail(file, "larger than 64 MiB, more than any application file holds; "
                        "nixorapp-read without an option prints it");
    }
  }
  const bool read_error = std::ferror(in) != 0;
  std::fclose(in);
  if (read_error) return fail(file, "cannot be read to its end");
  const nixor::read::ParsedFile parsed = nixor::read::parse_app_file(bytes);
  const bool ok = write_out(mode == Mode::json ? nixor::read::to_json(parsed, file)
                                               : nixor::read::to_csv(parsed));
  return ok && std::fflush(stdout) == 0 ? 0 : 1;
}
