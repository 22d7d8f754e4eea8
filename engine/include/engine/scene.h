#pragma once
// Scene: the root of a node tree that the Director runs. Its content size is the visible size
// when it is created; like cocos, its position places the bottom-left corner (anchor (0.5,0.5),
// ignoring the anchor for position).

#include "engine/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();  // autoreleased
    bool init() override;
    std::string getDescription() const override;
};

}  // namespace engine
