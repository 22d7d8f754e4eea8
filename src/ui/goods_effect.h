#pragma once
// The goods effect of the purchase windows: for each good a picture at its start point with a
// glow under it and a "*amount" label beside it; the picture waits 0.4 s, swells to 1.5 in
// 0.2 s, then rises 100 while shrinking to 0.7 and fading out in 0.8 s, and is removed.

#include <functional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;
}

namespace goods_effect {

constexpr const char* kGoldPicture = "pellmoorUI/images/MapView_img_10.png";
constexpr const char* kEnergyPicture = "pellmoorUI/images/MapView_img_9.png";
constexpr const char* kExpPicture = "pellmoorUI/images/MapView_img_11.png";
constexpr const char* kGlowPicture = "pellmoorUI/images/PopVictory_img_6.png";
constexpr const char* kAmountFont = "pellmoorUI/images/fnt/num7.fnt";
constexpr float kSeconds = 1.4f;  // from the start to the removal of a picture

// One good: its picture, where it starts (world, design units) and the amount written by it.
struct Good {
    std::string picture;
    engine::Vec2 start;
    int amount = 0;
};

// Adds the goods to layer (the window's mask, usually) and plays them all at once; afterLast
// runs once, when the last picture has been removed (on the next frame when there are none).
void play(engine::Node* layer, const std::vector<Good>& goods, std::function<void()> afterLast);

// The picture of a prop, "UItex/prop/prop_" + id + ".png".
std::string propPicture(int prop);

}  // namespace goods_effect
