#pragma once
// Particle systems (gravity mode of the Particle Designer property lists). A system emits for
// its duration (-1 = for ever) at totalParticles / life particles per second; each particle
// lives its life (± variance), moves at its speed along its angle under gravity and fades from
// the start to the end colour and size. The system is finished once it has stopped emitting
// and its last particle has died - at most duration + life + life variance after it started -
// and, with auto-remove on, it then removes itself from its parent. Randomness comes from the
// system's own generator with a fixed seed, so runs repeat exactly.
//
// A missing or malformed file is not fatal: the system is a default short burst
// (kDefaultDuration) and one log line names the file.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_node.h"
#include "engine/node.h"
#include "engine/picture.h"
#include "engine/value.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { FREE, RELATIVE, GROUPED };
    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float kDefaultDuration = 0.3f;  // seconds, for missing files
    static constexpr int kMaxParticles = 2000;       // larger files are capped

    // One live particle, in the system's node space.
    struct Particle {
        Vec2 position;
        Vec2 velocity;     // design units per second
        float life = 0.f;  // seconds left
        float totalLife = 0.f;
        float startSize = 0.f, endSize = 0.f;
        Color4F startColor, endColor;
    };

    // --- Creation (autoreleased; never null) ---------------------------------------------------
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(int count);  // a default burst of that many
    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueMap& dictionary, const std::string& directory);
    std::string getDescription() const override;

    // --- Settings (seconds, design units, degrees) ------------------------------------------
    void setDuration(float seconds) { _duration = seconds; }  // -1: for ever
    float getDuration() const { return _duration; }
    void setLife(float seconds) { _life = seconds > 0.f ? seconds : 0.f; }
    float getLife() const { return _life; }
    void setLifeVar(float seconds) { _lifeVar = seconds > 0.f ? seconds : 0.f; }
    float getLifeVar() const { return _lifeVar; }
    void setTotalParticles(int count);
    int getTotalParticles() const { return _totalParticles; }
    void setEmissionRate(float perSecond) { _emissionRate = perSecond > 0.f ? perSecond : 0.f; }
    float getEmissionRate() const { return _emissionRate; }
    void setAutoRemoveOnFinish(bool remove) { _autoRemoveOnFinish = remove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }
    void setPositionType(PositionType type) { _positionType = type; }
    PositionType getPositionType() const { return _positionType; }
    const std::string& getTextureFile() const { return _textureFile; }  // "" for plain squares
    const std::string& getSourceFile() const { return _sourceFile; }    // the plist asked for

    // --- State ---------------------------------------------------------------------------------
    bool isActive() const { return _active; }  // still emitting
    bool isFinished() const { return !_active && _particles.empty(); }
    int getParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& getParticles() const { return _particles; }
    float getElapsed() const { return _elapsed; }  // seconds since it started
    void stopSystem();                             // stops emitting; live particles finish their lives
    void resetSystem();                            // starts again from nothing

    // --- Life cycle and drawing --------------------------------------------------------------
    void onEnter() override;  // starts stepping (per frame, while running)
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;  // each particle as a square of its size

protected:
    void step(float dt);

private:
    void emit();
    float random11();  // uniform in [-1, 1]

    std::string _sourceFile;
    std::string _textureFile;
    Picture _texture;
    float _duration = kDefaultDuration;
    float _life = 0.3f, _lifeVar = 0.f;
    int _totalParticles = 20;
    float _emissionRate = 0.f;
    float _angle = 90.f, _angleVar = 360.f;
    float _speed = 60.f, _speedVar = 20.f;
    Vec2 _gravity;
    Vec2 _sourcePositionVar;
    float _startSize = 8.f, _startSizeVar = 0.f, _endSize = 8.f, _endSizeVar = 0.f;
    Color4F _startColor{1.f, 1.f, 1.f, 1.f}, _startColorVar, _endColor{1.f, 1.f, 1.f, 0.f}, _endColorVar;
    PositionType _positionType = PositionType::FREE;
    bool _autoRemoveOnFinish = false;

    bool _active = true;
    float _elapsed = 0.f;
    float _emitCounter = 0.f;
    std::vector<Particle> _particles;
    uint32_t _randomState = 0x2545F491u;
};

// cocos' name for the quad-drawn system; the same class here.
using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
