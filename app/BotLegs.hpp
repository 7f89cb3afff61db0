#pragma once
// How the autoplay bot walks and looks: a route on a navigation mesh of its own, steering along
// it with the movement axes, and turning the view with the look axes.
#include <initializer_list>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/nav/NavMesh.hpp"

namespace engine {
class Scene;
}

namespace rudire::app {

// Where Rudire stands and looks, as her camera shows it.
struct Pose {
    engine::Vector3 position{0, 0, 0};
    // Degrees, as her body faces.
    float yaw = 0;
    engine::Vector3 eye{0, 0, 0};
    engine::Vector3 gaze{0, 0, 1};
};

// The axes and the run key for one frame.
struct Controls {
    float horizontal = 0, vertical = 0, mouseX = 0, mouseY = 0;
    bool run = false;
};

struct Aim {
    Controls controls;
    bool onTarget = false;
};

// The ray's layer mask that lets only the given layers through.
constexpr int MaskWithout(std::initializer_list<int> layers) {
    int mask = ~0;
    for (const int layer : layers)
        mask &= ~(1 << layer);
    return mask;
}

// Distance over the floor, heights aside.
float FlatDistance(engine::Vector3 a, engine::Vector3 b);

// Turns the view toward the point at a hand's pace; on target once the gaze is within a degree.
Aim AimAt(const Pose& pose, const engine::Vector3& target, float sensitivity);

class BotLegs {
public:
    // Bakes the mesh from the scene's fixed geometry for a body of that size, doors left out:
    // they open.
    explicit BotLegs(const engine::Scene& scene, float bodyRadius = 0.3f, float bodyHeight = 1.8f);

    // False when no place near the goal can be reached from here.
    bool Plan(const engine::Vector3& from, const engine::Vector3& goal);
    bool arrived() const { return next_ >= corners_.size(); }
    // Axes that walk toward the next corner and turn the body the way it goes; a walk that has
    // made no headway for a while is planned again from where it stands.
    Controls Walk(const Pose& pose, float sensitivity);
    // The point on a door leaf just ahead on the way, if one is in the way.
    std::optional<engine::Vector3> DoorAhead(const Pose& pose) const;
    // Whether the point lies on the walkable floor.
    bool Reaches(const engine::Vector3& point) const;
    // How far the route still goes.
    float Remaining(const engine::Vector3& from) const;

private:
    void WatchHeadway(const Pose& pose);

    engine::NavMesh mesh_;
    std::vector<engine::Vector3> corners_;
    size_t next_ = 0;
    engine::Vector3 goal_{0, 0, 0};
    engine::Vector3 lastPlace_{0, 0, 0};
    int framesWithoutHeadway_ = 0;
    int dodgeFrames_ = 0;
    float dodgeSide_ = 1;
};

}  // namespace rudire::app
