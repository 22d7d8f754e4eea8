/*
 * Shows the board's pictures and plays its frame, layout and particle effects. A sprite keeps its
 * content size when its picture changes, and its animations step through atlas frames numbered
 * from 1, using a cached frame count. Layout effects are driven by a timeline tagged kTimelineTag,
 * which timelineOf finds again on the node. When a layout cannot be loaded, a placeholder with the
 * same kind of timeline takes its place, so the play and loop functions handle both alike.
 * One-shot effects remove their own node once they have ended.
 */
#include "board/board_sprite.h"

#include <map>
#include <memory>
#include <vector>

#include "foundation/res.h"
#include "board/board_types.h"
#include "engine/action.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/sprite_frame.h"

namespace {

// Frames per atlas, counted once: the atlases are content that may be missing, and a piece asks
// for its frames every time it is selected or hinted. Counting loads the atlas; a count whose
// atlas has since left the SpriteFrameCache loads it again.
struct AtlasPrefixOrder {
    using is_transparent = void;
    // Together with is_transparent this lets find take a pair of string references, so a lookup
    // copies no strings. Lookup keys and stored keys must sort alike: by plist first, then by
    // prefix.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        const int byPlist = a.first.compare(b.first);
        return byPlist != 0 ? byPlist < 0 : a.second < b.second;
    }
};

int framesInAtlas(const std::string& plist, const std::string& prefix) {
    static std::map<std::pair<std::string, std::string>, int, AtlasPrefixOrder> counts;
    const std::pair<const std::string&, const std::string&> key(plist, prefix);
    auto found = counts.find(key);
    // A count of 0 is returned as it is, without asking whether the atlas is loaded; otherwise a
    // missing atlas would be searched for again on every selection or hint.
    if (found != counts.end() &&
        (found->second == 0 || engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist)))
        return found->second;
    const int count = static_cast<int>(Res::createFramesWithPList(plist, prefix).size());
    // An existing entry is corrected in place. A new one needs its own copies of both strings,
    // since key only refers to the caller's arguments.
    if (found != counts.end())
        found->second = count;
    else
        counts.emplace(std::make_pair(plist, prefix), count);
    return count;
}

// An atlas frame wins over a file of the same name, and an empty name gives the empty picture, for
// which draw shows nothing.
engine::Picture pictureNamed(const std::string& name) {
    if (name.empty()) return {};
    if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(name))
        return engine::Picture::fromFrameName(name);
    return engine::Picture::fromFile(name);
}

engine::AffineTransform translatedBy(const engine::AffineTransform& world, const engine::Vec2& by) {
    engine::AffineTransform shift;
    shift.tx = by.x;
    shift.ty = by.y;
    return engine::concat(shift, world);
}

// What a missing layout plays instead: half a second (30 frames) with one event half-way.
constexpr int kPlaceholderFrames = 30;
constexpr int kPlaceholderEventFrame = 15;

// The single event matters as much as the length: a handler that accepts any event, such as one
// from atFirstEvent, still runs at frame 15, so whatever waits for the effect's hit is not left
// hanging.
std::shared_ptr<const engine::TimelineData> placeholderTimeline(const std::string& path) {
    auto data = std::make_shared<engine::TimelineData>();
    data->source = path;
    data->duration = kPlaceholderFrames;
    data->events.push_back(engine::TimelineEvent{kPlaceholderEventFrame, "", "placeholder"});
    return data;
}

// A cell-sized box with a cross, in a colour no effect uses, so that a missing file shows.
engine::Node* placeholderLayout(const std::string& path) {
    auto* node = engine::Node::create();
    node->setName(path);
    auto* box = engine::DrawNode::create();
    // playClipOnce and the ranged loopLayout look for a child of this name to tell a placeholder
    // from a real layout, so the name must match theirs.
    box->setName("placeholder");
    const float half = board::kCellSize / 2.f;
    const engine::Color4F magenta(1.f, 0.f, 1.f, 0.45f), edge(1.f, 0.f, 1.f, 1.f);
    box->drawSolidRect(engine::Vec2(-half, -half), engine::Vec2(half, half), magenta);
    box->drawRect(engine::Vec2(-half, -half), engine::Vec2(half, half), edge);
    // The four points go round the outline of a narrow band from one corner of the box to the
    // opposite one, each 4 units in from its corner, so the polygon does not cross itself.
    const engine::Vec2 cross[] = {engine::Vec2(-half, -half + 4.f), engine::Vec2(-half + 4.f, -half),
                                  engine::Vec2(half, half - 4.f), engine::Vec2(half - 4.f, half)};
    box->drawSolidPoly(cross, 4, edge);
    node->addChild(box);
    auto* timeline = engine::ActionTimeline::create(placeholderTimeline(path));
    // The same tag as in createLayout, because playRangeOnce and the loop functions use the result
    // of timelineOf without a null check.
    timeline->setTag(kTimelineTag);
    node->runAction(timeline);
    return node;
}

