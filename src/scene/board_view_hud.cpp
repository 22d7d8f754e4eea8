// The battle scene's heads-up display: the score bar and its stars, the moves or seconds left,
// the three target slots, the wave points, and the widget helpers the display is written with.
// It only reads the boards.
#include "scene/board_view.h"

#include <algorithm>
#include <string>

#include "foundation/sound_mgr.h"
#include "board/board.h"
#include "board/target_kind.h"
#include "engine/action.h"
#include "engine/image_view.h"
#include "engine/label.h"
#include "engine/loading_bar.h"
#include "engine/sprite_frame.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "scene/board_view_parts.h"

using namespace engine;
using board_view_parts::kSoundCountdown;
using board_view_parts::removePulse;

namespace {
// Passed to SoundMgr when a star lights up; several stars lit by one score step each play it.
constexpr int kSoundLightStar = 5;
}  // namespace

// --- Star ----------------------------------------------------------------------------------------

Star* Star::create(const std::string& file) {
    // The star is deleted by hand when init fails, because it is not yet in the autorelease pool.
    // After autorelease the caller owns nothing and must add the star to a parent or retain it to
    // keep it.
    auto* star = new Star();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    star->setTexture(file);
    star->autorelease();
    return star;
}

Star* Star::createWithSpriteFrame(SpriteFrame* frame) {
    auto* star = new Star();
    if (!star->init()) {
        delete star;
        return nullptr;
    }
    star->setSpriteFrame(frame);
    star->autorelease();
    return star;
}

Star* Star::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

// Swaps in the lit picture and marks the star as shining, which is how lightStarsUpTo knows to
// skip it later. The glow is a child at z-order -1, so it is drawn behind the star and follows its
// scaling. It turns 120 degrees in 0.6 s, fades in 0.2 s and then removes itself, so no cleanup is
// needed elsewhere.
void Star::shiningStar() {
    setTexture("pellmoorUI/images/BoardView_img_star.png");
    _shining = true;
    SoundMgr::getInstance()->playSound(kSoundLightStar);
    Sprite* glow = Sprite::create("UItex/common/checkPointShining.png");
    glow->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    glow->runAction(
        Sequence::create(RotateBy::create(0.6f, 120.f), FadeOut::create(0.2f), RemoveSelf::create()));
    addChild(glow, -1);
    runAction(Sequence::create(ScaleTo::create(0.12f, 1.17f), ScaleTo::create(0.46f, 1.f)));
}

// --- Score ---------------------------------------------------------------------------------------

void BoardView::updateScore(Point, int totalScore) {
    // The gap is measured from the score now on display, not from the last total, so points that
    // arrive during a running count are folded into a new one. A total that is equal or lower
    // cancels the count and is taken over at once.
    const int difference = totalScore - _shownScore;
    if (difference <= 0) {
        _shownScore = totalScore;
        _scoreStepsLeft = 0;
        _scoreRemainder = 0;
        return;
    }
    _scoreStepsLeft = kScoreSteps;
    // Whole steps and remainder together give exactly the difference: a gap of 3 * kScoreSteps + 2
    // becomes kScoreSteps steps of 3 and one last step of 2.
    _scorePerStep = difference / kScoreSteps;
    _scoreRemainder = difference % kScoreSteps;
}

// Moves the shown score one step per call toward the total set by updateScore. The equal steps run
// first, the remainder follows in a call of its own, and once both are used up the call returns
// before touching a widget.
void BoardView::playedUpdateScore(float) {
    if (_scoreStepsLeft > 0) {
        --_scoreStepsLeft;
        _shownScore += _scorePerStep;
    } else if (_scoreRemainder > 0) {
        _shownScore += _scoreRemainder;
        _scoreRemainder = 0;
    } else {
        return;
    }
    setHudValue("score", std::to_string(_shownScore));
    // The three-star score is the full length of the bar: 1500 points of 3000 fill it to 50
    // percent, and anything above 3000 stays at 100. The test for three > 0 keeps a level without
    // that score from dividing by zero.
    const int three = _mapBoard ? _mapBoard->state().starScores[2] : 0;
    if (auto* bar = hudWidget<LoadingBar>("BoardView_barScore"); bar && three > 0) {
        bar->setPercent(std::min(100.f, static_cast<float>(_shownScore) / static_cast<float>(three) * 100.f));
    }
    const int stars = getStartByScore(_shownScore);
    // Compared with the highest count reached so far, so stars that are lit stay lit even if the
    // shown score drops.
    if (stars > _starsReached) lightStarsUpTo(stars);
}

