#pragma once
// One wave of a level: its 24 enemies in cell order (slot i belongs to enemy cell i). Every slot
// holds an object; an empty cell holds an enemy with id 0 that is not alive.

#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

class EnemyItem;

class EnemyWave : public engine::Node {
public:
    static EnemyWave* create();  // autoreleased, no slots yet

    void addEnemyItem(EnemyItem* item);       // the next slot
    EnemyItem* getEnemyItem(int slot) const;  // null outside the slots filled
    int getSlotCount() const { return static_cast<int>(_items.size()); }
    bool hasEnemies() const;  // some slot holds an id other than 0

private:
    std::vector<engine::RefPtr<EnemyItem>> _items;
};
