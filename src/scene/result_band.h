#pragma once
// The light band of the victory and failure windows: the level's score and how far each of its
// targets got, read from the battle's display.

namespace engine {
class Node;
}

namespace result_band {

// Adds the score line and one line per target to panel, the band's top at y (panel units).
// Nothing without a battle on screen.
void fill(engine::Node* panel, float top);

}  // namespace result_band
