/*
 * Creates the enemies of the battle board, draws them with their hit points and countdown, and
 * takes them through damage, attack and death. The factory picks a class by id; the constructors
 * set flags such as passive and isHostage, which later steps read instead of asking for the class.
 * A blow passes the armour table, then subHp and _subhp, which redraw the bar and start the death
 * once the hit points reach zero. An attack goes from checkAttack through attacking and
 * releaseDelaySkill to playAttackEffect, where a Skill is made and strikes. Delayed steps hold a
 * counted reference to the enemy and look the board up anew, because either may have changed
 * meanwhile.
 */
#include "battle/enemy_item.h"

#include <algorithm>
#include <cmath>

#include "base/game_custom_event.h"
#include "foundation/sound_mgr.h"
#include "battle/battle_art.h"
#include "battle/enemy_board.h"
#include "battle/enemy_grid.h"
#include "battle/skill.h"
#include "board/map_item.h"
#include "board/random.h"
#include "engine/action.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/progress_timer.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "player/user_data.h"

namespace {

constexpr float kHitInterval = 0.3f;  // seconds between the hits of one subHp
constexpr float kDeathFade = 0.2f;    // seconds the dying enemy shrinks and fades
constexpr int kGranaryGold = 5;
constexpr const char* kShieldBuff = "shield";
constexpr const char* kBadgeFont = "pellmoorUI/images/fnt/num7.fnt";
constexpr float kHpNumberScale = 0.5f;    // the font's 28 pixels to the bar's 14
constexpr float kCountdownScale = 0.62f;
constexpr float kFigureLift = 10.f;  // points per cell the figure stands above its cells' middle

void playSound(Sound sound) {
    SoundMgr::getInstance()->playSound(sound);
}

// Asked for at each use rather than stored, since many callers run from timers. They check the
// result for null.
EnemyBoard* liveBoard() {
    return EnemyBoard::getInstance();
}

void removeChildIfThere(engine::Node* node, const std::string& name) {
    if (engine::Node* child = node->getChildByName(name)) child->removeFromParent();
}

engine::Size windowSize() {
    return engine::Director::getInstance()->getWinSize();
}

// The puzzle board's effect layer, or the enemy board's while there is none.
engine::Node* puzzleEffectLayer(EnemyBoard* board) {
    engine::Node* layer = board->board().boardEffectLayer();
    return layer ? layer : board->getEffectLayer();
}

// T's constructor has run before initItem is called, so the flags it sets already decide which
// picture and armour initItem chooses.
template <class T>
EnemyItem* makeEnemy(int id, int modelId) {
    return makeAutoreleased<T>(
        [id, modelId](T* item) { return item->Node::init() && item->initItem(id, modelId); });
}

// Both actions run at once over the same time. The cast gives the two branches a common type, as
// FadeIn and FadeOut pointers do not convert to each other.
engine::ActionInterval* fadeAndMove(float seconds, engine::Point to, bool in) {
    engine::FiniteTimeAction* fade =
        in ? static_cast<engine::FiniteTimeAction*>(engine::FadeIn::create(seconds))
           : engine::FadeOut::create(seconds);
    return engine::Spawn::create(engine::MoveTo::create(seconds, to), fade);
}

}  // namespace

// --- Creation ---------------------------------------------------------------------------------------

EnemyItem* EnemyItem::create(int id) {
    return create(id, 0);
}

EnemyItem* EnemyItem::create(int id, int modelId) {
    return makeEnemy<EnemyItem>(id, modelId);
}

EnemyItem::EnemyItem() = default;

// A waiting strike can hold the skill longer than the enemy lives. Clearing the skill's item keeps
// it from pointing at a destroyed enemy.
EnemyItem::~EnemyItem() {
    if (skill) {
        skill->setItem(nullptr);
        skill = nullptr;
    }
}

