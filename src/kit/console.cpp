#include "kit/console.h"

#include <cstdio>

namespace nixor {

void Console::write(std::string_view text) {
  if (writer_) {
    writer_(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace nixor
