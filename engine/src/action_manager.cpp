/*
 * Keeps one element per target node, holding that node's running actions, and steps them once per
 * update. _elements owns the elements and gives the walking order, while _byTarget finds an
 * element from its node, so the two must change together. While update walks the lists, a removal
 * only empties slots or clears an element's target, and compact sweeps these up after the walk.
 * Outside an update a removal takes effect at once. Emptied elements, map nodes and vectors go to
 * spare lists for the next target.
 */
#include "engine/action_manager.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace engine {

ActionManager::ActionManager(const Scheduler* scheduler) : _scheduler(scheduler) {}

ActionManager::~ActionManager() {
    // Also clears _managed, so an action that someone else still holds can be added to another
    // manager.
    removeAllActions();
}

// addAction stamps actions with this count and update compares against it, so both must read it
// here.
uint64_t ActionManager::currentUpdate() const {
    return _scheduler ? _scheduler->getUpdateCount() : _ownUpdates;
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// --- Adding and removing --------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager::addAction: null %s; not added", action ? "target" : "action");
        return;
    }
    // _managed marks an action that sits in a list. A second add would give it two slots and two
    // steps per update.
    if (action->_managed) {
        log("ActionManager::addAction: %s is already running; not added again",
            action->getDescription().c_str());
        return;
    }
    Element* element = find(target);
    // paused counts only for a new element; a target that already has actions keeps its present
    // state.
    if (!element) element = addElement(target, paused);
    action->_managed = true;
    // An action stamped 7 is passed over while the count is 7 and gets its first step at 8, so one
    // added in mid-update waits for a later update.
    action->_startAfterUpdate = currentUpdate();
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

// index must name a filled slot. Outside an update this may retire the element with its last
// action, so a caller that goes on must look the target up again.
void ActionManager::removeAt(Element& element, std::size_t index) {
    element.actions[index]->_managed = false;
    if (_updating) {
        element.actions[index] = nullptr;  // the update may be walking this list
        _needsCompact = true;
    } else {
        // Released last: freeing an action may free nodes that call back into this manager.
        RefPtr<Action> dying = std::move(element.actions[index]);
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
        eraseElementIfEmpty(&element);
    }
}

// Call only for a target that has no element: with a recycled key, insert would keep the old entry
// and the new element could not be found.
ActionManager::Element* ActionManager::addElement(Node* target, bool paused) {
    std::unique_ptr<Element> fresh;
    if (_spareElements.empty()) {
        fresh = std::make_unique<Element>();
    } else {
        fresh = std::move(_spareElements.back());
        _spareElements.pop_back();
    }
    // A spare element has no storage left if removeAllActionsFromTarget swapped it out, so it
    // takes over a kept vector.
    if (fresh->actions.capacity() == 0 && !_spareActionStorage.empty()) {
        fresh->actions.swap(_spareActionStorage.back());
        _spareActionStorage.pop_back();
    }
    fresh->target = target;
    fresh->paused = paused;
    Element* element = fresh.get();
    _elements.push_back(std::move(fresh));
    if (_spareKeys.empty()) {
        _byTarget[target] = element;
    } else {
        auto key = std::move(_spareKeys.back());
        _spareKeys.pop_back();
        key.key() = target;
        key.mapped() = element;
        _byTarget.insert(std::move(key));
    }
    return element;
}

void ActionManager::forgetTarget(const Node* target) {
    auto key = _byTarget.extract(target);
    if (key) _spareKeys.push_back(std::move(key));
}

// Later elements move down one place, so a loop over indexes must not advance after this call.
void ActionManager::retireElement(std::size_t index) {
    std::unique_ptr<Element> element = std::move(_elements[index]);
    _elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(index));
    // A target that was cleared earlier has already lost its key. By now the same address may
    // belong to a newer element, whose key must stay.
    if (element->target) forgetTarget(element->target);
    element->target = nullptr;
    element->actions.clear();  // empty by now; the storage stays for the next target
    _spareElements.push_back(std::move(element));
}