// Id 0 makes an empty place holder: it succeeds, but is not alive and has no picture, so clear
// ignores it.
bool EnemyItem::initItem(int id, int modelId) {
    if (id == 0) {
        _alive = false;
        return true;
    }
    _enemyId = id;
    // Ids above 5 keep the armour class their constructor left.
    if (id >= 1 && id <= 3) armourClass = 1;
    if (id == 4 || id == 5) armourClass = 2;
    bossModelId = modelId;

    // A boss is drawn by its model, so modelId 3 loads boss_3.csb, and another fighter by its id.
    // Hostages share the layout of enemy 7, even with id 6. The other passive enemies leave the
    // name empty and get a plain picture below.
    std::string layout;
    if (!passive)
        layout = isBoss ? "export/enemyitem/boss_" + std::to_string(modelId) + ".csb"
                        : "export/enemyitem/enemy/enemy_" + std::to_string(id) + ".csb";
    else if (isHostage)
        layout = "export/enemyitem/enemy/enemy_7.csb";

    if (!layout.empty()) {
        picture = createLayout(layout);
        timeline = timelineOf(picture);
        if (timeline && timeline->IsAnimationInfoExists("root")) timeline->play("root", true);
        // Without its layout the enemy still stands, fights and dies; it only shows nothing.
        if (!picture) picture = engine::Node::create();
        picture->setName("enemyItemSprite");
        addChild(picture);
    } else {
        picture = engine::Sprite::create("res/enemy_" + std::to_string(id) + ".png");
        picture->setName("enemyItemSprite");
        // Depth 2 puts the picture under the fire and the bar's frame at 3, the bar at 4 and the
        // number at 5.
        addChild(picture, 2);
    }
    return true;
}

EnemyItem_7::EnemyItem_7() {
    isHostage = true;
    passive = true;
    armourClass = 4;
}

EnemyItem_8::EnemyItem_8() {
    passive = true;
    skipsWaveCheck = true;
    armourClass = 3;
}

EnemyItem_9::EnemyItem_9() {
    passive = true;
    skipsWaveCheck = true;
    armourClass = 3;
}

// Only a granary that was destroyed sounds: the waves' unused objects go quietly at the end.
EnemyItem_9::~EnemyItem_9() {
    if (_enemyId == 9 && !_alive) playSound(Sound::BoxAppearGold);
}

EnemyItem_10::EnemyItem_10() {
    passive = true;
    skipsWaveCheck = true;
    armourClass = 3;
}

EnemyItem_11::EnemyItem_11() {
    isBoss = true;
}

EnemyItem* createEnemyItem(int id, int modelId) {
    return ItemFactory::createEnemyItem(id, modelId);
}

// Ids 6 and 7 share a class but keep their own id. An unknown id, such as 12, becomes the empty
// enemy of id 0.
EnemyItem* ItemFactory::createEnemyItem(int id, int modelId) {
    switch (id) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            return makeEnemy<EnemyItem>(id, modelId);
        case 6:
        case 7:
            return makeEnemy<EnemyItem_7>(id, modelId);
        case 8:
            return makeEnemy<EnemyItem_8>(id, modelId);
        case 9:
            return makeEnemy<EnemyItem_9>(id, modelId);
        case 10:
            return makeEnemy<EnemyItem_10>(id, modelId);
        case 11:
            return makeEnemy<EnemyItem_11>(id, modelId);
        default:
            return makeEnemy<EnemyItem>(0, modelId);
    }
}

// --- Looks ------------------------------------------------------------------------------------------

int EnemyItem::sizeStep() const {
    // The result is the side of the enemy's block in cells, and bar, badge, fire and figure lift
    // are all scaled by it.
    switch (_st) {
        case ENEMY_ST_4:
            return 2;
        case ENEMY_ST_9:
            return 3;
        default:
            return 1;
    }
}

