#pragma once
// The tune player's music notation: a line of text turned into timed events.
//
// What the notation understands (characters left to right; lower case counts as upper case,
// blanks are skipped; anything else is ignored):
//   T n   tempo, n quarter notes a minute, held to 30..255; the whole note lasts
//         4 * floor(60000 / n) ms ("T120": 2000 ms)
//   MB    background: play returns as soon as the first note sounds
//   MF    foreground (the default): play returns when the tune has ended
//   O d   octave d, one digit 0..9 (the default is 4)
//   > <   one octave up (not past 9) / down (not below 0)
//   A..G n  a note of the current octave, length n held to 1..64 (4 when no number follows)
// Each note gives two events: its frequency for floor(E * 7 / 8) ms and silence for the rest
// of E = floor(whole note / n) ms.
#include <cstdint>
#include <string_view>
#include <vector>

namespace nixor {

// One timed event of a tune; frequency 0 is silence (speaker off).
struct ToneEvent {
  uint32_t frequency_hz = 0;
  uint32_t time_ms = 0;
  friend bool operator==(const ToneEvent&, const ToneEvent&) = default;
};

struct TuneText {
  std::vector<ToneEvent> events;
  bool background = false;
};

inline constexpr int kSemitoneCount = 120;

// Equal temperament on 120 semitones, rounded to whole hertz: index 45 is 440 Hz.
// Index outside 0..119 answers 0.
uint32_t semitone_frequency_hz(int index);

TuneText parse_tune_text(std::string_view text);

}  // namespace nixor