// The layout of that file, or the placeholder (and one log line) when it is not there.
engine::Node* layoutOrPlaceholder(const std::string& path) {
    if (!engine::FileUtils::getInstance().isFileExist(path)) {
        engine::log("board: layout %s is missing; a placeholder box plays instead", path.c_str());
        return placeholderLayout(path);
    }
    engine::Node* node = createLayout(path);  // a malformed file has had its log line
    // A file that exists but yields no node also ends in the placeholder, so callers get a node
    // with a timeline in every case.
    return node ? node : placeholderLayout(path);
}

// Plays frames first..last of the node's timeline once; onLastFrame, then the node goes.
engine::Node* playRangeOnce(engine::Node* parent, engine::Node* node, engine::Point pos, int z, int first,
                            int last, std::function<void()> onLastFrame, FrameEventHandler onEvent) {
    // The node must come from layoutOrPlaceholder, which guarantees the timeline used below.
    engine::ActionTimeline* timeline = timelineOf(node);
    node->setPosition(pos);
    if (onEvent)
        timeline->setFrameEventCallFunc([onEvent](engine::Frame* frame) {
            if (auto* event = dynamic_cast<engine::EventFrame*>(frame)) onEvent(*event);
        });
    // Both callbacks are dropped first, so neither can fire again for this playback. onLastFrame
    // then runs while the node is still under its parent, and only afterwards is the node removed.
    timeline->setLastFrameCallFunc([node, timeline, onLastFrame]() {
        timeline->clearLastFrameCallFunc();
        timeline->clearFrameEventCallFunc();
        if (onLastFrame) onLastFrame();
        node->removeFromParent();
    });
    parent->addChild(node, z);
    // Playback starts last, when the handlers are set and the node has its parent, so that no
    // event in the range goes unheard.
    timeline->gotoFrameAndPlay(first, last, false);
    return node;
}

}  // namespace

BoardSprite* BoardSprite::create(const std::string& picture) {
    auto* sprite = new BoardSprite();
    if (!sprite->initWithPicture(picture)) {
        delete sprite;
        return nullptr;
    }
    // The caller does not own the result: it has to add the sprite to a parent or retain it to
    // keep it.
    sprite->autorelease();
    return sprite;
}

bool BoardSprite::initWithPicture(const std::string& picture) {
    if (!engine::Sprite::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPicture(picture);
    return true;
}

void BoardSprite::setPicture(const std::string& picture) {
    // The board sets covers and pieces again with the name they show; a name that found no
    // picture is looked up again, since its atlas may have been loaded since.
    if (picture == _pictureName && (showsImage() || picture.empty())) return;
    // The name is stored even when no picture is found for it; the check above then sees that no
    // image shows and lets the next call with the same name try again.
    _pictureName = picture;
    if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(picture)) {
        // In place: a piece stepping through its atlas frames allocates nothing.
        const engine::Size size = getContentSize();
        engine::Sprite::setSpriteFrame(picture);
        setContentSize(size);
        return;
    }
    show(pictureNamed(picture));
}

// A change of picture leaves the content size alone. A size set by the owner stays and the new
// picture is drawn to it, while a size of 0 x 0 also stays, which draw takes as a request for the
// picture's original size.
void BoardSprite::show(const engine::Picture& picture) {
    const engine::Size size = getContentSize();
    engine::Sprite::setPicture(picture);
    setContentSize(size);
}

void BoardSprite::setTextureRect(const engine::Rect& rect) {
    const engine::Size size = getContentSize();
    engine::Sprite::setTextureRect(rect);
    setContentSize(size);
}

void BoardSprite::draw(engine::Renderer& renderer, const engine::AffineTransform& world,
                       uint8_t displayedOpacity, const engine::Color3B& displayedColor) {
    const engine::Picture& picture = engine::Sprite::getPicture();
    if (picture.empty()) return;
    const engine::Size own = getContentSize();
    // Both sides must be positive for the base class to draw; if either is 0, the size is taken
    // from the picture instead.
    if (own.width > 0.f && own.height > 0.f) {
        engine::Sprite::draw(renderer, world, displayedOpacity, displayedColor);
        return;
    }
    // A missing picture still shows where it stands, as a box the size of a cell.
    const engine::Size size =
        picture.hasImage() ? picture.originalSize : engine::Size(board::kCellSize, board::kCellSize);
    const engine::Vec2 anchor = getAnchorPoint();
    // The content size cannot supply the anchor offset here, so it is worked out from the size
    // being drawn: a 60 x 40 picture with its anchor at 0.5, 0.5 starts at -30, -20.
    const engine::Vec2 corner(-anchor.x * size.width, -anchor.y * size.height);
    engine::drawPicture(renderer, translatedBy(world, corner), picture, size, displayedColor,
                        displayedOpacity, isFlippedX(), isFlippedY());
}

