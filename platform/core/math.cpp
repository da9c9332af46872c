#include "platform/core/math.h"

#include <cmath>

namespace core {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}  // namespace

quat AngleAxis(float degrees, vec3 axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

quat EulerToQuat(vec3 degrees) {
  // z first, then x, then y: R = Ry * Rx * Rz.
  return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0) wrapped += 360.0f;
  // fmod of a tiny negative can round to exactly 360.
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

vec3 QuatToEuler(quat rotation) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // GLM is column-major: element (row r, column c) is m[c][r].
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::abs(sinX) < 0.999999f) {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: only y + z or y - z is defined; put it all in y.
    x = sinX > 0 ? 1.5707963f : -1.5707963f;
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {WrapDegrees(x * kRadToDeg), WrapDegrees(y * kRadToDeg), WrapDegrees(z * kRadToDeg)};
}

bool Approximately(vec3 a, vec3 b) { return glm::length(a - b) < 1e-5f; }

vec3 MoveTowards(vec3 current, vec3 target, float maxDelta) {
  const vec3 delta = target - current;
  const float distance = glm::length(delta);
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDelta;
}

}  // namespace core
