/*
 * Simulates particles and draws them as part of a scene node. Settings come from setters or from a
 * dictionary file, which is parsed through a shared cache. Entering the scene schedules step,
 * which ages and moves the living particles, drops the dead ones and then emits new ones into
 * _particles. draw changes nothing: it works out size and colour from the life each particle has
 * left. _elapsed and _emitCounter carry the emission timing from one step to the next.
 */
#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "draw_support.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/parsed_file_cache.h"
#include "engine/renderer.h"
#include "engine/scheduler.h"

namespace engine {
namespace {

const char* const kStepKey = "ParticleSystem.step";
constexpr float kDeadLife = 1e-5f;  // seconds; float steps must not keep a particle one frame too long

// Non-finite values are replaced as well as null ones, because a NaN would pass straight through
// std::clamp and spread into positions and colours.
float number(const ValueMap& dict, const char* key, float fallback) {
    const Value& v = dict.at(key);
    if (v.isNull()) return fallback;
    const float f = v.asFloat();
    return std::isfinite(f) ? f : fallback;
}

// The prefix is joined to each channel name, so "startColorVariance" reads startColorVarianceRed,
// startColorVarianceGreen and so on. Each channel falls back on its own.
Color4F color(const ValueMap& dict, const std::string& prefix, const Color4F& fallback) {
    return Color4F(number(dict, (prefix + "Red").c_str(), fallback.r),
                   number(dict, (prefix + "Green").c_str(), fallback.g),
                   number(dict, (prefix + "Blue").c_str(), fallback.b),
                   number(dict, (prefix + "Alpha").c_str(), fallback.a));
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// The factors r, g, b and a are expected in -1 to 1. A base of 0.9 with a variance of 0.3 and a
// factor of 1 gives 1.2, which is held at 1.
Color4F varied(const Color4F& base, const Color4F& var, float r, float g, float b, float a) {
    return Color4F(clamp01(base.r + var.r * r), clamp01(base.g + var.g * g), clamp01(base.b + var.b * b),
                   clamp01(base.a + var.a * a));
}

// The slash is kept so that a file name can be appended directly: "fx/fire.plist" gives "fx/", and
// "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Bursts play the same few files again and again: each is read and parsed once.
ParsedFileCache<ValueMap>& particleFiles() {
    static ParsedFileCache<ValueMap> files;
    return files;
}

// Returns null when the data cannot be parsed, which initWithFile takes as a sign to keep the
// settings it already has.
ParsedFileCache<ValueMap>::Parsed readParticleFile(const std::string& fullPath) {
    const FileUtils& files = FileUtils::getInstance();
    const std::vector<uint8_t> bytes = files.getDataFromFile(fullPath);
    auto dict = std::make_shared<ValueMap>();
    if (!files.getValueMapFromData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), fullPath, *dict))
        return nullptr;
    return dict;
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    system->initWithFile(plistFile);
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    ParticleSystem* system = createAutoreleased<ParticleSystem>();
    system->setTotalParticles(count);
    return system;
}

bool ParticleSystem::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

// A missing or unreadable file still counts as success, so create can hand back a usable system
// without checking the result.
bool ParticleSystem::initWithFile(const std::string& plistFile) {
    init();
    _sourceFile = plistFile;
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("ParticleSystem: particle file not found: %s (a default burst plays)", plistFile.c_str());
        return true;
    }
    const ParsedFileCache<ValueMap>::Parsed dict = particleFiles().get(fullPath, readParticleFile);
    if (!dict) return true;  // FileUtils named the file; the default burst plays
    // The directory is taken from the name as given, not from fullPath, so the texture name stays
    // in the same form as the caller's.
    return initWithDictionary(*dict, directoryOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dict, const std::string& directory) {
    // As the particle files are read by cocos: a key that is absent counts as 0.
    _duration = number(dict, "duration", 0.f);
    if (_duration < 0.f) _duration = DURATION_INFINITY;
    setTotalParticles(static_cast<int>(number(dict, "maxParticles", 0.f)));
    setLife(number(dict, "particleLifespan", 0.f));
    setLifeVar(number(dict, "particleLifespanVariance", 0.f));
    setEmissionRate(number(dict, "emissionRate", 0.f));
    _angle = number(dict, "angle", 0.f);
    _angleVar = number(dict, "angleVariance", 0.f);
    _speed = number(dict, "speed", 0.f);
    _speedVar = number(dict, "speedVariance", 0.f);
    _gravity = Vec2(number(dict, "gravityx", 0.f), number(dict, "gravityy", 0.f));
    _sourcePositionVar =
        Vec2(number(dict, "sourcePositionVariancex", 0.f), number(dict, "sourcePositionVariancey", 0.f));
    _startSize = std::max(0.f, number(dict, "startParticleSize", 0.f));
    _startSizeVar = number(dict, "startParticleSizeVariance", 0.f);
    const float endSize = number(dict, "finishParticleSize", 0.f);
    _endSize = endSize < 0.f ? _startSize : endSize;  // -1: the start size throughout
    _endSizeVar = number(dict, "finishParticleSizeVariance", 0.f);
    _startColor = color(dict, "startColor", Color4F());
    _startColorVar = color(dict, "startColorVariance", Color4F());
    _endColor = color(dict, "finishColor", Color4F());
    _endColorVar = color(dict, "finishColorVariance", Color4F());
    const int positionType = dict.at("positionType").asInt();
    // Any value other than 1 or 2 means FREE.
    _positionType = positionType == 1   ? PositionType::RELATIVE
                    : positionType == 2 ? PositionType::GROUPED
                                        : PositionType::FREE;
    _textureFile = dict.at("textureFileName").asString();
    // A bare name is looked up beside the particle file: "spark.png" named in "fx/fire.plist"
    // becomes "fx/spark.png". A name that already has a slash is used unchanged.
    if (!_textureFile.empty() && _textureFile.find('/') == std::string::npos)
        _textureFile = directory + _textureFile;
    if (!_textureFile.empty()) _texture = Picture::fromFile(_textureFile);
    return true;
}

std::string ParticleSystem::getDescription() const {
    return "<ParticleSystem | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", File = " + _sourceFile + ">";
}

void ParticleSystem::setTotalParticles(int count) {
    // step emits only while the count is below this number, so the clamp also bounds how far
    // emission can grow _particles.
    _totalParticles = std::clamp(count, 0, kMaxParticles);
}

// --- State ------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    // Only emission ends here. Particles already alive go on being moved, aged and drawn until
    // their life runs out.
    _active = false;
    _emitCounter = 0.f;
}

