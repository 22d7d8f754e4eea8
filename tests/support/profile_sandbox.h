#pragma once
// A fresh player profile for one test: the writable directory is a temporary folder, the wall
// clock is a FakeWallClock, and the game's globals (resetGameGlobals: the profile, sound manager,
// goods channel, event bus, catalogue, windows and Global) start anew and are reset afterwards,
// when the autorelease pool is drained as at the end of a frame. The headless audio record starts empty.

#include <string>
#include <utility>
#include <vector>

#include "engine/audio.h"
#include "engine/value.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"

class UserData;

namespace testsupport {

class ProfileSandbox {
public:
    ProfileSandbox();
    ~ProfileSandbox();
    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    UserData* profile();                 // the profile singleton (created and loaded from dir on first use)
    UserData* reload();                  // drops the profile without saving and loads it again from the file
    engine::ValueMap savedFile() const;  // "user.xml" as a dictionary (empty if it does not parse)
    std::string profilePath() const { return dir.file("user.xml"); }
    engine::HeadlessAudio& audio();  // the headless backend's record
    void drainChannel();             // one tick of the goods channel's dispatcher

    // Records the events of the given names, as (name, parameter) in delivery order.
    void recordEvents(const std::vector<std::string>& names);
    const std::vector<std::pair<std::string, long>>& events() const { return _events; }

    TempDir dir;
    FakeWallClock clock;

private:
    void resetSingletons();
    std::vector<std::pair<std::string, long>> _events;
};

}  // namespace testsupport
