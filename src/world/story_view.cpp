#include "world/story_view.h"

#include <algorithm>
#include <vector>

#include "foundation/global.h"
#include "data/sys_dialogue.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
// The chapter's picture (with its title) above, the story lines below it, apart: the lines are
// never drawn over the picture and never cut by its sliding stencil.
const Vec2 kPictureAt(320.f, 872.f);
const Vec2 kStoryTextAt(320.f, 455.f);
constexpr float kTextFadeSeconds = 1.f;
const Vec2 kSkipAt(320.f, 114.f);
const Size kSkipFallbackSize(160.f, 60.f);  // the skip button without its picture
const Size kStoryTextArea(540.f, 580.f);
constexpr int kShadeZ = 2;
constexpr int kPictureZ = 2;
constexpr int kSkipZ = 3;
constexpr int kStoryTextSize = 24;
}  // namespace

StoryView* StoryView::create(int chapter) {
    return createAutoreleased<StoryView>(chapter);
}

void StoryView::registerWindow() {
    PublicPopWin::registerBuilder(WinKind::Story, [](const PublicPopWin::WinArgs& args) -> BaseUI* {
        StoryView* story = StoryView::create(args.first);
        if (story) story->setOnClosed(args.callback);
        return story;
    });
}

bool StoryView::init(int chapter) {
    if (!BaseUI::init()) return false;
    _chapter = std::max(1, chapter);
    setCascadeOpacityEnabled(true);  // the fade at the end takes everything with it
    initWidget("StoryView", 1);      // the background; without it the story still shows
    showStory();
    return true;
}

std::string StoryView::storyText(int chapter) {
    std::string text;
    for (const auto& line : SysSceneStroy::getSysSceneStroy(chapter)) {
        if (!text.empty()) text += '\n';
        text += line->talkInfo;
    }
    return text;
}

void StoryView::showStory() {
    setPicture("Image_1", "pellmoorUI/images/MapView_img_bg" + std::to_string(_chapter) + ".jpg");
    addShade();
    addStoryPicture();
    addSkipButton();
    startTimer();
    markStoriesShown();
}

void StoryView::markStoriesShown() const {
    UserData* profile = UserData::getInstance();
    // Stories are shown in chapter order, so the marks are a run of ones; never shorten it.
    unsigned count = static_cast<unsigned>(_chapter);
    while (profile->getChapterStoryStatus(count + 1) != 0) ++count;
    profile->setChapterStoryStatus(std::vector<int>(count, 1));
    profile->saveData();
}

void StoryView::addShade() {
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, kShadeOpacity));
    shade->setName("storyShade");
    shade->setPosition(Director::getInstance()->getVisibleOrigin());
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { onShadeTouched(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, shade);
    addChild(shade, kShadeZ);
}

void StoryView::addStoryPicture() {
    _stencil = Sprite::create("pellmoorUI/images/StoryView_zhezhao.png");
    _stencil->setScale(kStencilScale);
    _stencil->setPosition(0.f, kStencilStartY);
    _clipper = ClippingNode::create(_stencil);
    _clipper->setInverted(false);
    _clipper->setAnchorPoint(Vec2(0.5f, 0.5f));
    _clipper->setPosition(kPictureAt);
    _clipper->setName("storyClipper");

    Sprite* picture =
        Sprite::create("pellmoorUI/images/StoryView_chapterDia_" + std::to_string(_chapter) + ".png");
    picture->setName("storyPicture");
    picture->setScale(kStencilScale);
    _clipper->addChild(picture);
    addChild(_clipper, kPictureZ);
    // The story lines under the picture, fading in whole, so that they read from the start.
    Text* lines = Text::create(storyText(_chapter), "", kStoryTextSize);
    lines->setName("storyText");
    lines->setTextAreaSize(kStoryTextArea);
    lines->setTextHorizontalAlignment(TextHAlignment::CENTER);
    lines->setPosition(kStoryTextAt);
    lines->setOpacity(0);
    lines->runAction(FadeIn::create(kTextFadeSeconds));
    addChild(lines, kPictureZ);

    _stencil->runAction(MoveTo::create(kRevealSeconds, Vec2(0.f, 0.f)));
}

void StoryView::addSkipButton() {
    Button* skip = Button::create("images/StoryView_skip.png");
    skip->setName("storySkip");
    if (!skip->getNormalPicture().hasImage()) {
        skip->ignoreContentAdaptWithSize(false);
        skip->setContentSize(kSkipFallbackSize);
    }
    skip->setPosition(kSkipAt);
    skip->addTouchEventListener([this](Ref* sender, TouchType type) { skipCallBack(sender, type); });
    addChild(skip, kSkipZ);
}

void StoryView::startTimer() {
    runAction(Sequence::create(DelayTime::create(kRevealSeconds), FadeOut::create(kFadeSeconds),
                               CallFunc::create([this] {
                                   if (Node* picture = _clipper->getChildByName("storyPicture"))
                                       picture->removeFromParent();
                                   closeStory(CloseReason::Timer);
                               })));
}

// --- Touches and closing ------------------------------------------------------------------------

void StoryView::skipCallBack(Ref* sender, TouchType type) {
    if (pressBehaviour(sender, type)) closeStory(CloseReason::Skip);
}

void StoryView::onShadeTouched() {
    if (_closing) return;
    if (_revealed) {
        closeStory(CloseReason::Touch);
        return;
    }
    _revealed = true;
    _stencil->stopAllActions();
    _stencil->setPosition(0.f, 0.f);
}

void StoryView::closeStory(CloseReason reason) {
    if (_closing) return;
    _closing = true;
    RefPtr<StoryView> keep(this);  // the open-window list may hold the last reference
    stopAllActions();
    closePopWin();
    if (getParent()) removeFromParent();  // opened outside the window list (tests, tools)
    const bool goOn = Global::is_EnterNextPoint && _chapter >= 2 && reason != CloseReason::Touch;
    // The flag only means "on to the next level's start window"; once the story has decided, it
    // is spent either way, or the back key would stay ignored on the map.
    Global::is_EnterNextPoint = false;
    if (goOn) PublicPopWin::showStartGameWin();
    if (_onClosed) {
        const std::function<void()> onClosed = std::move(_onClosed);
        _onClosed = nullptr;
        onClosed();
    }
}