// Living particles vanish at once. _elapsed has to return to zero, or a system with a finite
// duration that has already run out would stop again in its next step. The random sequence is not
// rewound, so a replay differs from the first run.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    _particles.clear();
}

// The state must never be zero: shifts and xors of zero stay zero, and every draw would then be
// -1.
float ParticleSystem::random11() {
    // xorshift32: the system's own sequence, the same on every run.
    _randomState ^= _randomState << 13;
    _randomState ^= _randomState >> 17;
    _randomState ^= _randomState << 5;
    // Maps the 32-bit state onto -1 to 1: 2147483648 gives about 0, and the largest state gives 1.
    return static_cast<float>(_randomState) / 2147483647.5f - 1.f;
}

// Each random11 call advances the shared state, so adding, removing or moving one changes the
// particles that follow. Life and sizes are floored at zero because a variance larger than its
// base would make them negative.
void ParticleSystem::emit() {
    Particle p;
    p.position = Vec2(_sourcePositionVar.x * random11(), _sourcePositionVar.y * random11());
    p.totalLife = std::max(0.f, _life + _lifeVar * random11());
    p.life = p.totalLife;
    // Angles are in degrees: 90 with a variance of 10 gives directions from 80 to 100.
    const float angle = _angle + _angleVar * random11();
    const float speed = _speed + _speedVar * random11();
    p.velocity = Vec2(cosDegrees(angle), sinDegrees(angle)) * speed;
    p.startSize = std::max(0.f, _startSize + _startSizeVar * random11());
    p.endSize = std::max(0.f, _endSize + _endSizeVar * random11());
    const float r = random11(), g = random11(), b = random11(), a = random11();
    p.startColor = varied(_startColor, _startColorVar, r, g, b, a);
    const float r2 = random11(), g2 = random11(), b2 = random11(), a2 = random11();
    p.endColor = varied(_endColor, _endColorVar, r2, g2, b2, a2);
    _particles.push_back(p);
}

