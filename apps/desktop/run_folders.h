#pragma once
// The two folders a run of pellmoor stands on, checked before the game starts: the Resources
// folder must hold the files the game cannot run without, and the profile's folder must take
// a file. A profile folder is the one named, the desktop's data folder, or a throwaway one that
// is removed with everything in it when the run ends.

#include <string>
#include <vector>

#include "desktop_options.h"

// --- Resources -----------------------------------------------------------------------------------
// The files the game cannot run without, relative to the Resources folder: the catalogues, the
// 52 level files and the layouts of the screens on a level's way.
const std::vector<std::string>& requiredResources();
// Those of them that are not regular files under `resources` (a folder ending in '/').
std::vector<std::string> missingResources(const std::string& resources);
// One line naming what is missing ("... lacks data/map_1-1.dat"), "" when nothing is.
std::string describeMissingResources(const std::string& resources);

// --- The profile's folder ------------------------------------------------------------------------
// Why a file cannot be written in folder (made first if missing): "" when it can.
std::string whyNotWritable(const std::string& folder);

class ProfileFolder {
public:
    ProfileFolder() = default;
    ~ProfileFolder();  // a throwaway folder is removed with everything in it
    ProfileFolder(const ProfileFolder&) = delete;
    ProfileFolder& operator=(const ProfileFolder&) = delete;

    // The folder for a run: named, the desktop's data folder ($XDG_DATA_HOME/pellmoor, else
    // ~/.local/share/pellmoor) for a window, a throwaway one for --fresh-profile and for a
    // headless run that named none. False (with error()) when the folder cannot be written.
    bool open(ProfileChoice choice, const std::string& named, bool headless);

    const std::string& path() const { return _path; }  // absolute, ending in '/'
    bool isThrowaway() const { return _throwaway; }
    const std::string& error() const { return _error; }
    // "a throwaway folder, removed at exit" or "kept from run to run", for the status lines.
    std::string kind() const;

private:
    std::string _path;
    std::string _error;
    bool _throwaway = false;
};
