#pragma once
// ActionManager: steps the running actions of every node once per frame. The Director owns one
// and schedules it on its Scheduler at PRIORITY_SYSTEM. Targets step in the order they got their
// first action, a target's actions in the order they were added. A node's actions stop with the
// node (removed with cleanup, or destroyed). See action.h for when a new action first steps.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Action;
class Node;
class Scheduler;

class ActionManager {
public:
    // scheduler: whose update count decides when a new action may first step; null counts the
    // manager's own updates instead (standalone use).
    explicit ActionManager(const Scheduler* scheduler = nullptr);
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // --- Adding and removing ----------------------------------------------------------------
    // Starts action on target (startWithTarget now). paused applies if the target has no
    // actions yet. Adding an action that is already running logs one line and does nothing.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);  // the first with the tag
    void removeAllActionsByTag(int tag, Node* target);

    // --- Queries ----------------------------------------------------------------------------
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;  // over all targets

    // --- Pausing ----------------------------------------------------------------------------
    void pauseTarget(Node* target);  // no effect if the target has no actions
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // --- Frame ------------------------------------------------------------------------------
    void update(float dt);  // steps every action of every unpaused target; removes finished ones

private:
    struct Element {
        Node* target = nullptr;               // null once the target lost all its actions during an update
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting compaction
        bool paused = false;
    };

    Element* find(const Node* target) const;
    uint64_t currentUpdate() const;
    void removeAt(Element& element, std::size_t index);
    Element* addElement(Node* target, bool paused);
    void forgetTarget(const Node* target);
    void retireElement(std::size_t index);
    void eraseElementIfEmpty(Element* element);
    void keepActionStorage(std::vector<RefPtr<Action>>&& storage);  // for the next target that starts empty
    void compact();

    const Scheduler* _scheduler;
    uint64_t _ownUpdates = 0;
    bool _updating = false;
    bool _needsCompact = false;
    std::vector<std::unique_ptr<Element>> _elements;
    std::unordered_map<const Node*, Element*> _byTarget;
    // Elements and map entries of targets that lost their last action, kept for the next
    // target: nodes start and finish actions every frame, and this way none of it allocates.
    std::vector<std::unique_ptr<Element>> _spareElements;
    std::vector<std::vector<RefPtr<Action>>> _spareActionStorage;  // emptied action lists, kept for reuse
    std::vector<std::unordered_map<const Node*, Element*>::node_type> _spareKeys;
};

}  // namespace engine
