// The SDL sound output's start on a thread of its own leaves standard error alone: a line the
// main thread writes while that thread waits for the sound server arrives. The server is a
// socket that takes the connection and never answers, so the start is held for as long as the
// test needs.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "backends/sdl/sdl_audio.h"
#include "support/files.h"
#include "support/posix/process.h"
#include "support/temp_dir.h"

namespace nixor {
namespace {

class NoSound final : public AudioSource {
 public:
  void render(int16_t* out, std::size_t count, int) override { std::memset(out, 0, count * 2); }
  bool silent() const override { return true; }
};

using SdlAudioTest = test::TempDirTest;

TEST_F(SdlAudioTest, StandardErrorStaysTheProgramsWhileTheDriverStarts) {
  const std::string dir = dir_;
  const std::string socket_path = dir + "/silent-server";
  const std::string err_path = dir + "/stderr.txt";
  const int code = test::in_child([&] {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket_path.c_str(), sizeof addr.sun_path - 1);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener, 4) != 0) {
      return 2;
    }
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) return 3;
    setenv("HOME", dir.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    setenv("PULSE_SERVER", ("unix:" + socket_path).c_str(), 1);
    SdlAudio audio;
    audio.start();
    // The driver's thread is now waiting for the server's answer.
    pollfd waiting{listener, POLLIN, 0};
    if (::poll(&waiting, 1, 10000) != 1) return 4;
    const int connection = ::accept(listener, nullptr, nullptr);
    const char line[] = "a line of the main thread\n";
    if (::write(STDERR_FILENO, line, sizeof line - 1) != static_cast<ssize_t>(sizeof line - 1)) return 5;
    ::close(connection);  // the server goes away: the driver gives up
    ::close(listener);
    NoSound source;
    // The set-up answers at once, whatever the driver's answer: the first tone asks for it.
    if (!audio.open_audio(source)) return 6;
    audio.close_audio();
    return 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_NE(test::read_file(err_path).find("a line of the main thread\n"), std::string::npos)
      << "standard error held: " << test::read_file(err_path);
}

// The kit closes the output at the end of the run and the device closes it once more: the
// second close must not forget that the first left SDL's driver running, or the device's
// teardown runs SDL_Quit, which frees the hints that the driver's own threads (PulseAudio's
// hot-plug watcher) read. SDL's disk driver stands in for one started in the background.
TEST_F(SdlAudioTest, ASecondCloseStillKnowsTheDriverWasLeftRunning) {
  const std::string dir = dir_;
  const int code = test::in_child([&] {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir + "/sdlaudio.raw").c_str(), 1);
    SdlAudio audio;
    NoSound source;
    if (!audio.open_audio(source)) return 2;
    // The driver's start on its own thread is over once the driver lists its outputs.
    for (int i = 0; i < 500 && SDL_GetCurrentAudioDriver() == nullptr; ++i) ::usleep(10000);
    audio.close_audio();
    if (!audio.left_running()) return 3;
    audio.close_audio();
    return audio.left_running() ? 0 : 4;
  });
  EXPECT_EQ(code, 0) << "3: the first close, 4: the second close forgot the running driver";
}

}  // namespace
}  // namespace nixor
