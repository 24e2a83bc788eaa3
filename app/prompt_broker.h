// Message boxes asked from any thread and shown, one at a time and in order, on the window's
// thread.
#pragma once

#include "platform/prompter.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vantor {

// What a box asks.
struct PromptRequest {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// The answer that can never move the machine or lose work: No, Cancel or OK.
MessageAnswer SafeAnswer(MessageButtons buttons);

// A worker that asks posts its request and waits in short slices while the broker is open; the
// window's thread shows the boxes (ServePending) when the notifier tells it one is waiting. On the
// window's own thread a box is shown at once. Closing the broker, the first step of shutdown,
// answers every pending and every later request with SafeAnswer, so a worker blocked on a
// question can always be joined. Nothing here ever blocks the window's thread on a worker.
class PromptBroker : public Prompter {
public:
    // Shows one box on the window's thread and returns the operator's answer.
    using Presenter = std::function<MessageAnswer(const PromptRequest&)>;
    // Called from the asking thread after a request was queued: wakes the window's thread
    // (a queued call in Qt). It must not block.
    using Notifier = std::function<void()>;

    PromptBroker(std::thread::id windowThread, Presenter presenter, Notifier notifier);

    MessageAnswer Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                      MessageButtons buttons) override;

    // On the window's thread: shows the waiting boxes one after another, oldest first. A box shown
    // meanwhile (a nested event loop) does not start a second one: the outer call goes on.
    void ServePending();

    // Pending and later requests get SafeAnswer from now on.
    void Close();
    bool Open() const;
    std::size_t Pending() const;

private:
    struct Ticket {
        PromptRequest request;
        MessageAnswer answer = MessageAnswer::Ok;
        bool answered = false;
    };

    MessageAnswer AskOnWindowThread(const PromptRequest& request);
    MessageAnswer AskFromWorker(PromptRequest request);
    std::shared_ptr<Ticket> NextUnserved();
    void Answer(const std::shared_ptr<Ticket>& ticket, MessageAnswer answer);

    // How long a waiting worker sleeps before it looks at the broker's state again.
    static constexpr std::chrono::milliseconds kSlice{20};

    const std::thread::id windowThread_;
    Presenter presenter_;
    Notifier notifier_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::deque<std::shared_ptr<Ticket>> queue_;
    bool open_ = true;
    bool serving_ = false;
};

} // namespace vantor
