#pragma once
// OrbitCamera: the card turn. A 3D orbit of the camera round the node, modelled in 2D: the
// camera's azimuth angleZ turns the node about its vertical axis, so the node's apparent
// x-scale (Node::getOrbitFactorX) is cos(angleZ); the inclination angleX tilts it about its
// horizontal axis, so the y-factor is cos(angleX). Angles in degrees, each going from its start
// to start + delta over the duration. The radius only matters for perspective, which a 2D node
// does not have; it is kept for the API. A typical flip: turn 0 -> 90 (edge-on, factor 0), swap
// the picture, then 270 -> 360 (back to factor 1). Factors are exact at multiples of 90 degrees.

#include "engine/action.h"

namespace engine {

class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    OrbitCamera* clone() const override;
    OrbitCamera* reverse() const override;  // from the end angles back to the start angles

private:
    float _radius = 1.f, _deltaRadius = 0.f;
    float _angleZ = 0.f, _deltaAngleZ = 0.f;
    float _angleX = 0.f, _deltaAngleX = 0.f;
};

}  // namespace engine
