#pragma once
// Scripted sequences: coroutines owned by a component, started and stopped by name, that run one
// step and then wait for the next frame, the end of the frame, some seconds of scaled time, or a
// condition.
#include <coroutine>
#include <exception>
#include <functional>
#include <string>

namespace engine {

class Component;
struct SequenceRun;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until };

class Sequence {
public:
    struct promise_type {
        SequenceRun* run = nullptr;
        WaitKind wait = WaitKind::None;
        long waitFrame = 0;
        double waitUntilTime = 0;
        std::function<bool()> condition;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The sequence awaiting this one as its child, if any.
        std::coroutine_handle<promise_type> parent;

        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            // A child hands the step straight back to its parent, as inline code would.
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaited by another sequence, a sequence runs as a child inside its parent's run: its first
    // step at once, its waits resumed where the parent's would be, and the parent goes on in the
    // same step the child ends. Stopping the parent stops the child; the awaiting parent owns the
    // child's frame, so both are freed together, while suspended.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        Handle await_suspend(Handle parent) const noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return {handle_}; }

    // Hands the coroutine over to the scheduler.
    Handle Release();

private:
    Handle handle_;
};

// Marks the wait on the promise; the scheduler resumes it when the wait is over.
void BeginWait(Sequence::promise_type& p, WaitKind kind);
bool ConditionHolds(const std::function<bool()>& condition);

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { BeginWait(h.promise(), WaitKind::NextFrame); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { BeginWait(h.promise(), WaitKind::EndOfFrame); }
    void await_resume() const noexcept {}
};

// Scaled game time; never ends in the frame it began.
struct Seconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, else polls it in later frames.
struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return ConditionHolds(condition); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
