// Stand-in input loop until the menu lands: ends on Escape.
#include "shell/input_loop.h"

namespace nixor {

void run_input_loop(Program& p) {
  p.kit.discard_keys();
  while (p.kit.read_key() != 27) {
  }
}

}  // namespace nixor