// The first call fixes maxHp and builds the bar; later calls change the current value without
// redrawing. The bar's width comes from sizeStep, so _st must be set before the first call.
void EnemyItem::setHP(int hp) {
    _hp = hp;
    if (_hpSet) return;
    _hpSet = true;
    maxHp = hp;
    if (_enemyId >= 1) buildHpBar();
}

// The bar lies under the figure, across its cells, with the hit points on it; a hostage's is
// blue. Cages, granaries and barricades show the damage as fire instead.
void EnemyItem::buildHpBar() {
    const int s = sizeStep();
    auto* bar = engine::ProgressTimer::create(
        engine::Sprite::create("res/hpBar_" + std::to_string(isHostage ? 4 : s) + ".png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    // Change rate (1, 0) with the midpoint at x 0 lets the bar shrink sideways towards its left
    // end.
    bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    bar->setMidpoint(engine::Vec2(0.f, 0.f));
    bar->setPercentage(100.f);
    auto* frame = engine::Sprite::create("res/hpBoard_" + std::to_string(s) + ".png");
    // Half a cell is 36 points, so -36 * s is the lower edge of the block. With a frame 14 high
    // and s = 2 the centre lies at -72 + 7 + 1 = -64, one point above that edge.
    const engine::Point at(0.f, -36.f * s + frame->getContentSize().height / 2.f + 1.f);
    frame->setPosition(at);
    bar->setPosition(at);
    addChild(frame, 3, "spBoard");
    addChild(bar, 4, "hpBar");
    engine::Label* number = engine::Label::createWithBMFont(kBadgeFont, std::to_string(_hp));
    number->setScale(kHpNumberScale);
    number->setPosition(at);
    addChild(number, 5, "hpNumber");
    // The parts are hidden, not left out, so showHitPoints and setBossName still find them by
    // name.
    if (_enemyId >= 8 && _enemyId <= 10) {
        frame->setVisible(false);
        bar->setVisible(false);
        number->setVisible(false);
    }
}

void EnemyItem::showHitPoints() {
    // The casts avoid integer division, which would give 0 for anything below full: 30 of 120 must
    // show 25 percent. Enemies without a bar are passed over.
    if (auto* bar = getChildByName<engine::ProgressTimer*>("hpBar"))
        bar->setPercentage(maxHp > 0 ? static_cast<float>(_hp) / static_cast<float>(maxHp) * 100.f : 0.f);
    if (auto* number = getChildByName<engine::Label*>("hpNumber")) number->setString(std::to_string(_hp));
}

// A red badge at the figure's top right counts the player's moves until its skill fires.
void EnemyItem::showSkillCountdown() {
    // Passive enemies, those without a skill and counts below 1 lose their badge. Otherwise an
    // existing badge is reused and just its number changes.
    if (passive || _skill == 0 || _skillCdTime < 1) {
        removeChildIfThere(this, "skillCountdown");
        return;
    }
    auto* badge = getChildByName<engine::Sprite*>("skillCountdown");
    if (!badge) {
        badge = engine::Sprite::create("res/skill_countdown.png");
        // The badge's right edge meets the edge of the block: a badge 20 wide on a one-cell enemy
        // is centred at 36 - 10 = 26.
        const float corner = 36.f * static_cast<float>(sizeStep()) - badge->getContentSize().width / 2.f;
        badge->setPosition(corner, corner);
        addChild(badge, 6, "skillCountdown");
        engine::Label* turns = engine::Label::createWithBMFont(kBadgeFont, "");
        turns->setScale(kCountdownScale);
        turns->setPosition(badge->getContentSize().width / 2.f, badge->getContentSize().height / 2.f);
        badge->addChild(turns, 1, "turns");
    }
    if (auto* turns = badge->getChildByName<engine::Label*>("turns")) turns->setString(std::to_string(_skillCdTime));
}

// The layouts show their figures at three cells; a plain picture (cage, granary, barricade) is
// one cell. Either way the figure covers exactly the cells it stands on.
// The figure stands a little up in its cells, so that its feet stay clear of the bar.
void EnemyItem::fitPictureToCells() {
    if (!picture) return;
    // A layout is not a Sprite, and neither is the empty node that replaces a failed one, so both
    // take the layout scales. A plain picture is multiplied by the block's side.
    if (isBoss || dynamic_cast<engine::Sprite*>(picture) == nullptr)
        setItemSprite(_st);
    else
        picture->setScale(static_cast<float>(sizeStep()));
    // Ids 8 to 10 show no bar and stay centred; the others rise 10, 20 or 30 points by size.
    if (_enemyId < 8 || _enemyId > 10) picture->setPositionY(kFigureLift * static_cast<float>(sizeStep()));
}

void EnemyItem::setItemSprite(EnemyST st) {
    if (!picture) return;
    // Full scale fills three cells, so two cells take about two thirds and one cell about a third.
    switch (st) {
        case ENEMY_ST_4:
            picture->setScale(0.7f);
            break;
        case ENEMY_ST_9:
            picture->setScale(1.0f);
            break;
        default:
            picture->setScale(0.35f);
            break;
    }
}

void EnemyItem::setBossName() {
    engine::Node* board = getChildByName("spBoard");
    auto* plate = engine::Sprite::create("enemyInfo/bossnameob_" + std::to_string(bossNameId) + ".png");
    plate->setName("bossName");
    plate->setPosition(board ? board->getPositionX() : 0.f, 44.f);
    addChild(plate);
}

// --- Damage -----------------------------------------------------------------------------------------

int EnemyItem::realAtkFor(int armour, int attack, int kind) {
    // Percent added to (or, negative, taken from) the attack; kImmune and the heal are marked.
    constexpr int kImmuneMark = 1000, kHealMark = 2000;
    // Rows are armour classes 1 to 4, columns kinds 1 to 5. Class 2 hit by kind 2 takes 30 percent
    // more, so an attack of 100 becomes 130.
    static const int kTable[4][5] = {
        {0, 0, 0, 10, 20},
        {10, 30, 30, 0, 0},
        {20, -10, kImmuneMark, 20, 0},
        {0, 0, 0, kImmuneMark, kHealMark},
    };
    // An armour class or kind outside the table leaves the attack unchanged; the check also guards
    // the index.
    if (armour < 1 || armour > 4 || kind < 1 || kind > 5) return attack;
    const int percent = kTable[armour - 1][kind - 1];
    // The marks must be caught before the arithmetic, or they would be applied as percentages. A
    // heal is returned as negative damage, which _subhp then adds to the hit points.
    if (percent == kImmuneMark) return kImmune;
    if (percent == kHealMark) return -attack;
    const double a = attack;
    // The cast drops the fraction: 15 with 30 percent more is 19.5 and gives 19.
    return static_cast<int>(a + a * (percent / 100.0));
}

int EnemyItem::getRealAtk(int attack, int kind) const {
    return realAtkFor(armourClass, attack, kind);
}

// An immune enemy is left before subHp, so it shows neither a number nor a wobble.
void EnemyItem::blow(int attack, int kind) {
    const int damage = getRealAtk(attack, kind);
    if (damage != kImmune) subHp(damage, 1);
}

void EnemyItem::subHp(int value, int hits) {
    if (hits < 1) return;
    _subhp(value);
    // Later hits are timed on the enemy itself: once it has died and left the board they are gone,
    // and _subhp ignores any that still arrive.
    for (int i = 1; i < hits; ++i) {
        engine::RefPtr<EnemyItem> keep(this);
        runAction(
            engine::Sequence::create(engine::DelayTime::create(kHitInterval * i),
                                     engine::CallFunc::create([keep, value]() { keep->_subhp(value); })));
    }
}

void EnemyItem::_subhp(int value) {
    // An enemy at zero takes neither late hits nor heals, so it can't be revived while it fades.
    if (_hp < 1) return;
    // A shield stops damage alone; a heal, being negative, passes through.
    if (value > 0 && _buff && _buff->name == kShieldBuff && _buff->turns > 0) return;
    // The number shows the whole value, even when fewer hit points are left.
    showFloatingNumber(value);
    if (_hp > 0) _hp -= value;
    // Zero is the floor for everyone, while the ceiling holds for hostages: one at 90 of 100
    // healed by 20 ends at 100.
    _hp = std::max(_hp, 0);
    if (isHostage) _hp = std::min(_hp, maxHp);
    if (_enemyId == 9 || _enemyId == 10) showFire();
    showHitPoints();
    checkSingleTargetBox();
    if (_hp < 1)
        clear(0);
    else
        wobble();
}

void EnemyItem::showFloatingNumber(int value) {
    EnemyBoard* board = liveBoard();
    engine::Node* layer = board ? board->battleEffectLayer() : nullptr;
    if (!layer) return;
    const std::string layout = value > 0
                                   ? "export/hp/reduceHpAnimotion_" + std::to_string(random(1, 4)) + ".csb"
                                   : "export/hp/addHpAnimotion.csb";
    // The number belongs to the board's layer, so it neither shrinks nor leaves with a dying
    // enemy. Its place, half a cell above the enemy's centre, therefore has to go through world
    // space.
    const engine::Point at = layer->convertToNodeSpace(convertToWorldSpace(engine::Point(0.f, 36.f)));
    engine::Node* number = playLayoutOnce(layer, layout, at, 0);
    if (!number) return;
    if (auto* label = dynamic_cast<engine::TextBMFont*>(number->seekByName("BitmapFontLabel_1")))
        label->setString(value > 0 ? "-" + std::to_string(value) : "+" + std::to_string(-value));
}

void EnemyItem::showFire() {
    removeChildIfThere(this, "effect");
    engine::Node* fire = createLayout("export/item/LiangCangFire.csb");
    engine::ActionTimeline* burning = timelineOf(fire);
    if (!burning) return;
    // Multiplying first keeps the thirds in integer division. With maxHp 90, 70 points give h = 2
    // and frames 1 to 32, 45 give 1 and frames 33 to 64, and 20 give 0 and frames 65 to 96. Full
    // health would give 3 and is clamped to 2.
    const int h = maxHp > 0 ? std::clamp(3 * _hp / maxHp, 0, 2) : 0;
    fire->setScale(static_cast<float>(sizeStep()));
    fire->setPosition(picture ? picture->getPosition() : engine::Point());
    addChild(fire, 3, "effect");
    burning->gotoFrameAndPlay((2 - h) * 32 + 1, (3 - h) * 32, true);
}

void EnemyItem::wobble() {
    // The scales are absolute and end at 1, so repeated hits do not add up to a lasting
    // distortion.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.01f, 1.0f, 1.25f),
                                       engine::ScaleTo::create(0.01f, 1.2f, 0.8f),
                                       engine::ScaleTo::create(0.01f, 1.0f)));
}

