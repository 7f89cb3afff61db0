#include "engine/core/Engine.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.hpp"

namespace engine {

namespace {
Engine* gCurrent = nullptr;
// Scaled time accumulated in one frame never exceeds this, so a long stall cannot cause a
// burst of physics steps.
constexpr double kMaxFrameAccumulation = 0.333;
// Frame times are floats; without slack, 1/60 s frames would drift against 0.02 s steps.
constexpr double kStepSlack = 1e-7;
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      previous_(gCurrent),
      random_(config_.seed),
      fixedDeltaTime_(config_.fixedDeltaTime),
      qualityLevel_(config_.qualityLevel) {
    gCurrent = this;
    scene_ = std::make_unique<Scene>(-1);
    // Before the first frame: a wait begun now ends in frame 0.
    scene_->sequences().SetClock(-1, 0);
}

Engine::~Engine() {
    // Tear the scene down while this engine is still current: OnDestroy may use the facades.
    gCurrent = this;
    scene_.reset();
    gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() {
    return gCurrent != nullptr;
}

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) {
    builders_[buildIndex] = std::move(builder);
}

void Engine::LoadSceneNow(int buildIndex) {
    Engine* outer = gCurrent;
    gCurrent = this;
    BuildScene(buildIndex);
    gCurrent = outer;
}

void Engine::RequestSceneLoad(int buildIndex) {
    if (!builders_.count(buildIndex)) {
        Debug::LogError("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildIndex;
}

void Engine::SetQualityLevel(int level) {
    const int last = static_cast<int>(config_.qualityNames.size()) - 1;
    qualityLevel_ = std::clamp(level, 0, std::max(last, 0));
}

void Engine::BuildScene(int buildIndex) {
    auto it = builders_.find(buildIndex);
    if (it == builders_.end()) {
        throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
    }
    // Between frames the clock still reads the last frame, so waits begun while loading end in
    // the next frame whether the load happens inside a frame or between two.
    const long clockFrame = scene_->sequences().frame();
    const double clockTime = scene_->sequences().time();
    scene_->Unload();
    scene_ = std::make_unique<Scene>(buildIndex);
    scene_->sequences().observer = [this](const Component& c, std::string_view name, bool on) {
        if (sequenceObserver) sequenceObserver(c, name, on);
    };
    scene_->sequences().SetClock(clockFrame, clockTime);
    scene_->BeginLoad();
    it->second(*scene_);
    scene_->EndLoad();
    scene_->NotifyLoaded();
    for (auto& hook : sceneLoaded)
        hook(buildIndex);
}

void Engine::RunPhysicsSteps(float scaledDelta) {
    fixedAccumulator_ += std::min<double>(scaledDelta, kMaxFrameAccumulation);
    while (fixedAccumulator_ + kStepSlack >= fixedDeltaTime_) {
        fixedAccumulator_ -= fixedDeltaTime_;
        deltaTime_ = fixedDeltaTime_;
        scene_->RunFixedUpdate();
        scene_->RunPhysicsSystems(fixedDeltaTime_);
    }
    deltaTime_ = scaledDelta;
}

void Engine::Step(float frameTime) {
    Engine* outer = gCurrent;
    gCurrent = this;
    const float scaledDelta = frameTime * timeScale_;
    deltaTime_ = scaledDelta;
    time_ += scaledDelta;
    unscaledTime_ += frameTime;
    Scene& scene = *scene_;
    scene.sequences().SetClock(frameCount_, time_);

    input_.BeginFrame();              // 1
    scene.RunPendingStarts();         // 2
    RunPhysicsSteps(scaledDelta);     // 3
    scene.RunUpdate();                // 4
    scene.sequences().ResumeFrame();  // 5
    scene.RunLateUpdate();            // 6
    scene.RunAfterLateUpdateSystems(scaledDelta);
    if (render) render(scene);             // 7
    scene.sequences().ResumeEndOfFrame();  // 8
    scene.RemoveDestroyed();               // 9
    scene.sequences().Compact();
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        pendingLoad_ = -1;
        BuildScene(index);
    }
    ++frameCount_;
    for (auto& hook : afterFrame)
        hook();
    gCurrent = outer;
}

void Destroy(GameObject& go) {
    go.scene().Destroy(go);
}
void Destroy(Component& c) {
    c.gameObject().scene().Destroy(c);
}

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    return original.scene().Instantiate(original, parent);
}

GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return original.scene().Instantiate(original, position, rotation, parent);
}

}  // namespace engine
