/*
 * Shows the puzzle board's pictures and times its short effects with action sequences. A
 * BoardSprite finds its picture by name, first among the loaded atlas frames and then as a file,
 * and keeps its content size when the picture changes. The play-once functions create such a node,
 * give it a sequence that swaps frames or calls back, and let it remove itself at the end. Frame
 * animations depend on framesInAtlas() running first, because counting the frames also loads them.
 */
#include "board/board_sprite.h"

#include <map>
#include <vector>

#include "app/res.h"
#include "board/board_types.h"
#include "engine/action.h"
#include "engine/sprite_frame.h"

namespace {

// Frames per atlas, counted once: the atlases are content that may be missing, and a piece asks
// for its frames every time it is selected or hinted. Counting loads the atlas; a count whose
// atlas has since left the SpriteFrameCache loads it again.
int framesInAtlas(const std::string& plist, const std::string& prefix) {
    static std::map<std::string, int> counts;
    // The prefix is part of the key because one atlas can hold several series of frames.
    const std::string key = plist + "|" + prefix;
    auto found = counts.find(key);
    // A count of 0 is kept for good, so a missing atlas is not searched for again; any other count
    // is reused only while its atlas is loaded.
    if (found != counts.end() &&
        (found->second == 0 || engine::SpriteFrameCache::getInstance().isSpriteFramesWithFileLoaded(plist)))
        return found->second;
    const int count = static_cast<int>(Res::createFramesWithPList(plist, prefix).size());
    counts[key] = count;
    return count;
}

bool endsWith(const std::string& text, const char* suffix) {
    const std::string tail(suffix);
    // The length is compared first, because the unsigned subtraction would wrap around for a text
    // shorter than the suffix.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Layouts, particle files and label texts share the name with pictures; only these are images.
bool isImageName(const std::string& name) {
    return endsWith(name, ".png") || endsWith(name, ".jpg") || endsWith(name, ".jpeg");
}

engine::Picture pictureNamed(const std::string& name) {
    if (!isImageName(name)) return {};
    // A loaded atlas frame wins over a file of the same name.
    if (engine::SpriteFrameCache::getInstance().hasSpriteFrame(name))
        return engine::Picture::fromFrameName(name);
    return engine::Picture::fromFile(name);
}

engine::AffineTransform translatedBy(const engine::AffineTransform& world, const engine::Vec2& by) {
    engine::AffineTransform shift;
    shift.tx = by.x;
    shift.ty = by.y;
    // The shift is in the sprite's own units, so it goes in ahead of the world transform.
    return engine::concat(shift, world);
}

}  // namespace

// Returns null only if the base sprite fails to initialise; a picture that cannot be found still
// gives a sprite.
BoardSprite* BoardSprite::create(const std::string& picture) {
    auto* sprite = new BoardSprite();
    if (!sprite->initWithPicture(picture)) {
        delete sprite;
        return nullptr;
    }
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
    if (picture == _pictureName && (showsImage() || !isImageName(picture))) return;
    _pictureName = picture;
    show(pictureNamed(picture));
}

// Saves the size and puts it back around the base call, so swapping frames does not resize the
// sprite. A size of 0 x 0 stays so, and draw() handles that case itself.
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
    // A sprite that was given a size is left to the base class; the code below serves those with a
    // zero width or height.
    if (own.width > 0.f && own.height > 0.f) {
        engine::Sprite::draw(renderer, world, displayedOpacity, displayedColor);
        return;
    }
    // A missing picture still shows where it stands, as a box the size of a cell.
    const engine::Size size =
        picture.hasImage() ? picture.originalSize : engine::Size(board::kCellSize, board::kCellSize);
    const engine::Vec2 anchor = getAnchorPoint();
    // With no size the anchor has nothing to act on, so its offset is worked out from the picture:
    // anchor 0.5, 0.5 and a 72 x 80 picture put the corner at -36, -40.
    const engine::Vec2 corner(-anchor.x * size.width, -anchor.y * size.height);
    engine::drawPicture(renderer, translatedBy(world, corner), picture, size, displayedColor,
                        displayedOpacity, isFlippedX(), isFlippedY());
}

void BoardSprite::showFirstFrame(const std::string& prefix) {
    setPicture(prefix + "1.png");
}

void BoardSprite::showFirstFrame(const std::string& plist, const std::string& prefix) {
    // Called for its side effect: it loads the atlas, so that the frame can then be found by name.
    // The count is not needed.
    framesInAtlas(plist, prefix);
    showFirstFrame(prefix);
}

