#pragma once
// What the files of the battle scene (board_view*.cpp) share: the sounds two of them play and the
// limit counter's pulse that the display starts and the bonus time stops.

namespace engine {
class Node;
}

namespace board_view_parts {

constexpr int kSoundCountdown = 7;
constexpr int kSoundLaunchProp = 18;

void removePulse(engine::Node* parent);  // the pulsing copy of the limit counter, if there is one

}  // namespace board_view_parts