// Finds the stars by the tags 1 to 3 that initBar gave them. Starting at tag 1 covers a score that
// jumps over a threshold: going from no star to two lights both the first and the second.
void BoardView::lightStarsUpTo(int stars) {
    _starsReached = stars;
    Node* bar = hudWidget("BoardView_barScore");
    if (!bar) return;
    for (int tag = 1; tag <= stars; ++tag) {
        auto* star = dynamic_cast<Star*>(bar->getChildByTag(tag));
        if (star && !star->isShining()) star->shiningStar();
    }
}

// The thresholds are tested from the highest down, so the first match is the best rating. Reaching
// a threshold exactly earns its star.
int BoardView::getStartByScore(int score) const {
    if (!_mapBoard) return 0;
    const auto& s = _mapBoard->state().starScores;
    if (score >= s[2]) return 3;
    if (score >= s[1]) return 2;
    if (score >= s[0]) return 1;
    return 0;
}

// Adds three grey stars without looking for earlier ones, so it should run once per bar. Their
// tags are what lightStarsUpTo searches for.
void BoardView::initBar() {
    Node* bar = hudWidget("BoardView_barScore");
    if (!bar || !_mapBoard) return;
    const auto& s = _mapBoard->state().starScores;
    const float width = bar->getContentSize().width;
    const float three = s[2] > 0 ? static_cast<float>(s[2]) : 1.f;
    // Positions are mirrored, so a higher threshold lies further left. With a width of 300 and
    // scores of 1000, 2000 and 3000, the first two stars land at x = 200 and x = 100. The third
    // would come out at 0 and gets a fixed 5 instead.
    const float xs[3] = {width * (1.f - static_cast<float>(s[0]) / three),
                         width * (1.f - static_cast<float>(s[1]) / three), 5.f};
    for (int tag = 1; tag <= 3; ++tag) {
        Star* star = Star::create("pellmoorUI/images/BoardView_img_star_grey.png");
        star->setPosition(xs[tag - 1], 22.65f);
        bar->addChild(star, 1, tag);
    }
}

Point BoardView::getScoreUIPos() {
    Node* bar = hudWidget("imgbar");
    if (!bar || !bar->getParent()) return getPos();
    // A node's position is relative to its parent, so the parent does the conversion to world
    // space. Without a bar or a parent the view's own position stands in.
    return bar->getParent()->convertToWorldSpace(bar->getPosition());
}

Size BoardView::getScoreUISize() {
    Node* bar = hudWidget("imgbar");
    return bar ? bar->getContentSize() : Size();
}

// --- Limit, targets, waves -----------------------------------------------------------------------

void board_view_parts::removePulse(Node* parent) {
    // Looks for the tag first, so a null parent or a counter without a pulse is simply left as it
    // is.
    if (parent && parent->getChildByTag(BoardView::kPulseTag)) parent->removeChildByTag(BoardView::kPulseTag);
}

// Writes the remaining moves or seconds and, from kPulseFrom downward, lays an enlarged copy of
// the number over the counter. The copy is a separate node under the same parent, so the counter
// itself is not scaled or faded.
void BoardView::updateMapLimitValue() {
    if (!_mapBoard) return;
    const int value = _mapBoard->state().limitValue;
    setHudValue("round", std::to_string(value));
    Node* round = hudWidget("round");
    if (!round) return;
    Node* parent = round->getParent();
    // The limit can rise again, for instance when the continue window adds moves, so a pulse left
    // from a lower value has to go here.
    if (value > kPulseFrom) {
        removePulse(parent);
        round->setOpacity(255);
        return;
    }
    if (_bonusTime || !parent) return;
    // The old copy shows the previous number and carries the same tag. Removing it before the
    // return below also clears the last move's pulse when the moves reach 0.
    removePulse(parent);
    if (value <= 0 && _mapBoard->state().limitKind != LIMIT_TIME) return;  // nothing left to warn about
    SoundMgr::getInstance()->playSound(kSoundCountdown);
    auto* copy = TextBMFont::create(std::to_string(value), "");
    // The copy is created without a font and borrows the counter's, so both draw the digits alike.
    if (auto* source = dynamic_cast<TextBMFont*>(round)) copy->setFntFile(source->getFntFile());
    copy->setPosition(round->getPosition());
    copy->setScale(2.f);
    copy->setOpacity(0);
    parent->addChild(copy, round->getLocalZOrder() + 1, kPulseTag);
    // With a time limit the copy flashes once: it shrinks from double size and fades in within
    // 0.15 s, then removes itself.
    if (_mapBoard->state().limitKind == LIMIT_TIME) {
        copy->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.15f, 1.f), FadeTo::create(0.15f, 255)), RemoveSelf::create()));
        return;
    }
    // With a move limit the number may stand for a long time, so the pulse repeats until a later
    // call or removePulse takes the copy away.
    copy->runAction(RepeatForever::create(
        Sequence::create(Spawn::create(ScaleTo::create(0.13f, 1.f), FadeTo::create(0.13f, 255)),
                         DelayTime::create(1.f), CallFuncN::create([](Node* n) {
                             // Back to double size and transparent, the state the next round
                             // starts from. Without this reset ScaleTo and FadeTo would already be
                             // at their goals and the pulse would be seen once.
                             n->setScale(2.f);
                             n->setOpacity(0);
                         }))));
}