void BoardSprite::loopFrames(const std::string& plist, const std::string& prefix, float frameDelay,
                             float pause, int tag) {
    const int frames = framesInAtlas(plist, prefix);
    showFirstFrame(prefix);
    // One run shows frames 2..n, then frame 1 again, each after frameDelay, then waits pause.
    // A missing atlas keeps the first frame but still runs, so that the animation can be stopped.
    std::vector<engine::FiniteTimeAction*> steps;
    // With 3 frames k runs over 2, 3 and 4 and shows frames 2, 3 and 1, so a round lasts three
    // delays plus the pause.
    for (int k = 2; k <= frames + 1; ++k) {
        const std::string name = prefix + std::to_string(k <= frames ? k : 1) + ".png";
        steps.push_back(engine::DelayTime::create(frameDelay));
        steps.push_back(engine::CallFunc::create([this, name]() { setPicture(name); }));
    }
    // With 0 or 1 frames there is nothing to swap; a single delay replaces the steps, so the
    // repeated sequence is neither empty nor without length.
    if (frames < 2) steps.assign(1, engine::DelayTime::create(frameDelay));
    if (pause > 0.f) steps.push_back(engine::DelayTime::create(pause));
    auto* loop = engine::RepeatForever::create(engine::Sequence::create(steps));
    // The tag is the caller's handle for stopping the loop.
    loop->setTag(tag);
    runAction(loop);
}

LayoutTiming layoutTiming(const std::string& layout) {
    struct Entry {
        const char* layout;
        LayoutTiming timing;
    };
    // Frame events and lengths at 60 frames per second.
    static const Entry kTimings[] = {
        {"export/item/item_0_10.csb", {30.f / 60.f, 60.f / 60.f}},  // colour blast: shake, then the blast
        {"export/item/item_0_4.csb", {15.f / 60.f, 30.f / 60.f}},   // sweep beam: next segment at frame 15
        {"export/item/item_0_12.csb", {0.f, 30.f / 60.f}},
        {"export/walkon/TransitionAnimotion.csb", {0.f, 60.f / 60.f}},
        {"pellmoorUI/TianJianBox.csb", {0.f, 120.f / 60.f}},
    };
    for (const Entry& entry : kTimings)
        if (layout == entry.layout) return entry.timing;
    // A layout not in the table has its event at once and lasts half a second.
    return LayoutTiming{0.f, 30.f / 60.f};
}

BoardSprite* playLayoutOnce(engine::Node* parent, const std::string& layout, const engine::Point& pos, int z,
                            std::function<void()> onLastFrame, std::function<void()> onEvent) {
    // A layout name is not an image name, so the node itself shows no picture; it carries the
    // timing and the callbacks.
    auto* node = BoardSprite::create(layout);
    node->setName(layout);
    node->setPosition(pos);
    const LayoutTiming timing = layoutTiming(layout);
    auto* atEvent = engine::CallFunc::create([onEvent]() {
        if (onEvent) onEvent();
    });
    auto* atEnd = engine::CallFunc::create([onLastFrame]() {
        if (onLastFrame) onLastFrame();
    });
    // The second wait is only the remainder, so the whole run matches the length: for item_0_10
    // the event comes at 0.5 s and the end at 1 s.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(timing.eventAt), atEvent,
                                             engine::DelayTime::create(timing.length - timing.eventAt), atEnd,
                                             engine::RemoveSelf::create()));
    if (parent) parent->addChild(node, z);
    return node;
}

// Runs no action, so the node stays until its owner removes it, and the caller also places it.
BoardSprite* playLayoutLooping(const std::string& layout) {
    auto* node = BoardSprite::create(layout);
    node->setName(layout);
    return node;
}

BoardSprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                            float frameDelay, const engine::Point& pos) {
    auto* node = BoardSprite::create("");
    node->setName(plist);
    node->setPosition(pos);
    // Must come before showFirstFrame(), which looks the frame up by name in the atlas loaded
    // here.
    const int frames = framesInAtlas(plist, prefix);
    node->showFirstFrame(prefix);
    std::vector<engine::FiniteTimeAction*> steps;
    for (int k = 2; k <= frames; ++k) {
        const std::string name = prefix + std::to_string(k) + ".png";
        steps.push_back(engine::DelayTime::create(frameDelay));
        // The plain node pointer is enough because the node itself runs this action.
        steps.push_back(engine::CallFunc::create([node, name]() { node->setPicture(name); }));
    }
    // Gives the last frame its time on screen too: 3 frames at 0.1 s are gone after 0.3 s. With a
    // missing atlas the node still goes after one delay.
    steps.push_back(engine::DelayTime::create(frameDelay));
    steps.push_back(engine::RemoveSelf::create());
    node->runAction(engine::Sequence::create(steps));
    if (parent) parent->addChild(node);
    return node;
}

BoardSprite* playParticlesOnce(engine::Node* parent, const std::string& particles, const engine::Point& pos,
                               float scale, std::function<void()> done) {
    constexpr float kParticleLife = 0.5f;
    auto* node = BoardSprite::create(particles);
    node->setName(particles);
    node->setPosition(pos);
    node->setScale(scale);
    // done runs after a fixed half second, whatever the particle file holds, and before the node
    // is removed.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(kParticleLife),
                                             engine::CallFunc::create([done]() {
                                                 if (done) done();
                                             }),
                                             engine::RemoveSelf::create()));
    if (parent) parent->addChild(node);
    return node;
}

void removeNamedChild(engine::Node* parent, const std::string& name) {
    if (!parent) return;
    // Removes one child per call. The play functions name their nodes after the layout, atlas or
    // particle file, so that name finds a running effect here.
    if (engine::Node* child = parent->getChildByName(name)) parent->removeChild(child);
}
