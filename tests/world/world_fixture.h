#pragma once
// The world map's test bench: the shipped Resources with the game's search paths, a fresh
// profile and clock, a fake host, and stand-in windows for the kinds whose real windows belong
// to the economy (the map only has to open them). Progress is given as stars per level; the map
// is entered as the game enters it, through Global::changeScene(1, chapter).

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/types.h"
#include "support/director_helpers.h"
#include "support/fake_host.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"
#include "ui/base_ui.h"
#include "ui/public_pop_win.h"

class CheckPoint;
class MainView;
class UserData;
namespace engine {
class Node;
}

namespace worldtest {

// A window standing in for one built by the economy: it records how it was asked for, and its
// back action may run a step of the real window (the exit-time offer asks for the exit dialog).
class StandInWindow : public BaseUI {
public:
    using BaseUI::init;
    static StandInWindow* create(WinKind kind, int first, int second);
    bool init(WinKind kind, int first, int second);
    void btBackCallBack() override;

    WinKind kind = WinKind::Setting;
    int first = 0;
    int second = 0;
};

// One request to open a stand-in window.
struct WindowRequest {
    WinKind kind;
    int first;
    int second;
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    UserData* profile();
    // Levels 1..stars.size() won with those stars, already seen by the map (snapshot taken).
    void givePassed(const std::vector<int>& stars);
    // Level won with stars as a battle leaves it: the profile has them, the snapshot not yet.
    void winLevel(int level, int stars);
    // Enters the world map after playing level (Global::currMapId) and returns it.
    MainView* enterMap(int level, int chapter = 0);
    CheckPoint* node(int level);
    engine::Vec2 worldOf(engine::Node* node) const;  // world position of a node's position
    void tapNode(int level);

    // Stand-in windows for economy kinds; what was asked, in order.
    void standIn(WinKind kind);
    const std::vector<WindowRequest>& requests() const { return _requests; }
    int countRequests(WinKind kind) const;

    bool isOpen(const std::string& name) const { return PublicPopWin::isOpen(name); }
    void closeWindows();                           // every open window leaves the list and the scene at once
    int playedCount(const std::string& fragment);  // audio files played containing fragment

    testsupport::ProfileSandbox sandbox;
    testsupport::FakeHostScope host;
    testsupport::LogCapture logs;

private:
    std::vector<WindowRequest> _requests;
};

}  // namespace worldtest
