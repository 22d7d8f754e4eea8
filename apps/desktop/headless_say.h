#pragma once
// What the headless runs tell on stdout: one line a step, after the game's simulated time
// ("t=  12.34 s  level 1's node: its start window opens").

#include <cstdio>
#include <string>

#include "engine/director.h"

inline void say(const std::string& what) {
    const double seconds = static_cast<double>(engine::Director::getInstance()->getTotalFrames()) / 60.0;
    std::printf("t=%7.2f s  %s\n", seconds, what.c_str());
}
