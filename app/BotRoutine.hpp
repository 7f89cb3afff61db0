#pragma once
// The bot's routines: coroutines that it resumes once a frame, as the input is polled, and that
// await each other, so a night reads top to bottom. They are not the engine's sequences: the bot
// outlives a scene load, and it thinks while the input is sampled, before any sequence runs.
//
// An awaited routine runs its first step at once, in the frame of the one awaiting it, which goes
// on in the frame the awaited one ends. `co_await NextFrame{}` waits for the next frame; a
// routine that awaits a `Halt` goes no further. Take an awaited result into a variable before
// testing it: GCC 12 miscompiles some loops with an `if (co_await ...)` in them, and the routine
// never runs.
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace rudire::app {

// What each routine's promise holds: whom to go back to when it ends, and, on the outermost
// routine, which routine the next frame resumes.
struct RoutinePromise {
    RoutinePromise* root = this;
    std::coroutine_handle<> resumeNext;
    std::coroutine_handle<> awaiting;

    struct Finish {
        bool await_ready() const noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> ended) const noexcept {
            const std::coroutine_handle<> back = ended.promise().awaiting;
            return back ? back : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    Finish final_suspend() const noexcept { return {}; }
    // The bot's thinking throws nothing it could recover from.
    void unhandled_exception() const noexcept { std::terminate(); }
};

template <class T>
struct RoutineResult {
    std::optional<T> value;
    void return_value(T v) { value = std::move(v); }
    T Take() { return std::move(*value); }
};

template <>
struct RoutineResult<void> {
    void return_void() const {}
    void Take() const {}
};

template <class T = void>
class [[nodiscard]] BotRoutine {
public:
    struct promise_type : RoutinePromise, RoutineResult<T> {
        BotRoutine get_return_object() { return BotRoutine(Handle::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    BotRoutine(BotRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    BotRoutine& operator=(BotRoutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    BotRoutine(const BotRoutine&) = delete;
    BotRoutine& operator=(const BotRoutine&) = delete;
    // Frees it where it waits, with the routines it awaits.
    ~BotRoutine() {
        if (handle_) handle_.destroy();
    }

    // The outermost routine's frame: the routine that waits goes on to its next wait.
    void Resume() {
        if (const auto next = std::exchange(handle_.promise().resumeNext, {})) next.resume();
    }

    bool await_ready() const noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        promise_type& promise = handle_.promise();
        promise.root = awaiting.promise().root;
        promise.awaiting = awaiting;
        return handle_;
    }
    T await_resume() { return handle_.promise().Take(); }

private:
    explicit BotRoutine(Handle handle) : handle_(handle) { handle.promise().resumeNext = handle; }

    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> waiting) const noexcept {
        waiting.promise().root->resumeNext = waiting;
    }
    void await_resume() const noexcept {}
};

struct Halt {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

}  // namespace rudire::app