void BoardSprite::showFirstFrame(const std::string& prefix) {
    setPicture(prefix + "1.png");
}

void BoardSprite::showFirstFrame(const std::string& plist, const std::string& prefix) {
    // Called for its side effect, the count being ignored: the atlas has to be loaded before the
    // frame is looked up, or the name would be tried as a file.
    framesInAtlas(plist, prefix);
    showFirstFrame(prefix);
}

void BoardSprite::loopFrames(const std::string& plist, const std::string& prefix, float frameDelay,
                             float pause, int tag) {
    const int frames = framesInAtlas(plist, prefix);
    // Frame 1 is shown at once, because the loop begins with a delay; this also resets the picture
    // when a stopped loop is started again below.
    showFirstFrame(prefix);
    FrameLoop& last = _frameLoop;
    // The previous action is run again only if it has stopped and every parameter matches,
    // including the frame count, which may differ after an atlas was reloaded. Nothing here stops
    // a loop that is still running; that is up to the caller, through the tag.
    if (last.action && !last.action->isRunning() && last.plist == plist && last.prefix == prefix &&
        last.frameDelay == frameDelay && last.pause == pause && last.tag == tag && last.frames == frames) {
        runAction(last.action.get());
        return;
    }
    // One run shows frames 2..n, then frame 1 again, each after frameDelay, then waits pause.
    // A missing atlas keeps the first frame but still runs, so that the animation can be stopped.
    std::vector<engine::FiniteTimeAction*> steps;
    // The extra round with k = frames + 1 leads back to frame 1. With 3 frames the loop shows 2, 3
    // and 1, so one run lasts three delays plus the pause.
    for (int k = 2; k <= frames + 1; ++k) {
        const std::string name = prefix + std::to_string(k <= frames ? k : 1) + ".png";
        steps.push_back(engine::DelayTime::create(frameDelay));
        steps.push_back(engine::CallFunc::create([this, name]() { setPicture(name); }));
    }
    // With 0 frames the list is empty, and with 1 it would only set the same picture again. A
    // single delay replaces both, so the repeated sequence has at least one step.
    if (frames < 2) steps.assign(1, engine::DelayTime::create(frameDelay));
    if (pause > 0.f) steps.push_back(engine::DelayTime::create(pause));
    auto* loop = engine::RepeatForever::create(engine::Sequence::create(steps));
    loop->setTag(tag);
    runAction(loop);
    // Kept with its parameters so that the next call with the same ones can reuse the action
    // instead of building every step anew.
    last = {loop, plist, prefix, frameDelay, pause, tag, frames};
}

BoardSprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                            float frameDelay, const engine::Point& pos) {
    auto* node = BoardSprite::create("");
    node->setName(plist);
    node->setPosition(pos);
    const int frames = framesInAtlas(plist, prefix);
    node->showFirstFrame(prefix);
    // Each frame stands for one frameDelay, the last one included: 4 frames at 0.1 s take 0.4 s,
    // then the node removes itself. With a missing atlas it goes after a single delay.
    std::vector<engine::FiniteTimeAction*> steps;
    for (int k = 2; k <= frames; ++k) {
        const std::string name = prefix + std::to_string(k) + ".png";
        steps.push_back(engine::DelayTime::create(frameDelay));
        // The node is captured as a plain pointer. The action belongs to the node, so a retaining
        // capture would make the two keep each other alive.
        steps.push_back(engine::CallFunc::create([node, name]() { node->setPicture(name); }));
    }
    steps.push_back(engine::DelayTime::create(frameDelay));
    steps.push_back(engine::RemoveSelf::create());
    node->runAction(engine::Sequence::create(steps));
    // Without a parent the node is returned unattached, and the caller has to place it in the
    // tree.
    if (parent) parent->addChild(node);
    return node;
}

// --- Layout animations ------------------------------------------------------------------------------

engine::Node* createLayout(const std::string& path) {
    engine::Node* node = engine::LayoutLoader::createNode(path);
    if (!node) return nullptr;
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(path);
    // A layout without animation data gets an empty timeline, so a node returned from here can be
    // passed to timelineOf like any other. No frame range is chosen yet; the play and loop
    // functions do that.
    if (!timeline) timeline = engine::ActionTimeline::create();
    timeline->setTag(kTimelineTag);
    node->setName(path);
    node->runAction(timeline);
    return node;
}

