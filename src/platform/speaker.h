#pragma once
// The tune player on the PC speaker: the kit's sound set-up, play and removal.
// (Filled in with the tune player.)
#include <cstdint>
#include <string_view>

#include "platform/device.h"

namespace nixor {

class Kit;

class Speaker {
 public:
  explicit Speaker(Device& device) : device_(device) {}
  // Sound set-up on device 0: 0 when the player is ready.
  int16_t sound_setup(int16_t device_number);
  // Plays a tune text; waits first while a tune still sounds. 0, or negative when not set up.
  int16_t play(Kit& kit, std::string_view text, int16_t repeat);
  // Sound removal: cuts a sounding tune off and leaves the speaker silent.
  int16_t sound_remove(int16_t device_number);

 private:
  Device& device_;
};

}  // namespace nixor
