// libFuzzer target for nixorapp-read's reading of NIXOR.APP: any bytes are split into runs and
// applications and printed in all three forms. Every byte must be placed exactly once, every
// answer and line must lie inside the input, and the outputs must be whole UTF-8; ASan and
// UBSan watch every access.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kit/cp437.h"
#include "read/app_file_reader.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void inside(std::string_view part, std::string_view whole) {
  if (part.empty()) return;
  require(part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

void valid_utf8(std::string_view text) {
  std::size_t pos = 0;
  char32_t cp = 0;
  while (nixor::next_utf8(text, pos, cp)) require(cp != U'\uFFFD');
}

void check_lines(const std::vector<nixor::read::Line>& lines, std::string_view whole) {
  for (const auto& l : lines) {
    inside(l.text, whole);
    require(l.offset + l.text.size() <= whole.size());
  }
}

void check_section(const nixor::read::Section& s, std::string_view whole) {
  for (const auto& [k, v] : s.answers) inside(v, whole);
  for (const auto& b : s.boards) {
    inside(b.name, whole);
    inside(b.phone, whole);
    inside(b.nup, whole);
  }
  check_lines(s.torn, whole);
  check_lines(s.other, whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const nixor::read::ParsedFile f = nixor::read::parse_app_file(bytes);
  require(f.size == size);
  require(f.accounted_bytes == size);
  check_lines(f.other, bytes);
  for (const auto& r : f.runs) {
    require(r.offset < size);
    if (r.universal) check_section(*r.universal, bytes);
    for (const auto& s : r.applications) check_section(s, bytes);
    check_lines(r.other, bytes);
  }
  valid_utf8(nixor::read::to_json(f, "fuzz"));
  valid_utf8(nixor::read::to_csv(f));
  valid_utf8(nixor::read::screen_text(bytes));
  return 0;
}
