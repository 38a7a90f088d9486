// The speech-dispatcher service against a real server (support/posix/speech_server.h): what it
// is given arrives in order, the last texts before its end included, and a server that stops
// answering holds up neither a say() nor the service's end.
#include "backends/speech/speech_dispatcher.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "support/posix/speech_server.h"
#include "support/temp_dir.h"
#include "support/wait.h"

namespace nixor {
namespace {

class SpeechDispatcherTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (!test::SpeechServer::installed()) GTEST_SKIP() << "speech-dispatcher is not installed";
    server_ = std::make_unique<test::SpeechServer>(dir_ + "/speechd");
    ASSERT_TRUE(server_->start());
    // The library reads its address from the environment; autospawn is refused there.
    setenv("SPEECHD_ADDRESS", server_->address().c_str(), 1);
    setenv("XDG_CONFIG_HOME", server_->config_home().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SPEECHD_ADDRESS");
    unsetenv("XDG_CONFIG_HOME");
    server_.reset();
    TempDirTest::TearDown();
  }
  std::unique_ptr<SpeechDispatcher> open() {
    Result<std::unique_ptr<SpeechDispatcher>> opened = SpeechDispatcher::open("libspeechd.so.2");
    EXPECT_TRUE(opened) << (opened ? "" : opened.error().text());
    return opened ? std::move(opened).value() : nullptr;
  }
  std::unique_ptr<test::SpeechServer> server_;
};

// Said just before the end, as the closing lines are, and still heard: the end hands what is
// queued to the server before it closes the connection.
TEST_F(SpeechDispatcherTest, EveryTextArrivesInOrderTheLastOnesBeforeTheEndIncluded) {
  auto speech = open();
  ASSERT_TRUE(speech);
  EXPECT_TRUE(speech->speaking());
  speech->say("NIXOR application form.", SpeechPriority::interrupt);
  speech->say("cap \u00c9", SpeechPriority::queue);
  speech->say("it's \"quoted\"; $HOME `id` & <b>", SpeechPriority::queue);
  speech.reset();
  const std::vector<std::string> expected = {"NIXOR application form.", "cap \u00c9",
                                             "it's \"quoted\"; $HOME `id` & <b>"};
  EXPECT_TRUE(test::eventually([&] { return server_->said() == expected; }, 10000));
  EXPECT_EQ(server_->said(), expected);
}

// A server that no longer answers (stopped): say() goes on returning at once, however many
// texts pile up, and the end leaves the thread that waits for the server behind.
TEST_F(SpeechDispatcherTest, AServerThatStopsAnsweringHoldsUpNeitherSayNorTheEnd) {
  auto speech = open();
  ASSERT_TRUE(speech);
  speech->say("first", SpeechPriority::interrupt);
  ASSERT_TRUE(test::eventually([&] { return server_->said().size() == 1; }, 10000));
  server_->stop(SIGSTOP);
  // On a thread of the test's own, so that a hang fails the test instead of stopping it.
  auto done = std::async(std::launch::async, [&] {
    for (int i = 0; i < 200; ++i) {
      speech->say("key " + std::to_string(i), i % 50 == 0 ? SpeechPriority::interrupt : SpeechPriority::queue);
    }
    speech.reset();
  });
  EXPECT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  server_->stop(SIGKILL);
}

TEST(SpeechDispatcherLibrary, AMissingLibraryOrOneWithoutTheClientsFunctionsIsAnError) {
  const auto missing = SpeechDispatcher::open("/nonexistent/libspeechd.so.2");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().text().find("libspeechd.so.2"), std::string::npos) << missing.error().text();
  const auto other = SpeechDispatcher::open("libc.so.6");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().text(), "libc.so.6 lacks the functions of speech-dispatcher's client");
}

}  // namespace
}  // namespace nixor
