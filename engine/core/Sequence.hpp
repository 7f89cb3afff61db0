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
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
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
