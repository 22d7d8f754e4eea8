/*
 * Sets up a node as large as the director's visible area. The size is read once, in init(), so
 * later changes aren't followed here.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() {
    return createAutoreleased<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

std::string Scene::getDescription() const {
    return "<Scene | Tag = " + std::to_string(getTag()) + ", Name = " + getName() + ">";
}

}  // namespace engine