void BoardView::setTarget() {
    if (!_mapBoard) return;
    setHudValue("round", std::to_string(_mapBoard->state().limitValue));
    setHudValue("round_label", _mapBoard->state().limitKind == LIMIT_TIME ? "Time" : "Moves");
    // The slots are counted before the main loop because a slot's place depends on whether it is
    // the only one in use. Slots are numbered from 1 in widget names and from 0 in the board's
    // arrays.
    int used = 0;
    for (int slot = 1; slot <= 3; ++slot)
        used += _mapBoard->state().targetKinds[static_cast<std::size_t>(slot - 1)] ? 1 : 0;
    for (int slot = 1; slot <= 3; ++slot) {
        const int kind = _mapBoard->state().targetKinds[static_cast<std::size_t>(slot - 1)];
        showHudWidget("target" + std::to_string(slot), kind != 0);
        if (kind == 0) continue;
        refreshTargetSlot(slot);
        if (used == 1) {
            if (Node* node = hudWidget("target" + std::to_string(slot))) node->setPositionX(kSingleTargetX);
        }
    }
}

// Brings one slot's number and picture up to date. It uses _mapBoard without a check, so the
// caller must have made sure there is a board and that slot is 1 to 3.
void BoardView::refreshTargetSlot(int slot) {
    const TargetFigures figures = _mapBoard->targetFigures(slot - 1);
    if (figures.kind == TargetKind::None) return;
    if (figures.kind == TargetKind::Pieces && figures.amount < 0) return;  // no colour to collect
    const TargetKindInfo& info = targetKindInfo(figures.kind);
    const std::string n = std::to_string(slot);
    setHudValue("targetValue" + n, targetAmountText(info.format, figures.amount, figures.start));
    // The picture is loaded once for its widget; it changes only with the slot's kind or piece.
    const int piece = _mapBoard->state().targetItemIds[static_cast<std::size_t>(slot - 1)];
    Node* widget = hudWidget("target_pic_" + n);
    ShownPicture& shown = _shownPictures[static_cast<std::size_t>(slot - 1)];
    // The widget itself is compared as well as the kind and piece, since a rebuilt layout brings a
    // new widget that has no picture yet. The held reference keeps the old widget's address from
    // being reused, which would make a new one look already served.
    if (widget && shown.widget.get() == widget && shown.kind == figures.kind && shown.piece == piece) return;
    setPictureOf(widget, targetPicture(figures.kind, piece));
    shown = ShownPicture{engine::RefPtr<Node>(widget), figures.kind, piece};
}

// Switches a slot to its done mark the first time the board reports its target as met. _targetDone
// then keeps it from being asked about or shown again.
void BoardView::checkTargetStatus() {
    if (!_mapBoard) return;
    for (int slot = 1; slot <= 3; ++slot) {
        const std::size_t i = static_cast<std::size_t>(slot - 1);
        if (_mapBoard->state().targetKinds[i] == 0 || _targetDone[i]) continue;
        if (_mapBoard->isTargetDone(slot - 1)) showTargetDone(slot);
    }
}