// Null for a null layout, and for a node on which no timeline runs under kTimelineTag.
engine::ActionTimeline* timelineOf(const engine::Node* layout) {
    return layout ? dynamic_cast<engine::ActionTimeline*>(layout->getActionByTag(kTimelineTag)) : nullptr;
}

engine::Node* playLayoutOnce(engine::Node* parent, const std::string& path, engine::Point pos, int z,
                             std::function<void()> onLastFrame, FrameEventHandler onEvent) {
    // With nowhere to show the effect, the end is reported at once, before this call returns, so
    // that a waiting sequence goes on. onEvent is not called in that case, so work that must
    // happen belongs in onLastFrame.
    if (!parent) {
        if (onLastFrame) onLastFrame();
        return nullptr;
    }
    engine::Node* node = layoutOrPlaceholder(path);
    const int last = timelineOf(node)->getDuration();
    return playRangeOnce(parent, node, pos, z, 0, last, std::move(onLastFrame), std::move(onEvent));
}

engine::Node* playClipOnce(engine::Node* parent, const std::string& path, const std::string& clip,
                           engine::Point pos, int z, std::function<void()> onLastFrame) {
    if (!parent) {
        if (onLastFrame) onLastFrame();
        return nullptr;
    }
    engine::Node* node = layoutOrPlaceholder(path);
    engine::ActionTimeline* timeline = timelineOf(node);
    int first = 0, last = timeline->getDuration();
    // A known clip narrows playback to its own frames: one spanning 20 to 45 plays just those. An
    // unknown clip plays the whole timeline, and the log line is left out for a placeholder, whose
    // missing or malformed file has already been logged.
    if (timeline->IsAnimationInfoExists(clip)) {
        const engine::AnimationInfo& info = timeline->getAnimationInfo(clip);
        first = info.startIndex;
        last = info.endIndex;
    } else if (node->getChildByName("placeholder") == nullptr) {
        engine::log("board: layout %s has no clip \"%s\"; it plays whole", path.c_str(), clip.c_str());
    }
    return playRangeOnce(parent, node, pos, z, first, last, std::move(onLastFrame), {});
}

engine::Node* loopLayout(const std::string& path) {
    engine::Node* node = layoutOrPlaceholder(path);
    // The loop has no end of its own; the caller positions the node, adds it to a parent and
    // removes it when done.
    timelineOf(node)->gotoFrameAndPlay(0, true);
    return node;
}

engine::Node* loopLayout(const std::string& path, int first, int last) {
    engine::Node* node = layoutOrPlaceholder(path);
    engine::ActionTimeline* timeline = timelineOf(node);
    const bool placeholder = node->getChildByName("placeholder") != nullptr;  // it has frames 0..30 only
    // A range such as 40 to 90 would lie beyond the placeholder's 30 frames, so the placeholder
    // loops over its full length instead.
    timeline->gotoFrameAndPlay(placeholder ? 0 : first, placeholder ? timeline->getDuration() : last, true);
    return node;
}

FrameEventHandler atFirstEvent(std::function<void()> action) {
    // The flag is shared because the handler is copied on its way into the timeline, and all
    // copies must agree that the action has run. One handler therefore serves one playback; for
    // another, make a new one.
    auto pending = std::make_shared<bool>(true);
    return [pending, action](const engine::EventFrame&) {
        if (!*pending) return;
        *pending = false;
        if (action) action();
    };
}

// --- Particles --------------------------------------------------------------------------------------

engine::ParticleSystem* playParticlesOnce(engine::Node* parent, const std::string& file, engine::Point pos,
                                          float scale, std::function<void()> done) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
    burst->setName(file);
    burst->setPosition(pos);
    burst->setScale(scale);
    if (done) {
        // Looked at once a frame: the burst's end depends on its particles' random lives.
        auto* watch = engine::Sequence::create(engine::DelayTime::create(1.f / 60.f),
                                               engine::CallFunc::create([burst, done]() {
                                                   if (!burst->isFinished()) return;
                                                   done();
                                                   burst->removeFromParent();
                                               }));
        // The watch runs on the burst itself, so it needs no owner of its own. done is called
        // before the burst is removed and can still read its position.
        burst->runAction(engine::RepeatForever::create(watch));
    } else {
        // Automatic removal is used only without a callback; with one, the burst could vanish
        // before the watch had seen it finish.
        burst->setAutoRemoveOnFinish(true);
    }
    if (parent) parent->addChild(burst);
    return burst;
}

void removeNamedChild(engine::Node* parent, const std::string& name) {
    if (!parent) return;
    // Removes one child per call; if several share the name, the others stay. A name that is not
    // found changes nothing.
    if (engine::Node* child = parent->getChildByName(name)) parent->removeChild(child);
}
