#pragma once
// SimStage: the headless engine and the game's state for simulated play. Every game starts from
// the same clean state (Director reset, a fresh profile kept in memory, or on the disk in a
// private writable folder when asked for, fresh
// singletons and scene roots, the board's generators seeded, a fixed wall clock that follows the
// simulated time), so a game's course depends on its seed alone, whatever ran before it in the
// same process.

#include <cstdint>
#include <memory>
#include <string>

class MemoryProfileStore;

// Where a stage keeps the player's profile: in memory (no file-system call, the simulator's
// default) or on the disk as the game does, saved crash-safe into the private folder.
enum class ProfilePlace { Memory, Disk };

// The game's globals back to what a fresh launch has (resetGameGlobals) and a fresh, empty
// headless audio record.
void resetGameSingletons();

class SimStage {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kClockStart = 1'800'000'000.0;  // seconds since the epoch at frame 0

    // resources: the Resources folder; levelDir: a folder whose data/map_C-P.dat files are read
    // instead of the shipped ones ("" for none); tempRoot: where the private folder is made
    // ("" for the system's temporary folder); profile: where the profile is kept.
    SimStage(std::string resources, std::string levelDir, const std::string& tempRoot = "",
             ProfilePlace profile = ProfilePlace::Memory);
    ~SimStage();  // the engine is reset and the private folder removed
    SimStage(const SimStage&) = delete;
    SimStage& operator=(const SimStage&) = delete;

    // --- One game ---
    void beginGame(uint64_t seed);  // clean state; the running scene is an empty one
    void endGame();                 // everything the game left is dropped

    // --- Time ---
    void frame();                 // one frame of 1/60 s
    uint64_t frameCount() const;  // frames run since beginGame
    double simulatedSeconds() const { return static_cast<double>(frameCount()) * kFrameSeconds; }

    // --- Log lines of the game (missing pictures and sounds are expected headless) ---
    long logLines() const { return _logLines; }
    const std::string& lastLogLine() const { return _lastLog; }

    // --- The profile ---
    ProfilePlace profilePlace() const { return _memoryProfile ? ProfilePlace::Memory : ProfilePlace::Disk; }
    const std::string& writablePath() const { return _writable; }  // the private folder

private:
    void resetGameState();
    void configureFiles() const;

    std::string _resources;
    std::string _levelDir;
    std::string _writable;  // private folder, ends with '/'
    std::shared_ptr<MemoryProfileStore> _memoryProfile;  // null: the profile is on the disk
    long _logLines = 0;
    std::string _lastLog;
};
