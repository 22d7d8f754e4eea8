#pragma once
// Layer: a node the size of the design resolution (its position places the bottom-left
// corner; scale and rotation pivot on its centre). LayerColor: a layer filled with a colour.

#include "engine/node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();  // autoreleased
    bool init() override;
    std::string getDescription() const override;
};

class LayerColor : public Layer {
public:
    static LayerColor* create();                      // transparent black, design size
    static LayerColor* create(const Color4B& color);  // design size
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;  // a solid rectangle over the content
    std::string getDescription() const override;
};

}  // namespace engine
