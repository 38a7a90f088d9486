#pragma once
// The application table: one entry per menu button, in the order of the application types
// (the index is the type). The menu layout, the key dispatch and the form runner all read it,
// so a new application is one entry here and its forms in the question catalogue.
//
// Like the catalogue it needs nothing but the standard library.
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "app/forms/catalogue.h"

namespace nixor {

// What choosing an entry does.
enum class Choice : uint8_t {
  forms,  // runs its forms one after the other
  quit,   // sets the quit flag: the menu ends after this pass
};

struct Application {
  // Drawn on the button. Its upper-case letter shows the hot key, but the keys themselves
  // are `hot_keys`: "Quit" also answers to X and Escape.
  const char* label;
  std::string_view hot_keys;  // key bytes, upper-cased, that choose the entry
  // The button's left column, and its row (0 the top one, 1 the one below); where the rows
  // stand follows from the screen height (compute_layout).
  int16_t left_x;
  int16_t row;
  Choice choice;
  std::span<const FormLayout> forms;
};

// The columns' left edges are 265, 366, 454 and 555: the gaps are 101, 88 and 101 pixels, not
// equal, because these are the places the title picture leaves free for the buttons.
inline constexpr Application kApplications[] = {
    {"Vga", "V", 265, 0, Choice::forms, {&kVgaForm, 1}},
    {"Composer", "C", 366, 0, Choice::forms, {&kComposerForm, 1}},
    {"Artist", "A", 454, 0, Choice::forms, {&kArtistForm, 1}},
    {"couRier", "R", 555, 0, Choice::forms, {&kCourierForm, 1}},
    {"cOder", "O", 265, 1, Choice::forms, {&kCoderForm, 1}},
    {"Dist", "D", 366, 1, Choice::forms, kDistSitePages},
    {"Quit", "\x1b" "QX", 454, 1, Choice::quit, {}},
};

inline constexpr int16_t kApplicationTypeCount =
    static_cast<int16_t>(std::size(kApplications));

// The type of the "Quit" entry.
inline constexpr int16_t kQuitType = [] {
  for (std::size_t t = 0; t < std::size(kApplications); ++t) {
    if (kApplications[t].choice == Choice::quit) return static_cast<int16_t>(t);
  }
  return int16_t{-1};
}();

// A button covers (x, y) to (x + 74, y + 23): a 4-pixel bevel around its face.
inline constexpr int16_t kButtonWidthPx = 75;
inline constexpr int16_t kButtonHeightPx = 24;

// What the dispatch relies on: a key byte chooses at most one entry, and no hot key is a
// lower-case letter, since the key is upper-cased before the look-up; a click lands on at
// most one button; there is a way out.
constexpr bool hot_keys_are_upper_case_and_unique() {
  for (std::size_t a = 0; a < std::size(kApplications); ++a) {
    for (char key : kApplications[a].hot_keys) {
      if (key >= 'a' && key <= 'z') return false;
      for (std::size_t b = a + 1; b < std::size(kApplications); ++b) {
        if (kApplications[b].hot_keys.find(key) != std::string_view::npos) return false;
      }
    }
  }
  return true;
}
constexpr bool buttons_do_not_overlap() {
  for (std::size_t a = 0; a < std::size(kApplications); ++a) {
    for (std::size_t b = a + 1; b < std::size(kApplications); ++b) {
      const int gap_px = kApplications[a].left_x - kApplications[b].left_x;
      const bool apart = gap_px >= kButtonWidthPx || -gap_px >= kButtonWidthPx;
      if (kApplications[a].row == kApplications[b].row && !apart) return false;
    }
  }
  return true;
}
static_assert(hot_keys_are_upper_case_and_unique(),
              "a hot key is lower case or chooses two entries");
static_assert(buttons_do_not_overlap(), "two menu buttons overlap");
static_assert(kQuitType >= 0, "the menu needs a Quit entry");

}  // namespace nixor