void EnemyItem::checkSingleTargetBox() {
    EnemyBoard* board = liveBoard();
    if (!board || maxHp <= 0) return;
    BoardUnderAttack& puzzle = board->board();
    const int kind = puzzle.firstTargetKind();
    // The puzzle's first target must be of this enemy's sort, and the battle must have begun with
    // exactly one of them. With several, checkManyTargetsBox decides at a death instead.
    const bool single = (kind == 2 && board->bossInit == 1 && isBoss) ||
                        (kind == 4 && board->cageInit == 1 && _enemyId == 8) ||
                        (kind == 9 && board->granaryInit == 1 && _enemyId == 9);
    // The cast keeps the fraction, so 49 of 100 passes and 50 does not.
    if (single && static_cast<double>(_hp) / maxHp < 0.5 && puzzle.checkDropBox()) puzzle.setDropBoxPending();
}

void EnemyItem::checkManyTargetsBox() {
    EnemyBoard* board = liveBoard();
    if (!board) return;
    BoardUnderAttack& puzzle = board->board();
    const int kind = puzzle.firstTargetKind();
    // This looks at the target kind and the starting counts, not at the enemy that died.
    const bool many = (kind == 2 && board->bossInit > 1) || (kind == 4 && board->cageInit > 1) ||
                      (kind == 9 && board->granaryInit > 1);
    if (many && puzzle.checkDropBox()) puzzle.setDropBoxPending();
}

