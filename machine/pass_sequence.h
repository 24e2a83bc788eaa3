// A machine sequence written as straight-line code that a worker still runs one pass at a time.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace vantor {

// The end of one polling pass inside a sequence: `co_yield EndOfPass{};`.
struct EndOfPass {};

// A coroutine that yields at the end of every pass of its polling loops. A sequence may
// `co_await` a sub-sequence (its bool result says whether to go on); the pass then continues
// inside the sub-sequence, so Resume() always runs exactly one pass of whichever loop is current.
// Nothing runs until the first Resume(). The core throws nothing, so an escaping exception ends
// the process rather than being carried across passes.
class PassSequence {
public:
    struct promise_type {
        PassSequence get_return_object()
        {
            return PassSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept { return ReturnToParent{}; }
        std::suspend_always yield_value(EndOfPass) noexcept { return {}; }
        void return_value(bool value) noexcept { result = value; }
        void unhandled_exception() noexcept { std::terminate(); }

        bool result = false;
        std::coroutine_handle<> parent;
        // The outermost sequence remembers which nested sequence its next pass resumes.
        promise_type* root = this;
        std::coroutine_handle<> current;
    };

    PassSequence() = default;
    PassSequence(PassSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    PassSequence& operator=(PassSequence&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    PassSequence(const PassSequence&) = delete;
    PassSequence& operator=(const PassSequence&) = delete;
    ~PassSequence() { Destroy(); }

    // Runs the next pass; false once the sequence has ended (or was never given one).
    bool Resume()
    {
        if (Done()) {
            return false;
        }
        promise_type& root = handle_.promise();
        std::coroutine_handle<> current = root.current ? root.current : handle_;
        current.resume();
        return !handle_.done();
    }

    bool Done() const { return !handle_ || handle_.done(); }
    // What the sequence returned; false while it runs.
    bool Result() const { return handle_ && handle_.done() && handle_.promise().result; }

    // `co_await subSequence` inside another sequence.
    auto operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    using Handle = std::coroutine_handle<promise_type>;

    explicit PassSequence(Handle handle) : handle_(handle) {}

    void Destroy()
    {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <typename Promise>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept
        {
            promise_type& childPromise = child.promise();
            childPromise.parent = parent;
            childPromise.root = parent.promise().root;
            childPromise.root->current = child;
            return child;
        }
        bool await_resume() const noexcept { return child && child.promise().result; }
    };

    struct ReturnToParent {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept
        {
            promise_type& promise = finished.promise();
            if (!promise.parent) {
                return std::noop_coroutine();
            }
            promise.root->current = promise.parent;
            return promise.parent;
        }
        void await_resume() const noexcept {}
    };

    Handle handle_;
};

} // namespace vantor
