/*
 * Keeps a wave's enemies in the order they were added, so a slot number is simply how many were
 * added before it, placeholders included.
 */
#include "battle/enemy_wave.h"

#include "battle/enemy_item.h"

EnemyWave* EnemyWave::create() {
    return engine::createAutoreleased<EnemyWave>();
}

void EnemyWave::addEnemyItem(EnemyItem* item) {
    _items.emplace_back(item);
}

EnemyItem* EnemyWave::getEnemyItem(int slot) const {
    return slot >= 0 && slot < getSlotCount() ? _items[static_cast<std::size_t>(slot)].get() : nullptr;
}

bool EnemyWave::hasEnemies() const {
    for (const auto& item : _items)
        if (item && item->getEnemyId() != 0) return true;
    return false;
}
