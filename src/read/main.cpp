// nixorapp-read: prints a NIXOR.APP file as a DOS screen shows it, or as JSON or CSV.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "host/console_text.h"
#include "read/app_file_reader.h"

namespace {

constexpr const char* kUsage = "usage: nixorapp-read [--json | --csv [--no-bom]] [FILE]";
constexpr const char* kHelp =
    "Prints the application file (default NIXOR.APP) as UTF-8 text exactly as a\n"
    "DOS screen shows it, or split into runs and applications:\n\n"
    "  --json      one JSON document: every run, its universal answers and its\n"
    "              applications with their answers by label\n"
    "  --csv       one row per application, after the UTF-8 byte order mark by\n"
    "              which a spreadsheet opened with a double click knows UTF-8\n"
    "  --no-bom    with --csv, no byte order mark (for scripts)\n"
    "  --help      show this help\n"
    "  --version   show the version\n";
// Where the program keeps the file, as the user's system names the folders.
#ifdef _WIN32
constexpr const char* kWhereHelp =
    "\nnixorapp.exe writes NIXOR.APP in the folder it was started in (from Explorer,\n"
    "the folder of nixorapp.exe); with --dir in Documents\\NIXOR.\n";
#else
constexpr const char* kWhereHelp =
    "\nnixorapp writes NIXOR.APP in the current directory; started from the desktop\n"
    "menu, in NIXOR in the documents folder (or ~/NIXOR).\n";
#endif
// An application file holds a few kilobytes per applicant. The text view reads any size in
// pieces; the split views hold the whole file, so they refuse what no form could have filled.
constexpr uint64_t kMaxSplitBytes = 64ull << 20;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

enum class Mode { text, json, csv };

struct Options {
  Mode mode = Mode::text;
  bool bom = true;  // --csv only
  std::string file = "NIXOR.APP";
};

// The arguments as options, or the exit status when the program ends here (after the help,
// the version or the usage line).
struct Arguments {
  Options options;
  std::optional<int> exit_status;
};

Arguments parse_arguments(int argc, char** argv) {
  Arguments r;
  bool have_file = false;
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool option = !options_done && a.size() > 1 && a[0] == '-';
    if (option && a == "--") {
      options_done = true;
    } else if (option && a == "--help") {
      std::printf("%s\n\n%s%s", kUsage, kHelp, kWhereHelp);
      r.exit_status = 0;
      return r;
    } else if (option && a == "--version") {
      std::printf("nixorapp-read %s\n", NIXOR_VERSION);
      r.exit_status = 0;
      return r;
    } else if (option && a == "--json") {
      r.options.mode = Mode::json;
    } else if (option && a == "--csv") {
      r.options.mode = Mode::csv;
    } else if (option && a == "--no-bom") {
      r.options.bom = false;
    } else if (option || have_file) {
      std::fprintf(stderr, "%s\n", kUsage);
      r.exit_status = 2;
      return r;
    } else {
      r.options.file = a;
      have_file = true;
    }
  }
  return r;
}

// The path is the command line's bytes: printed escaped, so that no control sequence in a
// name reaches the terminal.
int fail(const std::string& file, const std::string& why) {
  (void)nixor::write_text(stderr,
                          "nixorapp-read: " + nixor::read::printable_name(file) + ": " + why + "\n");
  return 1;
}

// The file opened for reading when it is a regular file; otherwise nullptr, its message
// printed. Only a regular file: a FIFO or a device of that name would block or never end.
std::FILE* open_regular_file(const std::string& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    fail(file, "no such file");
    return nullptr;
  }
  // A loop of symbolic links, a folder on the way that may not be searched, ...
  if (ec) {
    fail(file, ec.message());
    return nullptr;
  }
  if (std::filesystem::is_directory(status)) {
    fail(file, "is a directory, not a file");
    return nullptr;
  }
  if (!std::filesystem::is_regular_file(status)) {
    fail(file, "is not a regular file");
    return nullptr;
  }
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) fail(file, std::strerror(errno));
  return in;
}

// A console shows the characters whatever its code page (nixor::write_text()).
bool write_out(std::string_view s) { return nixor::write_text(stdout, s); }

// The file as the DOS screen shows it, piece by piece, so any size is fine.
int print_screen_text(std::FILE* in, const std::string& file) {
  std::vector<char> chunk(kChunkBytes);
  nixor::read::ScreenTextPieces text;
  bool ok = true;
  for (std::size_t n; ok && (n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;)
    ok = write_out(text.feed(std::string_view(chunk.data(), n)));
  ok = ok && write_out(text.finish());
  if (ok && std::ferror(in) != 0) return fail(file, "cannot be read to its end");
  return ok && std::fflush(stdout) == 0 ? 0 : 1;
}

// The file split into runs and applications, as JSON or CSV; it is held whole for that.
int print_split(std::FILE* in, const std::string& file, const Options& o) {
  const Mode mode = o.mode;
  std::string bytes;
  // Room for the whole file at once: grown by doubling, a file just past a power of two took
  // twice its size.
  std::error_code ec;
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (!ec) bytes.reserve(static_cast<std::size_t>(std::min(size, kMaxSplitBytes) + 1));
  std::vector<char> chunk(kChunkBytes);
  for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), in)) > 0;) {
    bytes.append(chunk.data(), n);
    if (bytes.size() > kMaxSplitBytes)
      return fail(file, "larger than 64 MiB, more than any application file holds; "
                        "nixorapp-read without an option prints it");
  }
  if (std::ferror(in) != 0) return fail(file, "cannot be read to its end");
  const nixor::read::ParsedFile parsed = nixor::read::parse_app_file(bytes);
  const nixor::read::Sink out = [](std::string_view piece) { return write_out(piece); };
  // Without the mark, a spreadsheet opened on the file with a double click takes it for the
  // system's 8-bit code page and shows "café" as "cafÃ©".
  const bool ok = mode == Mode::json ? nixor::read::write_json(parsed, file, out)
                                     : (!o.bom || write_out(kUtf8Bom)) && nixor::read::write_csv(parsed, out);
  return ok && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = parse_arguments(argc, argv);
  if (args.exit_status) return *args.exit_status;
  const Options& o = args.options;
  std::FILE* in = open_regular_file(o.file);
  if (in == nullptr) return 1;
  int status = 1;
  try {
    status = o.mode == Mode::text ? print_screen_text(in, o.file) : print_split(in, o.file, o);
  } catch (const std::bad_alloc&) {
    // The parse takes a few times the file's size; a tight memory limit may still refuse it.
    status = fail(o.file, "not enough memory to split it; nixorapp-read without an option prints it");
  }
  std::fclose(in);
  return status;
}
