// Boxes asked by workers are shown on the window's thread, one at a time, and never keep a
// worker from being joined at shutdown.
#include "app/prompt_broker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace vantor {
namespace {

using namespace std::chrono_literals;

// The test's own thread plays the window's thread.
struct BrokerFixture {
    // The broker takes the id of the thread that builds the fixture, so the same thread must later
    // call ServePending. The callbacks capture this and touch members declared after the broker,
    // so they may run only once the whole fixture is built.
    PromptBroker broker{std::this_thread::get_id(),
                        [this](const PromptRequest& r) {
                            shown.push_back(r.text);
                            if (nested)
                                broker.ServePending();  // a nested event loop while the box is up
                            return answer;
                        },
                        [this] { ++notified; }};
    std::vector<std::string> shown;
    MessageAnswer answer = MessageAnswer::Yes;
    bool nested = false;
    std::atomic<int> notified{0};

    // Polls once per millisecond for up to 2000 rounds, so a broker that never queues the box
    // fails the test here. ASSERT_EQ returns from this helper only, not from the calling test.
    void WaitForPending(std::size_t count)
    {
        for (int i = 0; i < 2000 && broker.Pending() < count; ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(broker.Pending(), count);
    }
};

TEST(PromptBrokerThreaded, WorkersQuestionIsAnsweredOnTheWindowThread)
{
    BrokerFixture f;
    // The async policy forces a second thread. A deferred call would run inside get() on the
    // window's thread and never enter the queue.
    auto worker = std::async(std::launch::async, [&] {
        return f.broker.AskYesNo("多轴回零,您准备好了吗?");
    });
    f.WaitForPending(1);
    // The worker wakes the window's thread just after it queued its box, outside the lock.
    for (int i = 0; i < 2000 && f.notified.load() < 1; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_GE(f.notified.load(), 1);
    f.broker.ServePending();
    EXPECT_TRUE(worker.get());
    EXPECT_EQ(f.shown, std::vector<std::string>{"多轴回零,您准备好了吗?"});
}

TEST(PromptBrokerThreaded, BoxesAreShownOneAtATimeInTheOrderAsked)
{
    BrokerFixture f;
    // The box callback calls ServePending again while "first" is up. The single outer call must
    // still release both workers, or the get() calls below would block.
    f.nested = true;
    f.answer = MessageAnswer::Ok;
    auto first = std::async(std::launch::async, [&] { f.broker.Show("first"); });
    // Waiting until "first" is queued before starting the second worker fixes the order asked.
    f.WaitForPending(1);
    auto second = std::async(std::launch::async, [&] { f.broker.Show("second"); });
    f.WaitForPending(2);
    f.broker.ServePending();
    first.get();
    second.get();
    EXPECT_EQ(f.shown, (std::vector<std::string>{"first", "second"}));
}

TEST(PromptBrokerThreaded, AskedOnTheWindowThreadTheBoxIsShownAtOnce)
{
    BrokerFixture f;
    f.answer = MessageAnswer::No;
    // No ServePending follows, so the answer has to come from within the call itself, without a
    // wake-up.
    EXPECT_FALSE(f.broker.AskYesNo("q"));
    EXPECT_EQ(f.shown.size(), 1u);
    EXPECT_EQ(f.notified.load(), 0);
}

TEST(PromptBrokerThreaded, ClosingAnswersPendingQuestionsSafelySoWorkersCanBeJoined)
{
    BrokerFixture f;
    // Both start at the confirming answer, so No and Cancel below can only have come from Ask.
    std::atomic<MessageAnswer> yesNo{MessageAnswer::Yes};
    std::atomic<MessageAnswer> okCancel{MessageAnswer::Ok};
    std::thread a([&] { yesNo = f.broker.Ask("a", "c", MessageIcon::Question, MessageButtons::YesNo); });
    std::thread b([&] { okCancel = f.broker.Ask("b", "c", MessageIcon::Question, MessageButtons::OkCancel); });
    // Both questions must be waiting before Close, otherwise the test would cover asking after the
    // close instead.
    f.WaitForPending(2);
    f.broker.Close();
    a.join();
    b.join();
    EXPECT_EQ(yesNo.load(), MessageAnswer::No);
    EXPECT_EQ(okCancel.load(), MessageAnswer::Cancel);
    EXPECT_TRUE(f.shown.empty());

    // After the close nothing is shown, from any thread.
    EXPECT_EQ(f.broker.Ask("late", "c", MessageIcon::None, MessageButtons::YesNoCancel), MessageAnswer::No);
    // Nobody serves this worker before the join, so Show must return by itself.
    std::thread late([&] { f.broker.Show("late worker"); });
    late.join();
    f.broker.ServePending();
    EXPECT_TRUE(f.shown.empty());
}

TEST(PromptBrokerThreaded, SafeAnswerNeverConfirms)
{
    EXPECT_EQ(SafeAnswer(MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(SafeAnswer(MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(SafeAnswer(MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(SafeAnswer(MessageButtons::YesNoCancel), MessageAnswer::No);
}

} // namespace
} // namespace vantor
