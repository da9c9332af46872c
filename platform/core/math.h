#pragma once
// Vector helpers on top of GLM. World axes are left-handed: x right, y up,
// z forward (away from the viewer). Positive turns follow the left-hand rule.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace core {

using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kRight{1, 0, 0};
inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};

// Rotation from Euler angles in degrees, applied z first, then x, then y.
quat EulerToQuat(vec3 degrees);
// Euler angles in degrees, each in [0, 360), of a rotation (inverse of EulerToQuat).
vec3 QuatToEuler(quat rotation);
// Rotation of `degrees` about `axis` (left-hand rule).
quat AngleAxis(float degrees, vec3 axis);

// Approximate equality of points: distance below 1e-5.
bool Approximately(vec3 a, vec3 b);

// Straight-line step from current towards target by at most maxDelta, never past it.
vec3 MoveTowards(vec3 current, vec3 target, float maxDelta);

// Angle in degrees wrapped into [0, 360).
float WrapDegrees(float degrees);

}  // namespace core
