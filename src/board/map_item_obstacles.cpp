// The obstacle pieces 6..11 and the factory that makes every piece class.
#include "board/map_board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "engine/action.h"
#include "player/user_data.h"

namespace {

// Without a board this does nothing, so callers need no check of their own. The effect goes into
// the board's effect layer at the piece's position, which lets it play on after the piece has been
// removed.
void playEffect(MapItem* piece, const std::string& layout) {
    MapBoard* board = MapBoard::getInstance();
    if (board) playLayoutOnce(board->state().effectLayer, layout, piece->getPosition(), 0, {});
}

// numberedPicture(8, 2) gives "res/item_8_2.png".
std::string numberedPicture(int id, int n) {
    return "res/item_" + std::to_string(id) + "_" + std::to_string(n) + ".png";
}

}  // namespace

// --- Metal and flame blocks: the base clear with their own effects ------------------------------

bool MapItem_6::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

bool MapItem_7::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

// --- Crate ----------------------------------------------------------------------------------------

bool MapItem_8::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

// The plain picture stands for a full count of 3; other counts use a numbered one, so 2 shows
// "res/item_8_2.png". It draws on viewNode, so it can be called only after init has succeeded.
void MapItem_8::setCnt(int n) {
    cnt = n;
    viewNode->setPicture(n == 3 ? "res/item_" + std::to_string(itemId) + ".png" : numberedPicture(itemId, n));
}

// Each hit plays the effect and uses up one count: a crate at 3 goes to 2, then 1, and the third
// hit destroys it.
bool MapItem_8::clear(int) {
    playEffect(this, "export/item/XiaoChuEffect_MuZhi.csb");
    if (cnt <= 1) {
        // Destroyed: no score. The crate took no lock for this hit, so it releases none.
        engine::RefPtr<MapItem> keep(this);
        // The reference held by keep lasts to the end of this block, so grid and the piece's
        // methods can still be used once the cell and the parent have let go.
        grid->setItem(nullptr);
        grid->occupied = false;
        noteChanged();
        removeFromParent();
        return true;
    }
    --cnt;
    viewNode->setPicture(numberedPicture(itemId, cnt));
    return true;
}

// --- Granary --------------------------------------------------------------------------------------

bool MapItem_9::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

// While hits stays above 0 a hit only changes the fire. The hit that brings it to 0 empties the
// cell at once, but the cell stays marked occupied until the 0.2 s shrink ends and onClearDone
// runs.
bool MapItem_9::clear(int) {
    MapBoard* board = MapBoard::getInstance();
    --hits;
    if (hits > 0) {
        // Burning: frames 33..64 after the first hit, 65..96 after the second.
        removeNamedChild(viewNode, "fire");
        const bool firstHit = hits == 2;
        engine::Node* fire =
            loopLayout("export/item/LiangCangFire.csb", firstHit ? 33 : 65, firstHit ? 64 : 96);
        fire->setPosition(viewNode->getContentSize().width / 2.f, viewNode->getContentSize().height / 2.f);
        // The name lets the next hit find and remove this loop before it adds its own, so two
        // fires never burn together.
        viewNode->addChild(fire, 1, "fire");
        return true;
    }
    // Taken only on the destroying hit and released in onClearDone, so the board stays locked
    // while the piece shrinks.
    board->setOpLock();
    MapGrid* cell = grid;
    cell->setItem(nullptr);
    cell->playClearEffect({});
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.2f, 0.f), engine::FadeOut::create(0.2f)),
        engine::CallFunc::create([this]() { onClearDone(BUFF_NONE); })));
    // The award belongs to the effect layer, not to the piece, because it outlives it: it appears
    // at 0.16 s, while the piece goes at about 0.2 s, and it removes itself after 1.22 s.
    auto* award = BoardSprite::create("res/item_9_award.png");
    award->setPosition(cell->getPosition());
    award->setScale(0.1f);
    award->setVisible(false);
    award->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.16f), engine::Show::create(), engine::ScaleTo::create(0.24f, 1.2f),
        engine::ScaleTo::create(0.28f, 1.f), engine::DelayTime::create(0.3f),
        engine::Spawn::create(engine::MoveBy::create(0.24f, engine::Vec2(0.f, 72.f)),
                              engine::FadeTo::create(0.24f, 56)),
        engine::RemoveSelf::create()));
    board->state().effectLayer->addChild(award);
    return true;
}

