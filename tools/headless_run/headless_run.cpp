// Runs the real program on the headless backend from a script read on standard input, in
// the current directory, so that other builds of it can be compared with the desktop
// program's own NIXOR.APP and frames for the same keys (tests/web uses it for the browser
// build). One command a line:
//   keys TEXT    the bytes of TEXT, with \r, \n, \t, \\ and \xNN for any other byte
//   wait MS      the next event comes MS milliseconds later on the virtual clock
//   frame PATH   writes the frame as the window shows it at scale 1 (pointer included) to
//                PATH as a binary PPM, at the moment the program reaches this point
// Arguments are the program's switches. When the script is used up the window is closed.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/shell/startup.h"
#include "backends/headless/headless_device.h"
#include "backends/present/frame_convert.h"
#include "kit/kit.h"

namespace {

std::string unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'r') out += '\r';
    else if (c == 'n') out += '\n';
    else if (c == 't') out += '\t';
    else if (c == 'x' && i + 2 < text.size() + 1) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

void write_frame(const nixor::HeadlessDevice& dev, const std::string& path) {
  std::vector<uint32_t> argb(nixor::kScreenPixels);
  const auto& pointer = dev.pointer();
  nixor::convert_frame(dev.frame().data(), pointer ? &*pointer : nullptr, argb.data());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(3);
  }
  std::fprintf(f, "P6\n%d %d\n255\n", nixor::kScreenWidthPx, nixor::kScreenHeightPx);
  for (uint32_t p : argb) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                  static_cast<unsigned char>(p >> 8), static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  nixor::HeadlessDevice dev;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::size_t space = line.find(' ');
    const std::string cmd = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
    if (cmd == "keys") {
      dev.keys(unescape(arg));
    } else if (cmd == "wait") {
      dev.wait(static_cast<uint32_t>(std::stoul(arg)));
    } else if (cmd == "frame") {
      dev.then([arg](nixor::HeadlessDevice& d) { write_frame(d, arg); });
    } else if (!cmd.empty()) {
      std::fprintf(stderr, "headless_run: unknown command '%s'\n", cmd.c_str());
      return 2;
    }
  }
  std::vector<std::string> args{"nixorapp"};
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  nixor::Kit kit(dev);
  kit.console.set_writer([](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  return nixor::run_program(kit, args);
}
