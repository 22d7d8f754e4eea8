/*
 * Gives the world tests a fresh engine state and short ways to drive the real map. SetUp points
 * the file system at the game resources and a sandbox folder and runs an empty scene; tests then
 * prepare stars, enter the map and tap nodes. Windows registered through standIn() record their
 * requests instead of opening the real ones. Stars must be prepared before enterMap(), and
 * givePassed() before winLevel(), because the difference between the two is what the map replays.
 */
#include "world/world_fixture.h"

#include <algorithm>

#include "app/game_application.h"
#include "app/game_globals.h"
#include "foundation/global.h"
#include "foundation/jni_util.h"
#include "foundation/host_bridge.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "player/user_data.h"
#include "world/check_point.h"
#include "world/main_view.h"

using namespace engine;

namespace worldtest {

StandInWindow* StandInWindow::create(WinKind kind, int first, int second) {
    return createAutoreleased<StandInWindow>(kind, first, second);
}

bool StandInWindow::init(WinKind k, int a, int b) {
    if (!BaseUI::init()) return false;
    kind = k;
    first = a;
    second = b;
    return true;
}

void StandInWindow::btBackCallBack() {
    closePopWin();
    // What the real exit-time offer does when the player turns it down.
    if (kind == WinKind::Packages && Global::quitPackageId == 1) {
        Global::quitPackageId = 0;
        host::ask(host::QuitDialog{});
    }
}

void WorldTest::SetUp() {
    resetGameGlobals();
    FileUtils& files = FileUtils::getInstance();
    files.resetForTests();
    files.setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
    for (const std::string& path : GameApplication::searchPaths()) files.addSearchPath(path);
    files.setWritablePath(sandbox.dir.path());
    Director::getInstance()->runWithScene(Scene::create());
}

void WorldTest::TearDown() {
    resetGameGlobals();
    TextureCache::getInstance().removeAllTextures();
    FileUtils::getInstance().resetForTests();
}

UserData* WorldTest::profile() {
    return sandbox.profile();
}

// {3, 2} gives level 1 three stars and level 2 two; the snapshot taken afterwards makes them count
// as already seen.
void WorldTest::givePassed(const std::vector<int>& stars) {
    for (std::size_t i = 0; i < stars.size(); ++i) profile()->setMapStar(static_cast<int>(i) + 1, stars[i]);
    profile()->setOldMapStar();
}

void WorldTest::winLevel(int level, int stars) {
    profile()->setMapStar(level, stars);
}

// The level is set before the scene changes so that the map is built with it.
MainView* WorldTest::enterMap(int level, int chapter) {
    Global::currMapId = level;
    Global::changeScene(1, chapter);
    return Global::mainView;
}

CheckPoint* WorldTest::node(int level) {
    return Global::mainView ? Global::mainView->getCheckPoint(level) : nullptr;
}

Vec2 WorldTest::worldOf(Node* n) const {
    return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
}

void WorldTest::tapNode(int level) {
    CheckPoint* point = node(level);
    // A fatal check in a helper leaves just the helper; the calling test runs on.
    ASSERT_NE(point, nullptr) << "no node for level " << level;
    testsupport::tap(worldOf(point->getButton()));
}

void WorldTest::standIn(WinKind kind) {
    PublicPopWin::registerWindow(kind, [this, kind](int first, int second) -> BaseUI* {
        _requests.push_back({kind, first, second});
        return StandInWindow::create(kind, first, second);
    });
}

int WorldTest::countRequests(WinKind kind) const {
    return static_cast<int>(std::count_if(_requests.begin(), _requests.end(),
                                          [kind](const WindowRequest& r) { return r.kind == kind; }));
}

void WorldTest::closeWindows() {
    // A copy with its own references, so that removing windows cannot change the list being walked
    // or free a window in the middle of it.
    const std::vector<RefPtr<BaseUI>> open = PublicPopWin::getOpenWins();
    for (const RefPtr<BaseUI>& win : open) win->removeFromParent();
    PublicPopWin::destroyopenWins();
}

int WorldTest::playedCount(const std::string& fragment) {
    int count = 0;
    for (const std::string& file : sandbox.audio().playedFiles())
        if (file.find(fragment) != std::string::npos) ++count;
    return count;
}

}  // namespace worldtest
