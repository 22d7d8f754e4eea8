/*
 * Stands in for a skeleton animation: it draws one still picture while the named animations only
 * keep time and report their end. initWithFile() reads size, picture and durations from a JSON
 * file; playAnimation() starts the clock and schedules step(), which adds up frame time and calls
 * the completion callback. A missing or broken file still gives a working node without a picture,
 * whose animations all last the default duration.
 */
#include "engine/skeleton_node.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scheduler.h"

namespace engine {
namespace {

const char* const kStepKey = "SkeletonNode.step";

// `out` is written only when both numbers are finite and not negative, so a bad size leaves the
// caller's value alone.
bool readSize(const rapidjson::Value& v, Size& out) {
    if (!v.IsArray() || v.Size() != 2 || !v[0].IsNumber() || !v[1].IsNumber()) return false;
    const float w = v[0].GetFloat();
    const float h = v[1].GetFloat();
    if (!std::isfinite(w) || !std::isfinite(h) || w < 0.f || h < 0.f) return false;
    out = Size(w, h);
    return true;
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& dataFile) {
    auto* node = new SkeletonNode();
    node->initWithFile(dataFile);
    node->autorelease();
    return node;
}

bool SkeletonNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool SkeletonNode::initWithFile(const std::string& dataFile) {
    init();
    _dataFile = dataFile;
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(dataFile);
    if (fullPath.empty()) {
        log("SkeletonNode: skeleton file not found: %s (animations last %.1f s)", dataFile.c_str(),
            static_cast<double>(kDefaultDuration));
        return true;
    }
    const std::string json = files.getStringFromFile(fullPath);
    rapidjson::Document doc;
    // The iterative parser keeps its state on the heap, so deeply nested JSON cannot exhaust the
    // call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        log("SkeletonNode: bad skeleton file %s (animations last %.1f s)", fullPath.c_str(),
            static_cast<double>(kDefaultDuration));
        return true;
    }
    Size size;
    // Each member is checked with HasMember first, because rapidjson's operator[] asserts when the
    // name is missing.
    if (doc.HasMember("size") && readSize(doc["size"], size)) setContentSize(size);
    if (doc.HasMember("picture") && doc["picture"].IsString()) {
        _picture = Picture::fromFile(doc["picture"].GetString());
        // The picture's own size counts only when the file has no "size" member.
        if (!doc.HasMember("size")) setContentSize(_picture.originalSize);
    }
    if (doc.HasMember("animations") && doc["animations"].IsArray()) {
        for (const auto& animation : doc["animations"].GetArray()) {
            if (!animation.IsObject() || !animation.HasMember("name") || !animation["name"].IsString())
                continue;
            float duration = kDefaultDuration;
            if (animation.HasMember("duration") && animation["duration"].IsNumber()) {
                const float d = animation["duration"].GetFloat();
                if (std::isfinite(d) && d >= 0.f) duration = d;
            }
            // A name listed twice keeps its last duration; 0 is a valid duration.
            _durations[animation["name"].GetString()] = duration;
        }
    }
    return true;
}

std::string SkeletonNode::getDescription() const {
    return "<SkeletonNode | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", File = " + _dataFile + ", Animation = " + _current + ">";
}

// Unknown names get the default duration, so playing one still ends and reports its completion.
float SkeletonNode::getAnimationDuration(const std::string& name) const {
    auto it = _durations.find(name);
    return it == _durations.end() ? kDefaultDuration : it->second;
}

// Restarts from 0 even if the same animation is already playing, and replaces the previous
// callback without calling it.
void SkeletonNode::playAnimation(const std::string& name, bool loop, const CompletionCallback& onComplete) {
    _current = name;
    _loop = loop;
    _time = 0.f;
    _duration = getAnimationDuration(name);
    _onComplete = onComplete;
    _playing = true;
    if (!isScheduled(kStepKey)) schedule([this](float dt) { step(dt); }, kStepKey);
}

// Ends the clock without calling the completion callback; the current name and time stay as they
// are.
void SkeletonNode::stopAnimation() {
    _playing = false;
    unschedule(kStepKey);
}

void SkeletonNode::step(float dt) {
    if (!_playing) return;
    _time += dt;
    const double tolerance = kTimeTolerance;
    if (_time < _duration - tolerance) return;
    // With duration 2 and time 5, two whole loops are taken off and the time becomes 1. A time
    // just short of the end counts as a full loop through the tolerance and would turn slightly
    // negative, hence the clamp to 0.
    if (_loop && _duration > 0.f) {
        // Several loops in one long frame report one end.
        _time -= _duration * std::floor((_time + tolerance) / _duration);
        _time = std::max(0.f, _time);
    } else if (_loop) {
        // A loop of zero length reports an end on every step; it is kept apart because the branch
        // above divides by the duration.
        _time = 0.f;
    } else {
        _time = _duration;
        // Stopped before the callback runs, so that a callback which starts the next animation is
        // not undone afterwards.
        stopAnimation();
    }
    if (_onComplete) {
        // The callback may release the last reference to this node or replace _onComplete through
        // playAnimation(); the extra reference and the copy keep both alive until it returns.
        RefPtr<SkeletonNode> keep(this);
        const CompletionCallback callback = _onComplete;
        callback(this, _current);
    }
}

void SkeletonNode::draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
                        const Color3B& displayedColor) {
    drawPicture(renderer, world, _picture, getContentSize(), displayedColor, displayedOpacity);
}

}  // namespace engine
