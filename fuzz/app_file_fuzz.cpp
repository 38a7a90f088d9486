// libFuzzer target for nixorapp-read's reading of NIXOR.APP: any bytes are split into runs and
// applications and printed in all three forms. Every byte must be placed exactly once, every
// answer and line must lie inside the input, and the outputs must be whole UTF-8; the screen
// text read in two pieces must be the text read whole, and the input as a name must come out
// without a control byte. ASan and UBSan watch every access.
#include <cstdint>
#include <cstdlib>
#include <string>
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

void check_blocks(const std::vector<nixor::read::LineBlock>& blocks, std::string_view whole) {
  for (const auto& b : blocks) {
    inside(b.bytes, whole);
    require(b.offset + b.bytes.size() <= whole.size());
    require(b.bytes.data() == whole.data() + b.offset);
    // Only a block's last line may be without its end.
    const std::vector<nixor::read::Line> lines = nixor::read::lines_of({b});
    check_lines(lines, whole);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) require(lines[i].ended);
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
  check_blocks(s.other, whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const nixor::read::ParsedFile f = nixor::read::parse_app_file(bytes);
  require(f.size == size);
  require(f.accounted_bytes == size);
  check_blocks(f.other, bytes);
  for (const auto& r : f.runs) {
    require(r.offset < size);
    if (r.universal) check_section(*r.universal, bytes);
    for (const auto& s : r.applications) check_section(s, bytes);
    check_blocks(r.other, bytes);
  }
  valid_utf8(nixor::read::to_json(f, "fuzz"));
  valid_utf8(nixor::read::to_csv(f));
  const std::string whole = nixor::read::screen_text(bytes);
  valid_utf8(whole);
  // Cut where the first byte says, so that the fuzzer finds the cuts that matter.
  const std::size_t cut = size == 0 ? 0 : data[0] % size;
  nixor::read::ScreenTextPieces pieces;
  std::string text = pieces.feed(bytes.substr(0, cut));
  text += pieces.feed(bytes.substr(cut));
  text += pieces.finish();
  require(text == whole);
  const std::string name = nixor::read::printable_name(bytes);
  require(nixor::read::is_utf8(name));
  std::size_t pos = 0;
  char32_t cp = 0;
  while (nixor::next_utf8(name, pos, cp)) require(cp >= 0x20 && (cp < 0x7F || cp > 0x9F));
  return 0;
}
