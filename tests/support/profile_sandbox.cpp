/*
 * Gives a test its own profile by resetting the game's globals and pointing the writable path at a
 * temporary folder, then undoes both at the end. The profile is loaded only when first asked for,
 * so a test can write a save file before calling profile().
 */
#include "support/profile_sandbox.h"

#include "foundation/channel.h"
#include "base/game_custom_event.h"
#include "app/game_globals.h"
#include "data/sys.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "player/user_data.h"

namespace testsupport {

ProfileSandbox::ProfileSandbox() {
    resetSingletons();
    engine::FileUtils::getInstance().setWritablePath(dir.path());
    engine::AudioEngine::setBackend(nullptr);  // a fresh headless record
}

ProfileSandbox::~ProfileSandbox() {
    resetSingletons();
    // Comes after the reset, so objects autoreleased during it are released too.
    engine::AutoreleasePool::getInstance().clear();  // what a frame's end would release
    engine::FileUtils::getInstance().setWritablePath("");
}

void ProfileSandbox::resetSingletons() {
    resetGameGlobals();
}

UserData* ProfileSandbox::profile() {
    return UserData::getInstance();
}

UserData* ProfileSandbox::reload() {
    // Unsaved changes are lost, and pointers from earlier profile() calls must not be used
    // afterwards.
    UserData::destroyInstance();
    Sys::destroyInstance();  // the catalogue's piece ranks come from the file again
    return UserData::getInstance();
}

engine::ValueMap ProfileSandbox::savedFile() const {
    return engine::FileUtils::getInstance().getValueMapFromFile(profilePath());
}

engine::HeadlessAudio& ProfileSandbox::audio() {
    return *engine::AudioEngine::headless();
}

void ProfileSandbox::drainChannel() {
    ChannelMsgDispatcher::getInstance()->loop(0.1f);
}

void ProfileSandbox::recordEvents(const std::vector<std::string>& names) {
    // The listeners capture this, so they must not outlive the sandbox; the destructor's reset
    // covers the event bus.
    for (const auto& name : names)
        GameCustomEvent::getInstance()->addEventListener(this, name, [this](const GameEvent& e) {
            _events.emplace_back(e.name, static_cast<long>(e.param));
        });
}

}  // namespace testsupport
