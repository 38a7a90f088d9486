#pragma once
// Golden frames: whole 640 x 350 screens checked in under tests/e2e/golden/ as PNG files
// (4-bit, the 16 EGA colours as their palette, so any image viewer shows them), compared
// pixel for pixel. Running the comparing tests with NIXOR_UPDATE_GOLDEN=1 in the environment
// (`make goldens`) writes them again instead.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "kit/device.h"

namespace nixor::test {

using Screen = std::array<uint8_t, kScreenPixels>;

// The screen as a 4-bit palette PNG with `comment` in a tEXt chunk ("Comment").
std::string encode_png(const Screen& screen, std::string_view comment);
// The screen a PNG holds, or nothing when it is not a non-interlaced 640 x 350 palette image
// whose colours are all EGA colours (any bit depth, any row filter).
std::optional<Screen> decode_png(std::string_view png);

// Compares `screen` with the golden frame `name` (tests/e2e/golden/<name>.png), pixel for
// pixel. On a difference it names the first pixel that differs and how many do, and leaves
// the screen it got beside the test binary as <name>.actual.png, to look at. With
// NIXOR_UPDATE_GOLDEN=1 it writes the golden frame from `screen`, `comment` inside.
::testing::AssertionResult matches_golden(const Screen& screen, const std::string& name,
                                          std::string_view comment);

}  // namespace nixor::test
