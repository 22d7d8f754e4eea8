#pragma once
// The game's name and version, shown in logs and the about window.

namespace app {
const char* gameName();     // "Pellmoor"
const char* gameVersion();  // major.minor of this build
}  // namespace app
