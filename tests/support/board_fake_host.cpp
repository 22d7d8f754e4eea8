/*
 * Calls through which the board acts on the battle append their name to one ordered log and then
 * change the matching result field, so a test can check both sequence and outcome. The const
 * queries here read the test's values and leave the log alone. Callbacks run before the call
 * returns, except bonus strikes, which a test can hold in a queue and land one at a time.
 */
#include "support/board_fake_host.h"

#include <algorithm>

namespace testsupport {

RecordingBoardHost::RecordingBoardHost()
    : scene(engine::Node::create()), effects(engine::Node::create()), enemyEffects(engine::Node::create()) {}

int RecordingBoardHost::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void RecordingBoardHost::markEnemyBoardBusy() {
    calls.push_back("markEnemyBoardBusy");
    // With holdEnemyTurn off this also clears a busy flag the test had set by hand.
    enemyBusy = holdEnemyTurn;
}

void RecordingBoardHost::releaseEnemyBoardLocks() {
    calls.push_back("releaseEnemyBoardLocks");
    enemyBusy = false;
}

int RecordingBoardHost::enemiesLeftForTarget(int targetKind) const {
    auto found = enemiesLeft.find(targetKind);
    return found == enemiesLeft.end() ? 0 : found->second;
}

int RecordingBoardHost::enemiesAtStartForTarget(int targetKind) const {
    auto found = enemiesAtStart.find(targetKind);
    return found == enemiesAtStart.end() ? 0 : found->second;
}

void RecordingBoardHost::damageAllEnemies(int hitPoints) {
    calls.push_back("damageAllEnemies");
    damageDealt += hitPoints;
}

std::vector<engine::Point> RecordingBoardHost::takeCaptivesOff() {
    calls.push_back("takeCaptivesOff");
    std::vector<engine::Point> taken;
    // The swap leaves captives empty, so a second call returns nothing until the test adds more.
    taken.swap(captives);
    return taken;
}

void RecordingBoardHost::fire(const BoardShot& shot) {
    calls.push_back("fire");
    shots.push_back(shot);
}

void RecordingBoardHost::updateScore(engine::Point, int totalScore) {
    calls.push_back("updateScore");
    lastScore = totalScore;
}

void RecordingBoardHost::playComboAction(int combo) {
    calls.push_back("playComboAction");
    combos.push_back(combo);
}

void RecordingBoardHost::playBonusTimeAction(std::function<void()> done) {
    calls.push_back("playBonusTimeAction");
    if (done) done();
}

void RecordingBoardHost::bonusAction(std::function<void()> arrived, engine::Point worldPos) {
    calls.push_back("bonusAction");
    bonusTargets.push_back(worldPos);
    if (holdBonusStrikes) {
        _strikesInTheAir.push_back(std::move(arrived));
    } else if (arrived) {
        arrived();
    }
}

bool RecordingBoardHost::releaseBonusStrike() {
    if (_strikesInTheAir.empty()) return false;
    // Taken out of the queue before it runs: the callback may lead to another bonusAction, whose
    // push_back could move the vector's storage.
    std::function<void()> arrived = std::move(_strikesInTheAir.front());
    _strikesInTheAir.erase(_strikesInTheAir.begin());
    if (arrived) arrived();
    return true;
}

}  // namespace testsupport
