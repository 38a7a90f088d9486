#pragma once
// The table of texts: the seven menu-button labels in the order of the application types,
// then the name of the title picture file.
#include <array>

namespace nixor {

inline constexpr std::array<const char*, 8> kMenuTexts = {
    "Vga", "Composer", "Artist", "couRier", "cOder", "Dist", "Quit", "NIXORAPP.OVL"};

inline constexpr const char* kTitleImageFile = kMenuTexts[7];

}  // namespace nixor