void BoardView::showTargetDone(int slot) {
    if (slot < 1 || slot > 3) return;
    showHudWidget("targetValue" + std::to_string(slot), false);
    showHudWidget("nike_" + std::to_string(slot), true);
    _targetDone[static_cast<std::size_t>(slot - 1)] = true;
}

// Reports a slot as the player sees it: picture and amount are read back from the widgets, not
// from the board. An empty slot returns early with the other fields at their defaults.
BoardView::TargetProgress BoardView::targetProgress(int slot) {
    TargetProgress out;
    if (!_mapBoard || slot < 1 || slot > 3) return out;
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    out.kind = _mapBoard->state().targetKinds[i];
    if (out.kind == 0) return out;
    const std::string n = std::to_string(slot);
    if (auto* picture = hudWidget<ImageView>("target_pic_" + n)) out.picture = picture->getPicture().name;
    if (auto* value = hudWidget<TextBMFont>("targetValue" + n)) out.amount = value->getString();
    // Either source is enough, so a target the board already counts as met is reported as done
    // before checkTargetStatus has changed the display.
    out.done = _targetDone[i] || _mapBoard->isTargetDone(slot - 1);
    return out;
}

void BoardView::initWavePoint(int waves) {
    Node* holder = hudWidget("BoardView_img_01");
    // A single wave needs no row of points.
    if (!holder || waves <= 1) return;
    for (int i = 1; i <= waves; ++i) {
        Sprite* point = Sprite::create("pellmoorUI/images/BoardView_wave_dark.png");
        // upDateWavePoint finds the points again by this name, so the two must be changed
        // together.
        point->setName("wavePoint_" + std::to_string(i));
        // In a row right of the level's title, clear of its letters.
        point->setPosition(464.f + 30.f * static_cast<float>(i - 1), 36.f);
        holder->addChild(point);
    }
}

// Lights the point of the current wave and darkens the rest, including waves already passed. A
// number outside 1 to _waveCount leaves the row unchanged.
void BoardView::upDateWavePoint(int wave) {
    if (wave < 1 || wave > _waveCount) return;
    for (int i = 1; i <= _waveCount; ++i) {
        auto* point = dynamic_cast<Sprite*>(hudWidget("wavePoint_" + std::to_string(i)));
        if (!point) continue;
        point->setTexture(i == wave ? "pellmoorUI/images/BoardView_wave_ligth.png"
                                    : "pellmoorUI/images/BoardView_wave_dark.png");
    }
}

// --- The display's widgets -----------------------------------------------------------------------

Node* BoardView::hudWidget(const std::string& name) {
    // Searching the layout tree by name is done once per widget and the result kept. A name that
    // is not found is not remembered, so a widget added later, such as a wave point, is still
    // picked up.
    Node* layout = getLayoutRoot();
    if (!layout) return nullptr;
    auto kept = _hudWidgets.find(name);
    if (kept != _hudWidgets.end()) {
        Node* widget = kept->second.get();
        // A kept widget counts only while it still has the name and still hangs under the current
        // layout; a renamed or removed one is searched for anew.
        if (widget->getName() == name && layout->isAncestorOf(widget)) return widget;
        // The stale entry must go first, because emplace does not overwrite an existing key.
        _hudWidgets.erase(kept);
    }
    Node* widget = seekNodeByName(layout, name);
    if (widget) _hudWidgets.emplace(name, widget);
    return widget;
}

// The same text again is left alone: the loop writes the counters every tick, and laying a
// label out anew costs what the tick is otherwise spared.
void BoardView::setHudValue(const std::string& name, const std::string& text) {
    Node* node = hudWidget(name);
    // The display mixes three label classes, so each is tried in turn. A missing widget fails all
    // three casts and nothing is written.
    if (auto* bm = dynamic_cast<TextBMFont*>(node)) {
        if (bm->getString() != text) bm->setString(text);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        if (label->getString() != text) label->setString(text);
    } else if (auto* plain = dynamic_cast<Text*>(node)) {
        if (plain->getString() != text) plain->setString(text);
    }
}

void BoardView::showHudWidget(const std::string& name, bool shown) {
    if (Node* node = hudWidget(name)) node->setVisible(shown);
}

void BoardView::enableHudWidget(const std::string& name, bool on) {
    if (auto* widget = hudWidget<Widget>(name)) widget->setEnabled(on);
}

void BoardView::setHudPicture(const std::string& name, const std::string& file) {
    setPictureOf(hudWidget(name), file);
}
