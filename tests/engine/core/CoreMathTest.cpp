/*
 * Checks the engine's rotation, interpolation and angle helpers against known numbers. Tables of
 * cases feed the parameterised tests, and single tests cover limits such as zero vectors, opposite
 * directions and out-of-range t. The numbers also fix the conventions: forward is +Z, right is +X,
 * Euler angles are in degrees, and the vector form of RotateTowards takes radians. The functions
 * are called directly, without a Sim or scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.hpp"

namespace rudire::test {
namespace {

using namespace engine;

constexpr float kPi = 3.14159265358979f;
// Expected values are written with six decimals, so the tolerance has to cover their rounding as
// well as float error.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Component-wise, in x, y, z, w order.
void ExpectNear(const Quaternion& actual, const Quaternion& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// The constructor takes w first, while the tables list x, y, z, w; this helper keeps the two
// orders from being mixed up.
Quaternion Xyzw(float x, float y, float z, float w) {
    return Quaternion(w, x, y, z);
}

// forward and right are where the rotation sends +Z and +X. A yaw of 90, for instance, has sin 45
// = 0.707107 in y and w, and turns +Z onto +X and +X onto -Z.
struct EulerCase {
    Vector3 degrees;
    Quaternion expected;
    Vector3 forward;
    Vector3 right;
};

class CoreMathEuler : public ::testing::TestWithParam<EulerCase> {};

TEST_P(CoreMathEuler, ReferenceRotations) {
    const EulerCase c = GetParam();
    const Quaternion q = Euler(c.degrees);
    // Compares components, so the sign counts: -q is the same rotation as q but would fail here.
    ExpectNear(q, c.expected);
    ExpectNear(q * vec3::forward, c.forward);
    ExpectNear(q * vec3::right, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    CoreMath, CoreMathEuler,
    ::testing::Values(
        EulerCase{{0, 0, 0}, Xyzw(0, 0, 0, 1), {0, 0, 1}, {1, 0, 0}},
        EulerCase{{0, 90, 0}, Xyzw(0, 0.707107f, 0, 0.707107f), {1, 0, 0}, {0, 0, -1}},
        // Positive pitch looks down.
        EulerCase{{90, 0, 0}, Xyzw(0.707107f, 0, 0, 0.707107f), {0, -1, 0}, {1, 0, 0}},
        EulerCase{{0, 0, 90}, Xyzw(0, 0, 0.707107f, 0.707107f), {0, 0, 1}, {0, 1, 0}},
        EulerCase{{30, 45, 10},
                  Xyzw(0.270424f, 0.347397f, -0.020891f, 0.897636f),
                  {0.612372f, -0.5f, 0.612372f},
                  {0.757759f, 0.150384f, -0.634963f}}));

// The rightmost factor acts first: roll about forward, then pitch about right, then yaw about up.
TEST(CoreMath, EulerComposesYawPitchRoll) {
    const Quaternion q = Euler(30, 45, 10);
    ExpectNear(q,
               AngleAxis(45, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(10, vec3::forward));
}

class CoreMathEulerReadback : public ::testing::TestWithParam<Vector3> {};

TEST_P(CoreMathEulerReadback, RoundTripsInZeroTo360) {
    const Vector3 degrees = GetParam();
    const Vector3 back = EulerAngles(Euler(degrees));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0);
        EXPECT_LT(back[i], 360);
    }
    // The tolerance is in degrees here and wider, since the angles pass through a quaternion and
    // back.
    ExpectNear(back, degrees, 1e-3f);
}

// At a pitch of 90 or 270, yaw and roll turn about the same line and cannot be told apart. Those
// cases have roll 0, so the readback must put the whole turn into yaw, as in {90, 135, 0}.
INSTANTIATE_TEST_SUITE_P(CoreMath, CoreMathEulerReadback,
                         ::testing::Values(Vector3{0, 0, 0}, Vector3{30, 45, 10},
                                           Vector3{0, 270, 0}, Vector3{350, 10, 0},
                                           Vector3{10, 200, 300}, Vector3{85, 120, 5},
                                           Vector3{275, 359, 1}, Vector3{90, 0, 0},
                                           Vector3{270, 30, 0}, Vector3{90, 135, 0},
                                           Vector3{88, 30, 10}));

// Each negative angle comes back with 360 added, so -10 reads as 350.
TEST(CoreMath, EulerReadbackWrapsNegativeAngles) {
    ExpectNear(EulerAngles(Euler(-10, -90, -30)), {350, 270, 330}, 1e-3f);
}

struct NlerpCase {
    Quaternion a;
    Quaternion b;
    float t;
    Quaternion expected;
};

class CoreMathNlerp : public ::testing::TestWithParam<NlerpCase> {};

// A t of 2 must act as 1 and a t of -1 as 0. In the last case of the table the halfway sum is
// (0.353553, 0.353553, 0, 0.707107) with length 0.866025, and dividing gives 0.408248 and
// 0.816497.
TEST_P(CoreMathNlerp, ShorterWayClampedAndNormalised) {
    const NlerpCase c = GetParam();
    const Quaternion q = Nlerp(c.a, c.b, c.t);
    ExpectNear(q, c.expected);
    EXPECT_NEAR(glm::length(q), 1, kTolerance);
}

// Hand-computed: lerp the components, then divide by the length.
INSTANTIATE_TEST_SUITE_P(
    CoreMath, CoreMathNlerp,
    ::testing::Values(
        // Halfway to a quarter yaw: (0, 0.353553, 0, 0.853553) / 0.923880.
        NlerpCase{Xyzw(0, 0, 0, 1), Xyzw(0, 0.707107f, 0, 0.707107f), 0.5f,
                  Xyzw(0, 0.382683f, 0, 0.923880f)},
        // The same target written with the opposite sign takes the same, shorter way.
        NlerpCase{Xyzw(0, 0, 0, 1), Xyzw(0, -0.707107f, 0, -0.707107f), 0.5f,
                  Xyzw(0, 0.382683f, 0, 0.923880f)},
        // A quarter of the way to a half turn: (0, 0.25, 0, 0.75) / 0.790569.
        NlerpCase{Xyzw(0, 0, 0, 1), Xyzw(0, 1, 0, 0), 0.25f, Xyzw(0, 0.316228f, 0, 0.948683f)},
        NlerpCase{Xyzw(0, 0, 0, 1), Xyzw(0, 1, 0, 0), 2, Xyzw(0, 1, 0, 0)},
        NlerpCase{Xyzw(0, 0, 0, 1), Xyzw(0, 1, 0, 0), -1, Xyzw(0, 0, 0, 1)},
        NlerpCase{Xyzw(0.707107f, 0, 0, 0.707107f), Xyzw(0, 0.707107f, 0, 0.707107f), 0.5f,
                  Xyzw(0.408248f, 0.408248f, 0, 0.816497f)}));

TEST(CoreMath, SlerpClampsAndMatchesNlerpAtTheMiddle) {
    const Quaternion a = Euler(0, 0, 0);
    const Quaternion b = Euler(0, 90, 0);
    ExpectNear(Slerp(a, b, 0.5f), Euler(0, 45, 0));
    // The quarter point tells the two methods apart: Slerp turns at an even rate and gives 22.5
    // degrees, where a normalised lerp would give about 21.6.
    ExpectNear(Slerp(a, b, 0.25f), Euler(0, 22.5f, 0));
    ExpectNear(Slerp(a, b, 3), b);
    ExpectNear(Slerp(a, b, -3), a);
}

TEST(CoreMath, LerpClampsT) {
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, 7.0f), 4);
    EXPECT_FLOAT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2);
    ExpectNear(Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.5f), {1, 2, 3});
    ExpectNear(Lerp(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 1.5f), {2, 4, 6});
    EXPECT_EQ(Lerp(Color::Black(), Color::White(), 2), Color::White());
    // Alpha is interpolated together with the colour channels.
    EXPECT_EQ(Lerp(Color::Clear(), Color::Red(), 0.5f), (Color{0.5f, 0, 0, 0.5f}));
}

struct LookCase {
    Vector3 forward;
    Vector3 up;
    Quaternion expected;
};

class CoreMathLookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(CoreMathLookRotation, TurnsForwardOntoTheDirection) {
    const LookCase c = GetParam();
    const Quaternion q = LookRotation(c.forward, c.up);
    // The direction need not have unit length, as {0, 0, -3} in the table shows, so it is
    // normalised before the comparison.
    ExpectNear(q * vec3::forward, glm::normalize(c.forward));
    EXPECT_NEAR(glm::length(q), 1, kTolerance);
    // A dot product of 1 or -1 means the same rotation, so either sign of the quaternion is
    // accepted.
    EXPECT_NEAR(std::abs(glm::dot(q, c.expected)), 1, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    CoreMath, CoreMathLookRotation,
    ::testing::Values(LookCase{{0, 0, 1}, vec3::up, Euler(0, 0, 0)},
                      LookCase{{1, 0, 0}, vec3::up, Euler(0, 90, 0)},
                      LookCase{{0, 0, -3}, vec3::up, Euler(0, 180, 0)},
                      LookCase{{0, -1, 1}, vec3::up, Euler(45, 0, 0)},
                      LookCase{{0.612372f, -0.5f, 0.612372f}, vec3::up, Euler(30, 45, 0)},
                      // The up hint rolls the rotation.
                      LookCase{{0, 0, 1}, {1, 0, 0}, Euler(0, 0, -90)}));

// A zero vector has no direction and cannot be normalised, so the result falls back to identity.
TEST(CoreMath, LookRotationOfNothingIsIdentity) {
    ExpectNear(LookRotation(vec3::zero), kIdentity);
}

// With forward along up, the up hint cannot settle the roll. Only the direction is checked, which
// leaves the choice of roll open.
TEST(CoreMath, LookRotationAlongUpStillLooksThatWay) {
    ExpectNear(LookRotation(vec3::up) * vec3::forward, vec3::up);
    ExpectNear(LookRotation(-vec3::up) * vec3::forward, -vec3::up);
}

TEST(CoreMath, RotateTowardsQuaternionStepsAtMostTheAngle) {
    const Quaternion from = Euler(0, 0, 0);
    const Quaternion to = Euler(0, 90, 0);
    // The step limit of this overload is in degrees. A limit of 100 exceeds the 90 between the two
    // rotations and must stop at the target.
    ExpectNear(RotateTowards(from, to, 30), Euler(0, 30, 0));
    ExpectNear(RotateTowards(from, to, 100), to);
    ExpectNear(RotateTowards(from, to, 0), from);
    EXPECT_NEAR(Angle(from, to), 90, 1e-3);
    // Looser than the line before, because near zero angle an arc cosine turns a tiny rounding
    // error into a much larger angle.
    EXPECT_NEAR(Angle(to, to), 0, 1e-2);
}

struct RotateVectorCase {
    Vector3 current;
    Vector3 target;
    float maxRadians;
    float maxMagnitude;
    Vector3 expected;
};

class CoreMathRotateTowardsVector : public ::testing::TestWithParam<RotateVectorCase> {};

// Direction and length move separately, each within its own limit. In the first case the direction
// turns 45 degrees to (0.707107, 0, 0.707107) and the length grows from 1 to 2 on its way to 5,
// which gives 1.414214 in x and z. A length limit of 0 keeps the current length.
TEST_P(CoreMathRotateTowardsVector, TurnsAndStretchesInSteps) {
    const RotateVectorCase c = GetParam();
    ExpectNear(RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    CoreMath, CoreMathRotateTowardsVector,
    ::testing::Values(RotateVectorCase{{1, 0, 0}, {0, 0, 5}, kPi / 4, 1, {1.414214f, 0, 1.414214f}},
                      RotateVectorCase{{1, 0, 0}, {0, 0, 5}, kPi, 10, {0, 0, 5}},
                      RotateVectorCase{{2, 0, 0}, {0, 0, 1}, kPi / 2, 0, {0, 0, 2}},
                      RotateVectorCase{{0, 0, 1}, {0, 0, 3}, 0.1f, 1, {0, 0, 2}}));

// Opposite vectors define no single plane to turn in, so any perpendicular result will do. A
// quarter turn must keep length 1 and give a dot product of 0 with the start.
TEST(CoreMath, RotateTowardsTheOppositeDirectionStillTurns) {
    const Vector3 r = RotateTowards(Vector3{1, 0, 0}, Vector3{-1, 0, 0}, kPi / 2, 0);
    EXPECT_NEAR(glm::length(r), 1, kTolerance);
    EXPECT_NEAR(glm::dot(r, Vector3{1, 0, 0}), 0, kTolerance);
}

TEST(CoreMath, MoveTowardsNeverOvershoots) {
    ExpectNear(MoveTowards(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(MoveTowards(Vector3{0, 0, 0}, Vector3{3, 4, 0}, 10), {3, 4, 0});
    // Start and target coincide, so the distance is 0 and must not end up as a divisor.
    ExpectNear(MoveTowards(Vector3{1, 1, 1}, Vector3{1, 1, 1}, 1), {1, 1, 1});
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(MoveTowards(1.0f, 0.0f, 0.25f), 0.75f);
    // A full step would reach 1.15, so the result stops at the target.
    EXPECT_FLOAT_EQ(MoveTowards(0.9f, 1.0f, 0.25f), 1.0f);
}

struct DeltaCase {
    float current;
    float target;
    float expected;
};

class CoreMathDeltaAngle : public ::testing::TestWithParam<DeltaCase> {};

// Whole turns drop out first: 0 to 750 leaves 30. A difference above 180 goes the other way round,
// so 0 to 181 gives 181 - 360 = -179.
TEST_P(CoreMathDeltaAngle, ShortestSignedDifference) {
    const DeltaCase c = GetParam();
    const float d = DeltaAngle(c.current, c.target);
    EXPECT_NEAR(d, c.expected, 1e-4);
    EXPECT_GE(d, -180);
    EXPECT_LE(d, 180);
}

// An exact half turn is reported as +180 from either side, as the targets -180 and 540 and the
// pair 90, -90 show.
INSTANTIATE_TEST_SUITE_P(CoreMath, CoreMathDeltaAngle,
                         ::testing::Values(DeltaCase{10, 30, 20}, DeltaCase{30, 10, -20},
                                           DeltaCase{350, 10, 20}, DeltaCase{10, 350, -20},
                                           DeltaCase{0, 180, 180}, DeltaCase{0, -180, 180},
                                           DeltaCase{0, 540, 180}, DeltaCase{0, 750, 30},
                                           DeltaCase{-720, 0, 0}, DeltaCase{90, -90, 180},
                                           DeltaCase{0, 181, -179}, DeltaCase{0, -181, 179}));

}  // namespace
}  // namespace rudire::test
