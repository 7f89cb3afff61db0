#pragma once
// The people of the house share one jointed figure: hips, spine, head, two legs and two arms
// with hands, each part turning at its joint. Their animation sets pose it.
#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderTypes.hpp"

namespace engine {
class AnimatorPose;
class GameObject;
class Transform;
}  // namespace engine

namespace rudire::content {

struct FigureSize {
    // Eye height when standing straight: where the head's pivot sits.
    float eyes = 2.3f;
    float spineOnHips = 0.05f;
    float headOnSpine = 1.1f;
    float shoulderHeight = 0.85f;
    float shoulderWidth = 0.3f;
    float armLength = 0.68f;
    float hipWidth = 0.14f;
    float legLength = 1.15f;
    float torsoRadius = 0.27f;
    float limbRadius = 0.08f;
};

struct FigureParts {
    engine::GameObject* hips = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* leftHand = nullptr;
    engine::GameObject* rightHand = nullptr;
};

// Builds the parts under `root`, whose origin is at the feet.
FigureParts BuildFigure(engine::GameObject& root, const FigureSize& size,
                        const engine::MaterialPtr& clothes, const engine::MaterialPtr& skin);

engine::MaterialPtr Paint(const char* name, engine::Color color);
engine::GameObject& AddPart(engine::GameObject& parent, const char* name, engine::Vector3 at);
// A mesh hung at an offset from its part's pivot.
void AddShape(engine::GameObject& part, const char* name, engine::MeshPtr mesh,
              engine::Vector3 offset, const engine::MaterialPtr& material);

// A goal for the figure: local Euler angles of its parts, the height of its hips and how far
// they sit back behind its feet.
struct BodyPose {
    float hips = 0;
    float hipsBack = 0;
    engine::Vector3 spine{0, 0, 0};
    engine::Vector3 head{0, 0, 0};
    engine::Vector3 legL{0, 0, 0};
    engine::Vector3 legR{0, 0, 0};
    engine::Vector3 armL{0, 0, 0};
    engine::Vector3 armR{0, 0, 0};
};

// Hips placed so that the head's pivot ends at `eyes` whatever the lean of the spine.
float HipsFor(const FigureSize& size, float eyes, float spinePitch);

// Eases every part a fraction k (0..1) of the way to the goal; the right arm only when asked,
// so a set can pose it from a clip of its own.
void EasePose(engine::AnimatorPose& pose, const BodyPose& goal, float k, bool rightArm = true);
void EaseRotation(engine::Transform* part, const engine::Vector3& euler, float k);
// The fraction of the way an exponential ease at `rate` per second covers in dt; 1 at rate
// infinity.
float EaseFraction(float rate, float dt);

}  // namespace rudire::content
