#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

struct EngineConfig {
    float fixedDeltaTime = 0.02f;
    uint32_t seed = 1;
    std::vector<std::string> qualityNames{"Low", "Medium", "High"};
    int qualityLevel = 2;
};

// Runs scenes frame by frame. One engine is current at a time; game code reaches it through the
// static facades below (Time, Input, Random, SceneManager...).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, SceneBuilder builder);
    // Builds the scene now; used to start a run.
    void LoadSceneNow(int buildIndex);
    // Takes effect at the end of the frame.
    void RequestSceneLoad(int buildIndex);
    int sceneCount() const { return static_cast<int>(builders_.size()); }

    Scene& scene() { return *scene_; }

    // One frame in the engine's nine phases.
    void Step(float frameTime);

    InputSystem& input() { return input_; }
    RandomGenerator& random() { return random_; }

    float deltaTime() const { return deltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    long frameCount() const { return frameCount_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }

    bool fullScreen = false;
    const std::vector<std::string>& qualityNames() const { return config_.qualityNames; }
    int qualityLevel() const { return qualityLevel_; }
    void SetQualityLevel(int level);

    // Drawing happens here in phase 7; headless runs leave it empty.
    std::function<void(Scene&)> render;
    // Called after every frame, and after every scene load with its build index.
    std::vector<std::function<void()>> afterFrame;
    std::vector<std::function<void(int)>> sceneLoaded;
    std::function<void(const Component&, std::string_view, bool)> sequenceObserver;

private:
    void BuildScene(int buildIndex);
    void RunPhysicsSteps(float scaledDelta);

    EngineConfig config_;
    Engine* previous_;
    std::map<int, SceneBuilder> builders_;
    std::unique_ptr<Scene> scene_;
    int pendingLoad_ = -1;
    InputSystem input_;
    RandomGenerator random_;
    float deltaTime_ = 0;
    float fixedDeltaTime_;
    float timeScale_ = 1;
    long frameCount_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedAccumulator_ = 0;
    int qualityLevel_;
};

class Time {
public:
    // Frame time times the time scale; the physics step inside FixedUpdate.
    static float deltaTime() { return Engine::Current().deltaTime(); }
    static float fixedDeltaTime() { return Engine::Current().fixedDeltaTime(); }
    static float timeScale() { return Engine::Current().timeScale(); }
    static void SetTimeScale(float s) { Engine::Current().SetTimeScale(s); }
    static long frameCount() { return Engine::Current().frameCount(); }
    static float time() { return static_cast<float>(Engine::Current().time()); }
    static float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
};

class Random {
public:
    static int Range(int a, int b) { return Engine::Current().random().Range(a, b); }
    static float Range(float a, float b) { return Engine::Current().random().Range(a, b); }
    static float value() { return Engine::Current().random().Value(); }
};

class SceneManager {
public:
    static void LoadScene(int buildIndex) { Engine::Current().RequestSceneLoad(buildIndex); }
    static Scene& GetActiveScene() { return Engine::Current().scene(); }
};

class Screen {
public:
    static bool fullScreen() { return Engine::Current().fullScreen; }
    static void SetFullScreen(bool on) { Engine::Current().fullScreen = on; }
};

class QualitySettings {
public:
    static const std::vector<std::string>& names() { return Engine::Current().qualityNames(); }
    static int GetQualityLevel() { return Engine::Current().qualityLevel(); }
    static void SetQualityLevel(int level) { Engine::Current().SetQualityLevel(level); }
};

// Scene-wide helpers, acting on the object's own scene.
void Destroy(GameObject& go);
void Destroy(Component& c);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vector3& position,
                        const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr) {
    return original.gameObject().scene().Instantiate(original, parent);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().scene().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
