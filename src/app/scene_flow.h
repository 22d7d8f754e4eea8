#pragma once
// The application's scene flow: the changes between the world map and the battle, the back key,
// and the wiring of the windows to the scenes. Only the application sits above every scene and
// window, so the layers under it reach these through what it installs here.

// Installs the scene flow behind Global::changeScene and Global::onPressReturn, the world map
// and the battle as the roots windows open on, and the level and story windows by kind. Launch
// and resetGameGlobals call it; installing again replaces what was installed.
void installSceneFlow();
