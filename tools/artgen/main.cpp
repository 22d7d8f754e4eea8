// pellmoor-artgen: writes the game's placeholder pictures, atlases, bitmap fonts and sounds
// under a Resources folder, or checks that the files there are the ones it makes.
//
//   pellmoor-artgen Resources             write everything
//   pellmoor-artgen --check Resources     exit 1 and name every file that differs or is missing
//   pellmoor-artgen --list                print the paths it writes
//   pellmoor-artgen --only res/ Resources only the paths that start with "res/"
//   pellmoor-artgen --missing Resources   pictures the layouts (.csb) name that are not there

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "assets.h"
#include "output.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: pellmoor-artgen [--check | --missing] [--only PREFIX] RESOURCES_DIR | --list\n");
    return 2;
}

// Lists the picture files that layouts under root name and that do not exist; returns how many.
int listMissingPictures(const std::string& root) {
    namespace fs = std::filesystem;
    const std::regex picture("\"([^\"]+\\.(png|jpg))\"");
    std::set<std::string> missing;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; it != end && !error; it.increment(error)) {
        if (!it->is_regular_file() || it->path().extension() != ".csb") continue;
        std::ifstream in(it->path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string content = text.str();
        for (std::sregex_iterator m(content.begin(), content.end(), picture), none; m != none; ++m) {
            const std::string name = (*m)[1];
            if (!fs::exists(fs::path(root) / name)) missing.insert(name);
        }
    }
    for (const std::string& name : missing) std::printf("%s\n", name.c_str());
    return static_cast<int>(missing.size());
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false, list = false, missing = false;
    std::string only, root;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check")
            check = true;
        else if (arg == "--list")
            list = true;
        else if (arg == "--missing")
            missing = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && root.empty())
            root = arg;
        else
            return usage();
    }
    if (!list && root.empty()) return usage();
    if (missing) return listMissingPictures(root) > 0 ? 1 : 0;
    if (artgen::boldFontPath().empty()) {
        std::fprintf(stderr, "pellmoor-artgen: DejaVu Sans Bold not found (install fonts-dejavu-core)\n");
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    int written = 0, differing = 0;
    for (const artgen::Asset& asset : artgen::allAssets()) {
        if (!only.empty() && asset.path.rfind(only, 0) != 0) continue;
        if (list) {
            std::printf("%s\n", asset.path.c_str());
            continue;
        }
        std::string why;
        if (check) {
            if (!artgen::matchesAsset(asset, root, why)) {
                std::printf("%s: %s\n", asset.path.c_str(), why.c_str());
                ++differing;
            }
        } else if (artgen::writeAsset(asset, root, why)) {
            ++written;
        } else {
            std::fprintf(stderr, "pellmoor-artgen: %s\n", why.c_str());
            ++differing;
        }
    }
    TTF_Quit();
    IMG_Quit();
    if (check) {
        if (differing)
            std::printf("%d files differ from what pellmoor-artgen makes; run it to write them again\n",
                        differing);
        return differing ? 1 : 0;
    }
    if (!list) std::printf("pellmoor-artgen: wrote %d files under %s\n", written, root.c_str());
    return differing ? 1 : 0;
}
