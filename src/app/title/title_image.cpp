#include "app/title/title_image.h"

#include <functional>
#include <string>

#include "host/folders.h"
#include "host/title_file.h"

namespace nixor {

void show_title_image(Program& p) {
  // The buffer lives only for the copy: nothing refers to it afterwards, and its
  // descriptor's destructor gives the store back.
  BufferDescriptor desc;
  // The current directory's picture, as the program has always read it; an installed copy
  // only where the directory has none, so that a program started from the desktop menu in
  // a folder of the user's own still shows its title.
  const std::string file = data_file(kTitleImageFile);
  // A header can ask for gigabytes of padding that take many seconds to decode; the window's
  // close and the system's quit requests are looked at meanwhile, and end the load and the
  // run at once, as they would on the menu.
  bool quit = false;
  const std::function<bool()> keep_going = [&p, &quit] {
    try {
      p.kit.poll();
    } catch (const QuitRequest&) {
      quit = true;
    }
    return !quit;
  };
  const Result<void> loaded = load_pcx_file(p.kit.gfx, p.s.memory_kind, file.c_str(), desc,
                                            p.s.display_type, keep_going);
  if (quit) throw QuitRequest{};
  // The load answers as the kit's did, with the display type of the buffer made or the code
  // of the failure; either goes to the result word.
  p.store(loaded ? p.s.display_type : code(loaded.error().kit_status().value()));
  // Any failure leaves the black page that start-up cleared, without a word: the menu is
  // drawn on it as usual, and the next stored status overwrites this one.
  if (!loaded) return;
  p.store(p.kit.gfx.buffer_to_screen(desc, 0, 0, 0, 0, 640, 350, 0));
}

}  // namespace nixor
