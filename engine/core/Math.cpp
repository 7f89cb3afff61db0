/*
 * Provides the blending, rotation and stepping helpers. Angles are in degrees, except in the
 * vector form of RotateTowards, which takes radians. Blend factors are clamped to 0..1, and the
 * stepping functions stop at the target instead of passing it, given a limit that is not negative.
 * Quaternion inputs are expected to have unit length.
 */
#include "engine/core/Math.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

float Wrap360(float degrees) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 below. A tiny negative value plus 360
    // can round to exactly 360, which the last line turns into 0 to keep the range half open.
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    return w >= 360.0f ? 0.0f : w;
}
}  // namespace

float Clamp01(float t) {
    return std::clamp(t, 0.0f, 1.0f);
}
float Clamp(float v, float lo, float hi) {
    // lo must not exceed hi, or std::clamp is undefined.
    return std::clamp(v, lo, hi);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    // The axis may have any length except zero, which cannot be normalised.
    return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis));
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    // EulerAngles relies on this order.
    return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}

Quaternion Euler(const Vector3& degrees) {
    return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& q) {
    // Pitch from atan2 rather than asin, which loses a few hundredths of a degree at the poles.
    const float sinPitch = 2.0f * (q.w * q.x - q.y * q.z);
    // This length cannot be negative, so pitch stays within -90..90 before wrapping. Euler(100, 0,
    // 0) therefore reads back as (80, 180, 180), the same rotation in other angles.
    const float cosPitch =
        std::hypot(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float pitch = std::atan2(sinPitch, cosPitch);
    float yaw = 0;
    float roll = 0;
    // Near the poles both atan2 arguments shrink towards zero and the separate angles become
    // noise.
    if (cosPitch > 1e-3f) {
        yaw = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        roll = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
        yaw = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    return {Wrap360(pitch * kRadToDeg), Wrap360(yaw * kRadToDeg), Wrap360(roll * kRadToDeg)};
}

Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the sign makes the blend take the shorter way
    // round.
    Quaternion target = glm::dot(a, b) < 0 ? -b : b;
    Quaternion r{a.w + (target.w - a.w) * t, a.x + (target.x - a.x) * t, a.y + (target.y - a.y) * t,
                 a.z + (target.z - a.z) * t};
    // A straight blend between unit quaternions cuts inside the unit sphere, so the length has to
    // be restored.
    return glm::normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    if (glm::length(forward) < 1e-6f) return kIdentity;
    const Vector3 f = glm::normalize(forward);
    Vector3 r = glm::cross(up, f);
    // With up parallel to forward the cross product vanishes. A substitute axis is picked that is
    // not close to f, so the second product cannot vanish too.
    if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? vec3::up : vec3::right, f);
    r = glm::normalize(r);
    // Recomputed from f and r, so the basis is orthogonal even when the given up is tilted.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // atan2 of the difference keeps small angles exact, where acos of the dot product does not.
    const Quaternion d = glm::conjugate(a) * b;
    // A quaternion holds half the angle, hence the doubling. The absolute value treats q and -q
    // alike, giving 0 to 180 degrees.
    return 2.0f * std::atan2(glm::length(Vector3(d.x, d.y, d.z)), std::abs(d.w)) * kRadToDeg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle < 1e-4f) return to;
    // With 90 degrees to go and a limit of 30, this blends by a third. The check above keeps the
    // division away from zero.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians,
                      float maxMagnitude) {
    const float curLen = glm::length(current);
    const float tgtLen = glm::length(target);
    // A zero vector has no direction to turn, so the step goes straight towards the target.
    if (curLen < 1e-6f || tgtLen < 1e-6f) return MoveTowards(current, target, maxMagnitude);
    const Vector3 a = current / curLen;
    const Vector3 b = target / tgtLen;
    // Rounding can push the dot product just past 1, where acos would return NaN.
    const float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    // Length and direction advance separately, each under its own limit.
    const float newLen = MoveTowards(curLen, tgtLen, maxMagnitude);
    if (angle < 1e-6f) return b * newLen;
    Vector3 axis = glm::cross(a, b);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any perpendicular axis will do.
        axis = glm::cross(a, std::abs(a.y) < 0.9f ? vec3::up : vec3::right);
    }
    const float step = std::min(angle, maxRadians);
    const Vector3 dir = glm::angleAxis(step, glm::normalize(axis)) * a;
    return glm::normalize(dir) * newLen;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDistance || dist < 1e-9f) return target;
    return current + d / dist * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    // The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 gives
    // -340, then 20. An exact half turn is reported as 180, never -180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    if (d == -180.0f) d = 180.0f;
    return d;
}

}  // namespace engine