// During an update the element has to stay, since erasing it would shift the elements update is
// indexing; compact retires it later.
void ActionManager::eraseElementIfEmpty(Element* element) {
    if (_updating || !element->actions.empty()) return;
    const auto it = std::find_if(_elements.begin(), _elements.end(),
                                 [element](const std::unique_ptr<Element>& e) { return e.get() == element; });
    retireElement(static_cast<std::size_t>(it - _elements.begin()));
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->_managed) return;
    Element* element = find(action->getOriginalTarget());
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].get() == action) {
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& action : element->actions)
        if (action) action->_managed = false;
    forgetTarget(target);  // the address may be reused by a new node at once
    // The element stays in place without a target, so update skips it. An action added for the
    // same node meanwhile gets a new element at the end.
    if (_updating) {
        for (auto& action : element->actions) action = nullptr;
        element->target = nullptr;
        _needsCompact = true;
        return;
    }
    std::vector<RefPtr<Action>> dying;  // released last, as in removeAt
    dying.swap(element->actions);
    element->target = nullptr;
    eraseElementIfEmpty(element);
    // clear keeps the capacity, which is what makes the vector worth keeping.
    dying.clear();  // the release may call back into this manager
    keepActionStorage(std::move(dying));
}

void ActionManager::keepActionStorage(std::vector<RefPtr<Action>>&& storage) {
    // A piece whose actions are all stopped and started again (a hint shown anew) then finds
    // the storage of its last list instead of allocating a new one.
    constexpr std::size_t kKept = 64;
    if (storage.capacity() > 0 && _spareActionStorage.size() < kKept) _spareActionStorage.push_back(std::move(storage));
}

void ActionManager::removeAllActions() {
    // Copied first, because removing a target outside an update erases from _elements. A target
    // whose element has gone by its turn is simply not found.
    std::vector<Node*> targets;
    for (const auto& element : _elements)
        if (element->target) targets.push_back(element->target);
    for (Node* target : targets) removeAllActionsFromTarget(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Walks backwards so that an erase does not move slots still to be visited: for tag 5 in 5, 5,
    // 3, slot 1 goes and then slot 0.
    for (std::size_t i = element->actions.size(); i-- > 0;) {
        if (element->actions[i] && element->actions[i]->getTag() == tag) {
            removeAt(*element, i);
            if (!_updating && !find(target)) return;  // the element went with its last action
        }
    }
}

// --- Queries --------------------------------------------------------------------------------

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& action : element->actions)
        if (action && action->getTag() == tag) return action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(),
                      [](const RefPtr<Action>& a) { return a.get() != nullptr; }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& element : _elements)
        if (element->target) n += getNumberOfRunningActionsInTarget(element->target);
    return n;
}

// --- Pausing --------------------------------------------------------------------------------

void ActionManager::pauseTarget(Node* target) {
    // The flag lives in the element, so pausing a target without actions leaves no trace.
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

// --- Frame ----------------------------------------------------------------------------------

void ActionManager::update(float dt) {
    if (_updating) {
        log("ActionManager::update: called from inside an update; ignored");
        return;
    }
    if (!_scheduler) ++_ownUpdates;
    const uint64_t now = currentUpdate();
    _updating = true;
    // Actions may add elements during the walk, so the size is read afresh and no iterator is
    // held. Element pointers stay valid as the vector grows.
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        Element* element = _elements[i].get();
        if (!element->target || element->paused) continue;
        RefPtr<Node> keepTarget(element->target);  // an action may remove (and free) its own target
        for (std::size_t j = 0; j < element->actions.size(); ++j) {
            Action* action = element->actions[j].get();
            if (!action || action->_startAfterUpdate >= now) continue;
            // step may remove the action from the list, which would otherwise free it while it
            // runs.
            RefPtr<Action> keepAction(action);
            action->step(dt);
            if (!element->target) break;  // every action of the target was removed meanwhile
            // step may have emptied this slot, and so may stop, hence the same check before and
            // after stop.
            if (element->actions[j].get() == action && action->isDone()) {
                action->stop();
                if (element->actions[j].get() == action) removeAt(*element, j);
            }
            // A pause made by one action holds back the target's remaining actions in this same
            // update.
            if (element->paused) break;
        }
    }
    _updating = false;
    if (_needsCompact) compact();
}

void ActionManager::compact() {
    _needsCompact = false;
    for (std::size_t i = 0; i < _elements.size();) {
        Element* element = _elements[i].get();
        auto& actions = element->actions;
        actions.erase(
            std::remove_if(actions.begin(), actions.end(), [](const RefPtr<Action>& a) { return !a; }),
            actions.end());
        if (!element->target || actions.empty()) {
            // The next element slides into slot i, so i stays where it is.
            retireElement(i);
        } else {
            ++i;
        }
    }
}

}  // namespace engine
