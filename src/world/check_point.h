#pragma once
// CheckPoint: one level's node on a chapter page of the world map - the level button, the three
// stars won, the level's avatar once passed, the current-level marker, and the animations that
// play when the player comes back with more stars (the stars light one by one; on a first pass
// the avatar hatches and the path to the next level lights).

#include <functional>
#include <string>

#include "engine/layout.h"
#include "engine/types.h"

namespace engine {
class Button;
class Sprite;
}  // namespace engine

// What a node tells the map while its animations run (all optional).
struct CheckPointEvents {
    std::function<void(int star, engine::Vec2 worldPos)> starLit;  // star 1..3 lit at that point
    std::function<void(int level)> eggOpened;                      // the avatar appeared (first pass)
    std::function<void(int level)> eggDone;  // the opening effect ended: the path may light
};

class CheckPoint : public engine::Layout {
public:
    using engine::Layout::init;

    static constexpr float kWidth = 80.f;  // design units
    static constexpr float kHeight = 100.f;
    static constexpr float kPressedScale = 1.16f;    // the button while a finger is on it
    static constexpr float kStarPopScale = 1.17f;    // a star's copy at the top of its pop
    static constexpr float kStarPopSeconds = 0.1f;   // each half of the pop
    static constexpr float kNextStarSeconds = 0.2f;  // from a star's pop to the next star
    static constexpr float kAvatarFadeSeconds = 0.1f;
    static constexpr int kSoundLightStar = 6;  // "lightstar1"

    // --- Creation ---
    // A node named "btCheckPoint_" + level with tag level; the button shows normal (pressed,
    // disabled) and starts dim and untouchable; then setStars(stars).
    static CheckPoint* create(int level, int stars, const std::string& normal, const std::string& pressed,
                              const std::string& disabled);
    bool init(int level, int stars, const std::string& normal, const std::string& pressed,
              const std::string& disabled);

    // --- What it shows ---
    int getLevel() const { return _level; }
    engine::Button* getButton() const { return _button; }
    engine::Sprite* getStar(int k) const;  // star sprite 1..3 (tags 1..3), null otherwise
    int getShownStars() const;             // star sprites visible now
    void setStars(int stars);              // shows exactly the first stars; above 0 also touchable and bright
    void setTouchable(bool on);            // the button hears touches and looks bright, or neither
    bool isTouchable() const;

    // --- Avatar ("UItex/main/target_<n>.png" at (43, 88)) ---
    void setAvatarFile(const std::string& file) { _avatarFile = file; }
    const std::string& getAvatarFile() const { return _avatarFile; }
    void addAvatar();  // at once (a passed level); nothing if it is there already
    bool hasAvatar() const;

    // --- Current level ---
    // Touchable and bright; the opening effect plays once and the looping marker "knifeNode" stays.
    void setNowPass();
    bool isNowPass() const;

    // --- Replaying progress ---
    void setEvents(CheckPointEvents events) { _events = std::move(events); }
    // Lights stars star..lastStar one after another; on a first pass star 1 hatches the avatar.
    void ShiningStar(int star, int lastStar, bool firstPass);
    void shiningCall(engine::Node* copy, int star, bool firstPass);  // a star's pop has ended
    void ShiningDone(int star, int lastStar, bool firstPass);        // on to the next star
    // The avatar fades in, the node opens (effect at (40, 60)); at the effect's end eggDone.
    void SmashEgg();

private:
    void addAvatarSprite(bool fadeIn);
    void playOpenEffect(const std::function<void()>& atEnd);

    int _level = 0;
    engine::Button* _button = nullptr;  // a child
    std::string _avatarFile;
    CheckPointEvents _events;
};
