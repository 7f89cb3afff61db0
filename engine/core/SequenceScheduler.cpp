/*
 * Runs sequences step by step for the components that own them. Start takes over the coroutine and
 * runs its first step at once; after that, ResumeFrame and ResumeEndOfFrame resume the runs whose
 * wait is over. Stopping marks a run and frees its frame at once, or after the current step if it
 * is running, and the emptied entry stays until Compact. SetClock must move the frame on before
 * ResumeFrame, as waits begun in the current frame are not over.
 */
#include "engine/core/SequenceScheduler.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"

namespace engine {

SequenceScheduler::~SequenceScheduler() {
    for (auto& run : runs_)
        if (run->handle) run->handle.destroy();
}

void SequenceScheduler::Start(Component& owner, std::string_view name, Sequence sequence) {
    if (observer) observer(owner, name, true);
    if (!sequence) return;
    auto run = std::make_unique<SequenceRun>();
    run->scheduler = this;
    run->handle = sequence.Release();
    run->active = run->handle;
    run->handle.promise().run = run.get();
    run->owner = &owner;
    run->name = std::string(name);
    // The run lives on the heap, so this reference survives runs_ growing when the first step
    // starts other sequences.
    SequenceRun& ref = *run;
    runs_.push_back(std::move(run));
    Resume(ref);
}

void SequenceScheduler::Halt(SequenceRun& run) {
    run.stopped = true;
    // A frame is freed only while suspended: a running step finishes first.
    if (!run.running && run.handle) Free(run);
}

void SequenceScheduler::Stop(Component& owner, std::string_view name) {
    if (observer) observer(owner, name, false);
    for (auto& run : runs_)
        if (run->owner == &owner && run->name == name && !run->stopped) Halt(*run);
}

void SequenceScheduler::StopAll(Component& owner) {
    for (auto& run : runs_)
        if (run->owner == &owner && !run->stopped) Halt(*run);
}

void SequenceScheduler::Resume(SequenceRun& run) {
    run.running = true;
    run.active.promise().wait = WaitKind::None;
    run.active.resume();
    run.running = false;
    FreeIfOver(run);
}

// The condition lives in the coroutine's frame and may stop its own run. Marking the run as
// running puts off the free until the call has returned, and the emptied handle then makes the
// result false.
bool SequenceScheduler::ConditionMet(SequenceRun& run) {
    run.running = true;
    const bool met = ConditionHolds(run.active.promise().condition);
    run.running = false;
    FreeIfOver(run);
    return met && run.handle;
}

void SequenceScheduler::FreeIfOver(SequenceRun& run) {
    if (!run.stopped && !run.handle.done()) return;
    run.stopped = true;
    Free(run);
}

void SequenceScheduler::Free(SequenceRun& run) {
    // The root's frame owns its awaited children: they go with it.
    run.handle.destroy();
    run.handle = {};
    run.active = {};
}

void SequenceScheduler::SetClock(long frame, double scaledTime) {
    frame_ = frame;
    time_ = scaledTime;
}

void SequenceScheduler::ResumeFrame() {
    const long frame = frame_;
    const double time = time_;
    // Suppose this pass is tick 7. A run that starts waiting for the end of the frame during it
    // records 7, so ResumeEndOfFrame at tick 8 takes it; waiting again there records 8, which
    // holds it back until a later pass.
    const long passTick = ++tick_;
    // Runs started during this pass are appended and not visited; indices stay valid since
    // entries are only removed by Compact.
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceRun& run = *runs_[i];
        if (run.stopped || !run.handle || run.running || run.waitTick >= passTick) continue;
        auto& p = run.active.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::NextFrame:
                // A wait begun in frame 5 is over from frame 6.
                ready = p.waitFrame < frame;
                break;
            case WaitKind::Seconds:
                ready = p.waitFrame < frame && time >= p.waitUntilTime;
                break;
            case WaitKind::Until:
                ready = p.waitFrame < frame && ConditionMet(run);
                break;
            default:
                break;
        }
        if (ready) Resume(run);
    }
}

void SequenceScheduler::ResumeEndOfFrame() {
    const long passTick = ++tick_;
    const size_t count = runs_.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceRun& run = *runs_[i];
        if (run.stopped || !run.handle || run.running || run.waitTick >= passTick) continue;
        if (run.active.promise().wait == WaitKind::EndOfFrame) Resume(run);
    }
}

// Shifts the entries, so it must not run inside a pass. A run stopped in mid-step still has its
// handle and is kept.
void SequenceScheduler::Compact() {
    std::erase_if(runs_, [](const auto& run) { return run->stopped && !run->handle; });
}

size_t SequenceScheduler::runningCount() const {
    return std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->stopped; });
}

bool SequenceScheduler::IsRunning(const Component& owner, std::string_view name) const {
    return std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) {
        return r->owner == &owner && r->name == name && !r->stopped;
    });
}

}  // namespace engine
