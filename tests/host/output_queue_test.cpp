// The console's output queue against a fake output that the test holds in its hand: one that
// blocks until it is let go, takes only part of what it is given, or fails. The program must
// never wait on it, the bytes that reach it are whole texts in order, and a blocked output
// costs a bounded amount of memory.
#include "host/output_queue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace nixor {
namespace {

// The bytes as runs of one character, "a3000 b1096", so that a failure reads at a glance.
std::string runs(const std::string& bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t j = i;
    while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
    if (!out.empty()) out += ' ';
    out += bytes[i];
    out += std::to_string(j - i);
    i = j;
  }
  return out;
}

// Far longer than any wait the queue itself needs; a test that reaches it has failed anyway.
constexpr uint32_t kLongWaitMs = 60000;

class FakeOutput {
 public:
  // Each call takes at most `piece_bytes`.
  explicit FakeOutput(std::size_t piece_bytes = std::string::npos) : piece_bytes_(piece_bytes) {}

  OutputWriter writer() {
    return [this](std::string_view bytes) { return write(bytes); };
  }

  // The output takes nothing until let go: each permit lets one call through.
  void hold() {
    std::lock_guard lock(mutex_);
    permits_ = 0;
  }
  void permit(int calls) {
    std::lock_guard lock(mutex_);
    permits_ += calls;
    changed_.notify_all();
  }
  void let_go() { permit(1 << 30); }
  // The call with this number (from 1) fails; those after it are never made by the queue.
  void fail_at_call(int call) {
    std::lock_guard lock(mutex_);
    fail_at_ = call;
  }
  // Waits until the queue's writer thread is inside call number `call`, held.
  void wait_for_call(int call) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return calls_ >= call; });
  }

  std::string written() {
    std::lock_guard lock(mutex_);
    return written_;
  }
  int calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

 private:
  std::size_t write(std::string_view bytes) {
    std::unique_lock lock(mutex_);
    ++calls_;
    changed_.notify_all();
    changed_.wait(lock, [&] { return permits_ > 0; });
    --permits_;
    if (calls_ == fail_at_) return 0;
    const std::string_view taken = bytes.substr(0, piece_bytes_);
    written_.append(taken);
    return taken.size();
  }

  const std::size_t piece_bytes_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string written_;
  int calls_ = 0;
  int permits_ = 1 << 30;
  int fail_at_ = 0;
};

// Whatever the output takes at once, every text arrives whole and in order.
TEST(OutputQueue, TextsArriveWholeAndInOrderWhateverPiecesTheOutputTakes) {
  const std::string texts[] = {"\r\n", "Thank you for applying!\r\n", std::string(3000, 'x'), "\r\n"};
  std::string all;
  for (const std::string& t : texts) all += t;
  for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1000}, std::string::npos}) {
    FakeOutput out(piece);
    OutputQueue queue(out.writer());
    for (const std::string& t : texts) queue.push(t);
    EXPECT_TRUE(queue.finish(kLongWaitMs)) << "pieces of " << piece;
    EXPECT_EQ(out.written(), all) << "pieces of " << piece;
  }
}

// A stuck output holds neither the texts handed over nor the closing wait beyond its limit;
// once the output moves again, everything held arrives.
TEST(OutputQueue, AStuckOutputHoldsNoPushAndTheFinishWaitEndsAtItsTimeout) {
  FakeOutput out;
  out.hold();
  OutputQueue queue(out.writer());
  queue.push("first\r\n");
  out.wait_for_call(1);
  for (int i = 0; i < 100; ++i) queue.push("\r\n");
  EXPECT_FALSE(queue.finish(20));
  EXPECT_FALSE(queue.finish(0));
  out.let_go();
  EXPECT_TRUE(queue.finish(kLongWaitMs));
  std::string expected = "first\r\n";
  for (int i = 0; i < 100; ++i) expected += "\r\n";
  EXPECT_EQ(out.written(), expected);
}

// The limit counts every byte taken and not yet written, the write in progress included, and
// a text that does not fit is dropped whole; a piece written gives its room back at once.
TEST(OutputQueue, ABlockedOutputCostsAtMostTheCapacityAndDropsOnlyWholeTexts) {
  constexpr std::size_t kCapacity = 4096;
  FakeOutput out(1000);
  out.hold();
  OutputQueue queue(out.writer(), kCapacity);
  queue.push(std::string(3000, 'a'));
  out.wait_for_call(1);  // the writer holds all of a
  queue.push(std::string(1097, 'X'));  // one byte too many: dropped whole
  queue.push(std::string(1096, 'b'));  // exactly fills the queue
  queue.push("X");
  queue.push(std::string(kCapacity + 1, 'X'));  // larger than the whole queue, ever
  // The output takes 1000 bytes of a; the writer's next call shows that the queue has seen it.
  out.permit(1);
  out.wait_for_call(2);
  queue.push(std::string(1000, 'c'));
  queue.push("X");
  out.let_go();
  EXPECT_TRUE(queue.finish(kLongWaitMs));
  EXPECT_EQ(runs(out.written()), "a3000 b1096 c1000");
  // Once empty, the whole capacity is free again.
  queue.push(std::string(kCapacity, 'd'));
  EXPECT_TRUE(queue.finish(kLongWaitMs));
  EXPECT_EQ(runs(out.written()), "a3000 b1096 c1000 d4096");
}

// A write that fails (the reader has gone) drops what waits and everything after it: no
// further call reaches the output, and the closing wait ends at once with false.
TEST(OutputQueue, AfterAFailedWriteEveryTextIsDroppedAndFinishSaysSo) {
  for (const int failing_call : {1, 3}) {
    FakeOutput out(4);
    out.hold();
    out.fail_at_call(failing_call);
    OutputQueue queue(out.writer());
    queue.push("0123456789");  // three calls of at most 4 bytes
    out.wait_for_call(1);
    queue.push("waits behind the failure\r\n");
    out.let_go();
    EXPECT_FALSE(queue.finish(kLongWaitMs)) << "failing call " << failing_call;
    const int calls = out.calls();
    EXPECT_EQ(calls, failing_call);
    EXPECT_EQ(out.written(), std::string("0123456789").substr(0, 4 * (failing_call - 1)));
    queue.push("after the failure\r\n");
    EXPECT_FALSE(queue.finish(kLongWaitMs));
    EXPECT_EQ(out.calls(), calls) << "a text after the failure reached the output";
  }
}

// With no output at all, texts are dropped without a call and the closing wait does not wait.
TEST(OutputQueue, DroppedOutputTakesNoTextAndFinishReturnsAtOnce) {
  FakeOutput out;
  OutputQueue queue(out.writer());
  queue.drop();
  queue.push("Thank you for applying!\r\n");
  EXPECT_FALSE(queue.finish(kLongWaitMs));
  EXPECT_EQ(out.calls(), 0);
}

}  // namespace
}  // namespace nixor
