/*
 * Hands out one shared stage, built on first use, whose nodes are null and whose other calls do
 * nothing.
 */
#include "battle/battle_links.h"

namespace {

class IdleStage : public BattleStage {
public:
    engine::Node* effectLayer() override { return nullptr; }
    engine::Node* sceneRoot() override { return nullptr; }
    void markTargetsChanged() override {}
    void refreshScore() override {}
    void afterUseProps() override {}
};

}  // namespace

BattleStage& idleBattleStage() {
    static IdleStage stage;
    return stage;
}
