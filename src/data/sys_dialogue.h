#pragma once
// Dialogue and story texts: the in-level lines of "dialogue/dialogueInfo.json", the chapter
// dialogue files "sceneDialogue/sceneDialogue<n>.json" and the chapter stories
// "sceneStory/sceneStory<n>.json". Each reader reads its file on every call and keeps nothing;
// a missing or unparsable file gives an empty list.

#include <string>
#include <vector>

#include "engine/ref.h"

// One in-level dialogue line.
class SysDialogue : public engine::Ref {
public:
    // The lines of the level at position mapId of chapter sceneId, in file order; with
    // onlyTypes12 only the lines whose "types" is 1 or 2.
    static std::vector<engine::RefPtr<SysDialogue>> readJson(int sceneId, int mapId, bool onlyTypes12);

    int types = 0;     // kind of line
    int figureId = 0;  // speaker's portrait
    std::string name;  // speaker's name
    int mapId = 0;     // position of the level in its chapter
    int sceneId = 0;   // chapter
    std::string talkInfo;
};

// One line of a chapter dialogue file.
class SysSceneDialogue : public engine::Ref {
public:
    static std::vector<engine::RefPtr<SysSceneDialogue>> getSysSceneDialogue(int n);  // file n, in order

    int id = 0;
    int fileNo = 0;  // n
    std::string talkInfo;
};

// One line of a chapter story file.
class SysSceneStroy : public engine::Ref {
public:
    static std::vector<engine::RefPtr<SysSceneStroy>> getSysSceneStroy(int n);  // file n, in order

    int id = 0;
    int figureId = 0;  // portrait shown with the line
    int fileNo = 0;    // n
    std::string talkInfo;
};
