/*
 * Animates the apparent turn of a node by giving it the cosines of two angles that change linearly
 * with time. Starting applies the start angles at once, then each update from the interval step
 * applies the next ones.
 */
#include "engine/action_camera.h"

#include "action_support.h"
#include "engine/affine_transform.h"
#include "engine/node.h"

namespace engine {

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    return detail::createAction<OrbitCamera>([&](OrbitCamera& a) {
        return a.initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    });
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX) {
    _radius = radius;
    _deltaRadius = deltaRadius;
    _angleZ = angleZ;
    _deltaAngleZ = deltaAngleZ;
    _angleX = angleX;
    _deltaAngleX = deltaAngleX;
    return ActionInterval::initWithDuration(duration);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    update(0.f);  // the node shows its start angle at once, as a camera placed there would
}

void OrbitCamera::update(float time) {
    if (!_target) return;
    // Angles are in degrees: a start of 0 and a delta of 90 give 45 at half time, so the factor is
    // about 0.707.
    const float z = _angleZ + _deltaAngleZ * time;
    const float x = _angleX + _deltaAngleX * time;
    _target->setOrbitFactors(cosDegrees(z), cosDegrees(x));
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

OrbitCamera* OrbitCamera::reverse() const {
    // Starts where this one ends and negates each delta: 30 turning by 60 becomes 90 turning by
    // -60, which ends at 30.
    return create(_duration, _radius + _deltaRadius, -_deltaRadius, _angleZ + _deltaAngleZ, -_deltaAngleZ,
                  _angleX + _deltaAngleX, -_deltaAngleX);
}

}  // namespace engine
