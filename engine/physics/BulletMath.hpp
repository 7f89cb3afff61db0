#pragma once
// Our vectors and rotations as Bullet's, and back.
#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
// The transform's world pose, scale left out.
inline btTransform WorldPose(const Transform& t) {
    return Pose(t.position(), t.rotation());
}

}  // namespace engine
