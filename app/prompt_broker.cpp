// Message boxes asked from any thread and shown on the window's thread.
#include "app/prompt_broker.h"

#include <utility>

namespace vantor {

// Carries a question from the asking thread to the window's thread and the answer back. Ask runs
// the presenter directly on the window's thread; from another thread it queues a shared ticket,
// calls the notifier and waits until ServePending has answered it. One mutex guards the queue, the
// tickets' answers and both flags, and is released before the presenter or the notifier runs.
// SafeAnswer supplies the result for requests that Close leaves unanswered.
MessageAnswer SafeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok: return MessageAnswer::Ok;
    case MessageButtons::OkCancel: return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

PromptBroker::PromptBroker(std::thread::id windowThread, Presenter presenter, Notifier notifier)
    : windowThread_(windowThread), presenter_(std::move(presenter)), notifier_(std::move(notifier))
{
}

MessageAnswer PromptBroker::Ask(const std::string& text, const std::string& caption, MessageIcon icon,
                                MessageButtons buttons)
{
    PromptRequest request{text, caption, icon, buttons};
    if (std::this_thread::get_id() == windowThread_)
        return AskOnWindowThread(request);
    return AskFromWorker(std::move(request));
}

MessageAnswer PromptBroker::AskOnWindowThread(const PromptRequest& request)
{
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return SafeAnswer(request.buttons);
    }
    return presenter_(request);
}

MessageAnswer PromptBroker::AskFromWorker(PromptRequest request)
{
    // Kept aside because the request is moved into the ticket, and the closed paths below still
    // need it.
    const MessageButtons buttons = request.buttons;
    auto ticket = std::make_shared<Ticket>();
    ticket->request = std::move(request);
    {
        std::lock_guard lock(mutex_);
        if (!open_)
            return SafeAnswer(buttons);
        queue_.push_back(ticket);
    }
    notifier_();
    std::unique_lock lock(mutex_);
    // The answer is tested before the open flag, so one given just before Close still reaches the
    // worker. The wait releases the mutex, which lets Answer and Close get in.
    while (!ticket->answered) {
        if (!open_)
            return SafeAnswer(buttons);
        answered_.wait_for(lock, kSlice);
    }
    return ticket->answer;
}

std::shared_ptr<PromptBroker::Ticket> PromptBroker::NextUnserved()
{
    std::lock_guard lock(mutex_);
    if (!open_ || queue_.empty())
        return nullptr;
    std::shared_ptr<Ticket> ticket = queue_.front();
    queue_.pop_front();
    return ticket;
}

void PromptBroker::Answer(const std::shared_ptr<Ticket>& ticket, MessageAnswer answer)
{
    {
        std::lock_guard lock(mutex_);
        ticket->answer = answer;
        ticket->answered = true;
    }
    answered_.notify_all();
}

void PromptBroker::ServePending()
{
    {
        std::lock_guard lock(mutex_);
        if (serving_)
            return;
        serving_ = true;
    }
    while (std::shared_ptr<Ticket> ticket = NextUnserved())
        Answer(ticket, presenter_(ticket->request));
    std::lock_guard lock(mutex_);
    serving_ = false;
}

void PromptBroker::Close()
{
    {
        std::lock_guard lock(mutex_);
        open_ = false;
        // Dropping the queue frees no ticket a worker still waits on: the worker holds its own
        // shared pointer and sees the closed flag on waking.
        queue_.clear();
    }
    answered_.notify_all();
}

bool PromptBroker::Open() const
{
    std::lock_guard lock(mutex_);
    return open_;
}

std::size_t PromptBroker::Pending() const
{
    std::lock_guard lock(mutex_);
    return queue_.size();
}

} // namespace vantor
