/*
 * Draws one frame; endFrame() follows beginFrame() even when the scene is null or nothing is
 * drawn.
 */
#include "engine/renderer.h"

#include "engine/node.h"

namespace engine {

void Renderer::render(Node* scene, const Size& designSize, const Rect& visibleRect) {
    ++_frames;
    beginFrame(designSize, visibleRect);
    if (scene && drawsAnything()) scene->visit(*this, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    endFrame();
}

}  // namespace engine