// --- Death ------------------------------------------------------------------------------------------

void EnemyItem::clear(int /*state*/) {
    // A second call stops here, so a death is counted and its cells are freed once.
    if (!_alive) return;
    engine::RefPtr<EnemyItem> keep(this);
    // The callback's own reference keeps the enemy in existence until onClearDone has run, even if
    // it leaves the board earlier.
    if (_grid) _grid->playClearEffect(this, [keep]() { keep->onClearDone(); });
    runAction(
        engine::Spawn::create(engine::ScaleTo::create(kDeathFade, 0.f), engine::FadeOut::create(kDeathFade)));
    if (_grid) _grid->free();
    // A large enemy also occupies cells besides its anchor; negative entries are unused places.
    // The cells are freed at once, before the fade ends.
    for (int& cell : coveredCells) {
        if (cell < 0) continue;
        if (EnemyBoard* board = liveBoard())
            if (EnemyGrid* grid = board->getGrid(cell)) grid->free();
    }
    // The node stays on the board while it fades, so an attack already under way learns of the
    // death from this flag.
    _alive = false;
    countDeath();
    if (isHostage) playHostageDeath();
    checkManyTargetsBox();
}

void EnemyItem::countDeath() {
    EnemyBoard* board = liveBoard();
    if (!board) return;
    if (isHostage) {
        // Hostages are counted by wave. The clamp keeps the index between 0 and 2, so wave 3 would
        // count in the last entry.
        int& left = board->hostagesLeft[static_cast<std::size_t>(std::clamp(board->currentWave, 0, 2))];
        --left;
        return;
    }
    switch (_enemyId) {
        case 8:
            --board->cageLeft;
            break;
        case 9:
            --board->granaryLeft;
            break;
        case 10:
            --board->woodenLeft;
            break;
        case 11:
            --board->bossLeft;
            break;
        default:
            --board->normalLeft;
            break;
    }
}

