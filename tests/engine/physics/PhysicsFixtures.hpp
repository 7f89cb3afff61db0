#pragma once
// Small scenes for the physics tests: boxes, a walking character, and a trigger report log.
#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/CharacterBody.hpp"
#include "engine/physics/Collider.hpp"

namespace rudire::test {

inline engine::BoxCollider& AddBox(engine::Scene& scene, const std::string& name,
                                   const engine::Vector3& center, const engine::Vector3& size,
                                   const engine::Vector3& euler = {0, 0, 0}) {
    engine::GameObject& go = scene.CreateObject(name);
    go.transform().localPosition = center;
    go.transform().SetLocalEulerAngles(euler);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.size = size;
    return box;
}

// A 40 x 40 floor whose top is at y = 0.
inline engine::BoxCollider& AddFloor(engine::Scene& scene) {
    return AddBox(scene, "floor", {0, -0.5f, 0}, {40, 1, 40});
}

// Moves its character body every physics step, as the player controller does: a walking
// velocity plus a steady downward push.
class Walker final : public engine::Cloneable<Walker> {
public:
    engine::Vector3 velocity{0, 0, 0};
    float fall = 10;
    // The player controller moves its body twice a step.
    int movesPerStep = 1;

    void FixedUpdate() override {
        const float dt = engine::Time::deltaTime();
        for (int i = 0; i < movesPerStep; ++i) {
            GetComponent<engine::CharacterBody>()->Move(velocity * dt -
                                                        engine::vec3::up * (fall * dt));
        }
    }
};

// A character whose feet stand at the given point: capsule 2 high, radius 0.5.
inline engine::CharacterBody& AddCharacter(engine::Scene& scene, const engine::Vector3& feet,
                                           const std::string& name = "character") {
    engine::GameObject& go = scene.CreateObject(name);
    go.transform().localPosition = feet;
    auto& body = go.AddComponent<engine::CharacterBody>();
    body.center = {0, 1, 0};
    body.skinWidth = 0.02f;
    go.AddComponent<Walker>();
    return body;
}

// Writes down every trigger report its object hears.
class TriggerLog final : public engine::Cloneable<TriggerLog> {
public:
    struct Report {
        bool stay;
        std::string other;
    };
    std::vector<Report> reports;

    void OnTriggerStay(engine::Collider& other) override { Record(true, other); }
    void OnTriggerExit(engine::Collider& other) override { Record(false, other); }

    int Count(bool stay) const {
        int n = 0;
        for (const Report& r : reports)
            n += r.stay == stay;
        return n;
    }

private:
    void Record(bool stay, engine::Collider& other) {
        reports.push_back({stay, other.gameObject().name});
    }
};

}  // namespace rudire::test