// The cell is freed and the change noted before the lock is released, so whatever resumes then
// finds the cell empty. The piece leaves its parent last.
void MapItem_9::onClearDone(MapItemBuff) {
    engine::RefPtr<MapItem> keep(this);
    MapBoard* board = MapBoard::getInstance();
    grid->occupied = false;
    noteChanged();
    board->unsetOpLock();
    board->onGranaryCleared();
    UserData::getInstance()->addExp(5);
    removeFromParent();
}

// --- Poison ---------------------------------------------------------------------------------------

bool MapItem_10::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

// One hit is enough, and it scores 20. No animation is waited for: onClearDone is called directly,
// so the lock taken here is released again before this returns.
bool MapItem_10::clear(int) {
    MapBoard* board = MapBoard::getInstance();
    board->setOpLock();
    grid->addScore(20);
    playEffect(this, "export/item/XiaoChuEffect_DuShui.csb");
    grid->setItem(nullptr);
    onClearDone(BUFF_NONE);
    return true;
}

// The board is told of the removal while the lock is still held; only then is the lock given back.
void MapItem_10::onClearDone(MapItemBuff) {
    engine::RefPtr<MapItem> keep(this);
    MapBoard* board = MapBoard::getInstance();
    grid->occupied = false;
    noteChanged();
    board->onPitchRemoved();
    board->unsetOpLock();
    removeFromParent();
}

// --- Wooden crate ---------------------------------------------------------------------------------

bool MapItem_11::init(int id, MapItemBuff buff) {
    if (!MapItem::init(id, buff)) return false;
    alive = false;
    return true;
}

// Here the plain picture is the last stage, not the first: 3 shows "res/item_11_3.png", 2 shows
// "res/item_11_2.png", and 1 or less shows "res/item_11.png".
void MapItem_11::setCnt(int n) {
    cnt = n;
    viewNode->setPicture(n >= 2 ? numberedPicture(itemId, n) : "res/item_" + std::to_string(itemId) + ".png");
}

bool MapItem_11::clear(int) {
    playEffect(this, "export/item/XiaoChuEffect_MuZhi.csb");
    if (cnt <= 1) {
        grid->setItem(nullptr);
        onClearDone(BUFF_NONE);
        return true;
    }
    // Reached only with cnt at 2 or more, so the new count is at least 1 and setCnt picks the
    // matching picture.
    setCnt(cnt - 1);
    return true;
}

void MapItem_11::onClearDone(MapItemBuff) {
    // Destroyed: no score; like the crate, no lock was taken for the hit, so none is released.
    engine::RefPtr<MapItem> keep(this);
    grid->occupied = false;
    noteChanged();
    removeFromParent();
}

// --- Factory --------------------------------------------------------------------------------------

MapItem* ItemFactory::createItem(int id, MapItemBuff buff, int count) {
    switch (id) {
        case 6:
            return engine::createAutoreleased<MapItem_6>(id, buff);
        case 7:
            return engine::createAutoreleased<MapItem_7>(id, buff);
        case 8: {
            auto* crate = engine::createAutoreleased<MapItem_8>(id, buff);
            // A count of 0 or less means none was given, and the crate starts full at 3. If
            // creation failed, null is returned to the caller.
            if (crate) crate->setCnt(count > 0 ? count : 3);
            return crate;
        }
        case 9:
            return engine::createAutoreleased<MapItem_9>(id, buff);
        case 10:
            return engine::createAutoreleased<MapItem_10>(id, buff);
        case 11:
            return engine::createAutoreleased<MapItem_11>(id, buff);
        default:
            // Ids outside 6..11 all end here; none is rejected.
            return engine::createAutoreleased<MapItemBase>(id, buff);
    }
}
