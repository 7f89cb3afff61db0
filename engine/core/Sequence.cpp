/*
 * Moves control between sequences, their children and the scheduler. Awaiting a child makes it the
 * run's active coroutine and enters it directly; when it ends, its final suspension makes the
 * parent active again and continues it, or, at the root, returns to whoever resumed the run. The
 * waits only record frame, tick and what they wait for, which the scheduler checks later.
 */
#include "engine/core/Sequence.hpp"

#include "engine/core/SequenceScheduler.hpp"

namespace engine {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Sequence::~Sequence() {
    if (handle_) handle_.destroy();
}

Sequence::Handle Sequence::Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
}

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    const Handle parent = h.promise().parent;
    if (!parent) return std::noop_coroutine();
    h.promise().run->active = parent;
    return parent;
}

Sequence::Handle Sequence::ChildAwaiter::await_suspend(Handle parent) const noexcept {
    SequenceRun* run = parent.promise().run;
    child.promise().run = run;
    child.promise().parent = parent;
    run->active = child;
    return child;
}

void BeginWait(Sequence::promise_type& p, WaitKind kind) {
    p.wait = kind;
    p.waitFrame = p.run->scheduler->frame();
    p.run->waitTick = p.run->scheduler->tick();
}

// An empty condition counts as met, so Until without one does not wait.
bool ConditionHolds(const std::function<bool()>& condition) {
    return !condition || condition();
}

void Seconds::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    BeginWait(p, WaitKind::Seconds);
    p.waitUntilTime = p.run->scheduler->time() + seconds;
}

void Until::await_suspend(Sequence::Handle h) const {
    auto& p = h.promise();
    BeginWait(p, WaitKind::Until);
    p.condition = condition;
}

}  // namespace engine