// --- Life cycle -------------------------------------------------------------------------------

void ParticleSystem::onEnter() {
    Node::onEnter();
    // The key keeps a node that enters again from being stepped twice per frame.
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

void ParticleSystem::step(float dt) {
    _elapsed += dt;
    for (Particle& p : _particles) {
        p.life -= dt;
        // Velocity is updated before position, so gravity already counts in the same step: from
        // rest, a gravity of -10 over 0.5 s gives a velocity of -5 and a move of -2.5.
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removal comes before emission so that freed places can be filled in the same step. New
    // particles are first aged and moved in the next step.
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.life <= kDeadLife; }),
                     _particles.end());
    if (_active) {
        // Without a set rate, the quota is spread over one lifetime: 100 particles living 2 s give
        // 50 per second. With no lifetime either, dividing by dt makes the whole quota due in each
        // step, and the floor avoids dividing by zero.
        const float rate = _emissionRate > 0.f ? _emissionRate
                           : _life > 0.f       ? static_cast<float>(_totalParticles) / _life
                                               : static_cast<float>(_totalParticles) / std::max(dt, 1e-6f);
        // Fractions carry over: at 25 per second and a dt of 0.05 the counter gains 1.25, so one
        // particle is emitted and 0.25 waits for the next step.
        _emitCounter += dt * rate;
        while (_emitCounter >= 1.f && getParticleCount() < _totalParticles) {
            emit();
            _emitCounter -= 1.f;
        }
        // While the system is full, the backlog is held to one particle. Otherwise it would pile
        // up and be released in a rush as places came free.
        if (getParticleCount() >= _totalParticles) _emitCounter = std::min(_emitCounter, 1.f);
        // Checked after emitting, so even a duration of 0 gets one step of emission. The tolerance
        // absorbs rounding in the summed dt, and a negative duration never ends.
        if (_duration >= 0.f && _elapsed >= _duration - static_cast<float>(kTimeTolerance)) stopSystem();
    }
    if (isFinished() && _autoRemoveOnFinish) {
        unschedule(kStepKey);
        // This comes last because leaving the parent can release the node, after which no member
        // may be touched.
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                          const Color3B& displayedColor) {
    for (const Particle& p : _particles) {
        // Runs from 0 at birth to 1 at death: with 0.5 s left of 2 s it is 0.75, so a size going
        // from 10 to 2 is now 4. A particle without lifetime shows its end state.
        const float t = p.totalLife > 0.f ? 1.f - p.life / p.totalLife : 1.f;
        const float size = detail::lerp(p.startSize, p.endSize, t);
        if (size <= 0.f) continue;
        const Color4F c(
            detail::lerp(p.startColor.r, p.endColor.r, t), detail::lerp(p.startColor.g, p.endColor.g, t),
            detail::lerp(p.startColor.b, p.endColor.b, t), detail::lerp(p.startColor.a, p.endColor.a, t));
        const Color4B shade = c.toColor4B();
        // The node's displayed colour and opacity are combined with the particle's own, so fading
        // or tinting the node affects its particles too.
        const Color3B tint(detail::scaleChannel(displayedColor.r, shade.r),
                           detail::scaleChannel(displayedColor.g, shade.g),
                           detail::scaleChannel(displayedColor.b, shade.b));
        const uint8_t opacity = detail::scaleChannel(displayedOpacity, shade.a);
        // position marks the centre, while drawing starts at a corner: size 8 at (20, 20) starts
        // at (16, 16). Since world is applied to every particle, those already alive move along
        // with the node.
        const AffineTransform at = detail::translated(world, p.position - Vec2(size, size) * 0.5f);
        if (_texture.empty())
            renderer.drawSolidRect(at, Rect(0.f, 0.f, size, size), Color4B(tint.r, tint.g, tint.b, opacity));
        else
            drawPicture(renderer, at, _texture, Size(size, size), tint, opacity);
    }
}

}  // namespace engine
