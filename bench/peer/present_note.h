#pragma once
// The line each presented frame adds to the file named by PRESENT_PROBE_FILE: the monotonic
// time in nanoseconds (bench/present_figures.py reads it). Shared by the preloaded probe of
// the SDL programs and the plain X11 client, so that all of them are timed alike.
#include <cstdio>
#include <cstdlib>
#include <ctime>

inline void note_present() {
  static FILE* f = [] {
    const char* path = std::getenv("PRESENT_PROBE_FILE");
    FILE* file = path != nullptr ? std::fopen(path, "a") : nullptr;
    if (file != nullptr) setvbuf(file, nullptr, _IOLBF, 0);
    return file;
  }();
  if (f == nullptr) return;
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::fprintf(f, "%lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
}
