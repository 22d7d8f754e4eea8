#pragma once
// Loading: the first scene. The logo plays while the battle effects' frame images are loaded by
// the engine's texture cache, a few a frame, and a bar fills behind its mask; once every image is in, the play
// button appears, wiggles now and then, and leads to the world map.

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "ui/base_ui.h"

namespace engine {
class Scene;
class Sprite;
class Texture2D;
}  // namespace engine

class Loading : public BaseUI {
public:
    static constexpr float kBarStartX = -200.f;  // design units, inside the bar's mask
    static constexpr float kBarY = 32.f;
    static constexpr float kBarTravel = 479.5f;  // spread over the images requested
    static constexpr float kBarEndX = 279.5f;
    static constexpr int kLogoLastFrame = 130;
    static constexpr float kPlayAppearSeconds = 0.4f;
    static constexpr float kHideBarDelay = 0.5f;  // after the last image, the bar goes
    static constexpr float kEnterDelay = 0.1f;    // from the play button's release to the map

    // --- Creation ---
    static engine::Scene* scene();  // a scene holding one Loading
    static Loading* create();
    Loading();
    ~Loading() override;
    bool init() override;  // the layer, then loadRes

    // --- Loading ---
    void loadRes();
    void intiLoadingBar();
    // One requested image is in (game thread). name "0": no atlas goes with it.
    void imgCallBack(engine::Texture2D* texture, const std::string& name);
    void mUpdate(float step);  // the bar moves right by step, unless it has reached its end
    // The images warmed here, in request order.
    static std::vector<std::string> preloadList();

    // --- Input ---
    void onEnterGame(engine::Ref* sender, TouchType type);  // the play button
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event);

    // --- State ---
    int getTotal() const { return _total; }
    int getLoaded() const { return _loaded; }
    engine::Sprite* getBar() const { return _bar; }

private:
    void playLogo();
    void showPlayButton();

    engine::Sprite* _bar = nullptr;  // in the bar's clipping node
    int _total = 0;
    int _loaded = 0;
    bool _entering = false;
    // The loader's call-backs may arrive after this layer is gone; they check this first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