void EnemyItem::playHostageDeath() {
    playSound(Sound::PmDead);
    EnemyBoard* board = liveBoard();
    if (!board) return;
    engine::Node* layer = puzzleEffectLayer(board);
    const engine::Size win = windowSize();
    auto* flash = engine::Sprite::create("res/red_mask.png");
    // Positions are worked out in window coordinates and converted, since the layer may have an
    // origin of its own.
    flash->setPosition(toNodeSpace(layer, engine::Point(win.width / 2.f, win.height / 2.f)));
    flash->setOpacity(0);
    flash->runAction(engine::Sequence::create(engine::FadeIn::create(0.36f), engine::DelayTime::create(0.24f),
                                              engine::FadeOut::create(0.36f), engine::RemoveSelf::create()));
    layer->addChild(flash);
    auto* banner = engine::Sprite::create("res/people_die_word.png");
    banner->setPosition(toNodeSpace(layer, engine::Point(win.width / 2.f, -52.f)));
    banner->setOpacity(0);
    // The banner rises from 52 points below the window, rests, and leaves over the top. In a
    // window 900 high it rests at 500 - 50 = 450.
    banner->runAction(engine::Sequence::create(
        fadeAndMove(0.32f, toNodeSpace(layer, engine::Point(win.width / 2.f, win.height * 5.f / 9.f - 50.f)),
                    true),
        engine::DelayTime::create(0.96f),
        fadeAndMove(0.2f, toNodeSpace(layer, engine::Point(win.width / 2.f, win.height + 52.f)), false),
        engine::RemoveSelf::create()));
    layer->addChild(banner, 3);
}

