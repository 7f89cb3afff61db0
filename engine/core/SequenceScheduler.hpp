#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Sequence.hpp"

namespace engine {

class Component;
class SequenceScheduler;

struct SequenceRun {
    SequenceScheduler* scheduler = nullptr;
    // The sequence started by name, which owns the frames of the children it awaits.
    Sequence::Handle handle;
    // The innermost sequence of the run: the one whose wait the scheduler resumes.
    Sequence::Handle active;
    Component* owner = nullptr;
    std::string name;
    bool stopped = false;
    bool running = false;
    // Orders waits against the phase that resumes them: a wait begun during a phase is not
    // resumed by that same pass.
    long waitTick = 0;
};

// Runs a scene's sequences. Frames and scaled time come from the engine before each phase.
class SequenceScheduler {
public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Told of every start and stop by name, for the trace.
    std::function<void(const Component&, std::string_view name, bool started)> observer;

    void Start(Component& owner, std::string_view name, Sequence sequence);
    void Stop(Component& owner, std::string_view name);
    void StopAll(Component& owner);

    // Set at the start of every frame: waits are measured against it.
    void SetClock(long frame, double scaledTime);
    // Phase 5: those waiting a frame, those whose seconds ran out, those whose condition holds.
    void ResumeFrame();
    // Phase 8.
    void ResumeEndOfFrame();
    void Compact();

    long frame() const { return frame_; }
    double time() const { return time_; }
    long tick() const { return tick_; }
    size_t runningCount() const;
    bool IsRunning(const Component& owner, std::string_view name) const;

private:
    void Resume(SequenceRun& run);
    // A predicate runs as part of its sequence: a stop from inside it only marks the run.
    bool ConditionMet(SequenceRun& run);
    void FreeIfOver(SequenceRun& run);
    void Free(SequenceRun& run);
    void Halt(SequenceRun& run);

    std::vector<std::unique_ptr<SequenceRun>> runs_;
    long frame_ = 0;
    double time_ = 0;
    long tick_ = 0;
};

}  // namespace engine
