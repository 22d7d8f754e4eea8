#pragma once
// Writing the assets under a Resources folder, and checking that files there are what the
// generator makes (pixels and samples within a rounding step, text exactly).

#include <string>

#include "assets.h"

namespace artgen {

// Writes one asset at root + asset.path, making folders as needed; false with a reason.
bool writeAsset(const Asset& asset, const std::string& root, std::string& why);
// True if the file at root + asset.path holds what the asset makes; else false with a reason.
bool matchesAsset(const Asset& asset, const std::string& root, std::string& why);

}  // namespace artgen
