#pragma once
// The world map's guides. The first-game guide points a new player at level 1's node and lets
// only that node be touched; the strengthening guide, due after level 3, points at the
// strengthening button and opens the window whose own guide then walks through an upgrade
// (StrengthenGuide). Both live on the map and go with it when the scene changes.

#include "engine/types.h"

class MainView;

namespace engine {
class Node;
}

class MapGuide {
public:
    // --- Numbers (design units, seconds) ---
    static constexpr int kFirstGameZ = 50;
    static constexpr int kStrengthenZ = 99;
    static const engine::Rect kFirstLevelHole;  // over level 1's node
    static const engine::Vec2 kFirstGameGuidePos;
    static const engine::Vec2 kFirstGameFingerPos;
    static constexpr float kFirstGameFingerAngle = -142.f;
    static constexpr float kFingerBobSeconds = 0.5f;  // each way, 10 units up and back
    static const engine::Vec2 kStrengthenGuidePos;
    static const engine::Vec2 kStrengthenFingerPos;
    static constexpr float kStrengthenFingerAngle = -108.74f;
    static engine::Rect strengthenHole();  // over the strengthening button, which sits oy up

    // --- Names of the guides' root nodes on the map ---
    static constexpr const char* kFirstGameName = "firstGameGuide";
    static constexpr const char* kStrengthenName = "strengthenMapGuide";

    // --- The guides (MainView's NewbieGuide and showStrengthenNewGuide) ---
    // Shown when "isFirstEnterGame" is set and the snapshot's next level is 1; clears the flag
    // (saved with the next save). Returns the guide's root, or null when not due.
    static engine::Node* NewbieGuide(MainView* map);
    // Instead of the pass event while "isFirstPopStrengthen" is set and level 3 has stars: a
    // touch inside the hole opens the strengthening window at piece 1, whose guide runs the
    // deferred setPassEvent(lastPassed, level, chapter) when it ends; its release removes the
    // mask. Returns the guide's root.
    static engine::Node* showStrengthenNewGuide(MainView* map, int lastPassed, int level, int chapter);

    // --- Hooks ---
    // Installs the world map's and the strengthening window's guides; uninstall removes them.
    static void install();
    static void uninstall();
};
