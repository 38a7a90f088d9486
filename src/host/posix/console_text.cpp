#include "host/console_text.h"

namespace nixor {

// A terminal takes the bytes as they are, and a UTF-8 locale's terminal shows UTF-8.
bool write_text(std::FILE* stream, std::string_view utf8) {
  return std::fwrite(utf8.data(), 1, utf8.size(), stream) == utf8.size();
}

}  // namespace nixor