void EnemyItem::onClearDone() {
    if (skill) {
        // Its attack clip will not end now: the skill ends without striking.
        engine::RefPtr<Skill> pending = skill;
        // The local reference keeps the skill alive should finish come back through skillEnded,
        // which empties the member.
        pending->finish();
    }
    EnemyBoard* board = liveBoard();
    if (board) {
        board->deathPending = true;
        board->stage().markTargetsChanged();
    }
    // The gold is paid even without a board; just the picture needs one. That picture hangs on the
    // effect layer because the enemy itself is removed below.
    if (_enemyId == 9) {
        UserData::getInstance()->addGold(kGranaryGold);
        if (board && _grid) {
            auto* award = engine::Sprite::create("res/enemyItem_9_award.png");
            award->setPosition(
                toNodeSpace(board->getEffectLayer(), _grid->convertToWorldSpace(engine::Point())));
            award->setScale(0.1f);
            award->runAction(engine::Sequence::create(
                engine::ScaleTo::create(0.24f, 1.2f), engine::ScaleTo::create(0.28f, 1.0f),
                engine::DelayTime::create(0.3f),
                engine::Spawn::create(engine::MoveBy::create(0.24f, engine::Vec2(0.f, 72.f)),
                                      engine::FadeTo::create(0.24f, 56)),
                engine::RemoveSelf::create()));
            board->getEffectLayer()->addChild(award);
        }
    }
    // This comes last, as the steps above still use the enemy and its grid.
    removeFromParent();
}

// --- Buffs ------------------------------------------------------------------------------------------

void EnemyItem::setBuff(const _EnemyBuff& buff) {
    // A new buff replaces the old one, so the old picture goes first. Picture and sound do not
    // depend on the buff's name, whereas the damage block in _subhp does.
    removeChildIfThere(this, "shield");
    _buff = std::make_unique<_EnemyBuff>(buff);
    if (engine::Node* shield = loopLayout("export/prop/toolEffect_hudun.csb")) addChild(shield, 0, "shield");
    playSound(Sound::UseShield);
}

void EnemyItem::updateBuffs() {
    if (!_buff) return;
    // A buff of 2 turns survives the first call and is removed by the second.
    if (--_buff->turns > 0) return;
    _buff.reset();
    removeChildIfThere(this, "shield");
}

// --- Attack cycle -----------------------------------------------------------------------------------

void EnemyItem::checkAttackTip() {
    if (!isBoss) return;
    removeChildIfThere(this, "attackTip");
    // At 2 the next checkAttack lowers the count to 1, and the one after that reports the attack.
    // The old tip is already gone, so it does not outlast its turn.
    if (_skillCdTime != 2) return;
    if (engine::Node* tip = loopLayout("export/enemy/attackTip.csb")) {
        tip->setPosition(0.f, -36.f);
        addChild(tip, -1, "attackTip");
    }
}

// The count stays at 1 when the attack is due; playAttackEffect restarts it from the skill's
// cooldown. Starting at 3, two calls lower it to 2 and 1, and the third returns true.
bool EnemyItem::checkAttack() {
    if (_skillCdTime == 1 && !passive) return true;
    --_skillCdTime;
    showSkillCountdown();
    return false;
}

void EnemyItem::attacking() {
    if (passive) return;
    EnemyBoard* board = liveBoard();
    if (!board) return;
    // The attack is counted and the lock set before any delay, so the board knows of it during the
    // wait. playAttackEffect undoes the lock.
    ++board->attacksInFlight;
    board->board().setOpLock();
    if (attackDelay <= 0.f) {
        releaseDelaySkill();
        return;
    }
    // Timed on the enemy board, which outlives a death in the meantime; playAttackEffect checks.
    engine::RefPtr<EnemyItem> keep(this);
    board->runAction(
        engine::Sequence::create(engine::DelayTime::create(attackDelay),
                                 engine::CallFunc::create([keep]() { keep->releaseDelaySkill(); })));
}

void EnemyItem::releaseDelaySkill() {
    EnemyBoard* board = liveBoard();
    if (!board) return;
    engine::RefPtr<EnemyItem> keep(this);
    // The attack goes on from the effect's callback, so that callback must run for the lock to be
    // released.
    board->board().playSkillEffect(getTypeBySkill(_skill), [keep]() { keep->playAttackEffect(); });
}

void EnemyItem::endAttackWithoutSkill() {
    // An attack that has no skill object, or whose enemy died first, reports its end here.
    if (EnemyBoard* board = liveBoard()) board->attackEnded();
}

void EnemyItem::playAttackEffect() {
    EnemyBoard* board = liveBoard();
    if (!board) return;
    // The lock is released before the check for death, so an enemy that died during the delay does
    // not leave the puzzle locked.
    board->board().unsetOpLock();
    if (!_alive) {
        endAttackWithoutSkill();
        return;
    }
    const bool hasClip = timeline && timeline->IsAnimationInfoExists("attack");
    if (hasClip) timeline->play("attack", false);
    engine::RefPtr<Skill> made = SkillFactory::createSkill(_skill);
    if (made) {
        skill = made;
        // The countdown restarts when the skill is made, not when it strikes, so the badge shows
        // the new count during the clip.
        _skillCdTime = made->getCooldown();
        made->setItem(this);
        showSkillCountdown();
    }
    if (isBoss) GameCustomEvent::getInstance()->dispatch("EnemyItemAttack", board->currentWave);
    if (!made) {
        endAttackWithoutSkill();
        return;
    }
    // The strike holds its own reference to the skill, which stays valid after the member is
    // emptied.
    auto strike = [made, this]() {
        if (timeline) {
            // The callback is cleared before the looping clip starts, or each round of that loop
            // would strike again.
            timeline->clearLastFrameCallFunc();
            timeline->play("root", true);
        }
        // A skill ended by onClearDone, or no longer tied to this enemy, does not strike.
        if (!made->hasEnded() && made->getItem() == this) made->attack();
    };
    // With an attack clip the strike waits for its last frame; without one it follows at once.
    if (hasClip)
        timeline->setLastFrameCallFunc(strike);
    else
        strike();
}

void EnemyItem::skillEnded(Skill* ended) {
    // The comparison keeps the end of an older skill from dropping a newer one.
    if (skill.get() == ended) skill = nullptr;
}

int EnemyItem::getTypeBySkill(EnemySkill id) {
    // Ids 1 to 12 go in threes to types 11 to 14, and 13 to 39 in nines to 15 to 17. So id 4 gives
    // 3 / 3 + 11 = 12, and id 22 gives 9 / 9 + 15 = 16. Other ids outside the ranges give 0.
    if (id >= 1 && id <= 12) return (id - 1) / 3 + 11;
    if (id >= 13 && id <= 39) return (id - 13) / 9 + 15;
    if (id >= 40 && id <= 42) return 18;
    return 0;
}

// --- Finding ----------------------------------------------------------------------------------------

EnemyItem* EnemyItem::find(int /*kind*/) {
    // An ordinary enemy stops an attack of any kind.
    return this;
}

EnemyItem* EnemyItem_10::find(int kind) {
    // Kinds 3 and 5 pass through to the cell above, where the search goes on and may pass another
    // barricade. In the top row, or without a cell, nothing is reached and the result is null.
    if (kind != 3 && kind != 5) return this;
    EnemyGrid* above = getEnemyGrid() ? getEnemyGrid()->up() : nullptr;
    return above ? above->find(kind) : nullptr;
}
