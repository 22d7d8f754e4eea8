/*
 * Loads dialogue and story lines from JSON into lists that own their line objects. Each reader
 * parses a file into plain records, copies the fields it needs into new objects and passes them
 * through adopt. Only the in-level reader filters its records; the two chapter readers pick a file
 * by number and keep all its lines.
 */
#include "data/sys_dialogue.h"

#include "data/data_file.h"
#include "data/formats/catalogue_json.h"

namespace {

const char* const kDialogueFile = "dialogue/dialogueInfo.json";

// A record object owned by the returned list (created with one reference, adopted here).
template <class T>
engine::RefPtr<T> adopt(T* record) {
    // A new object starts with one reference and RefPtr adds its own, so the release leaves the
    // pointer as sole owner. Releasing before holding would destroy the object; not releasing
    // would leak it.
    engine::RefPtr<T> held(record);
    record->release();
    return held;
}

}  // namespace

std::vector<engine::RefPtr<SysDialogue>> SysDialogue::readJson(int sceneId, int mapId, bool onlyTypes12) {
    std::vector<engine::RefPtr<SysDialogue>> lines;
    for (const auto& r : datareader::readRecords(kDialogueFile, datafile::parseDialogues)) {
        // Both numbers must match, since mapId is a position within a chapter and repeats from one
        // chapter to the next.
        if (r.sceneId != sceneId || r.mapId != mapId) continue;
        if (onlyTypes12 && r.types != 1 && r.types != 2) continue;
        auto line = adopt(new SysDialogue());
        line->types = r.types;
        line->figureId = r.figureId;
        line->name = r.name;
        line->mapId = r.mapId;
        line->sceneId = r.sceneId;
        line->talkInfo = r.talkInfo;
        lines.push_back(line);
    }
    return lines;
}

std::vector<engine::RefPtr<SysSceneDialogue>> SysSceneDialogue::getSysSceneDialogue(int n) {
    std::vector<engine::RefPtr<SysSceneDialogue>> lines;
    const std::string path = "sceneDialogue/sceneDialogue" + std::to_string(n) + ".json";
    // Uses the same parser as the story files; the record's figureId is not carried over here.
    for (const auto& r : datareader::readRecords(path, datafile::parseSceneLines)) {
        auto line = adopt(new SysSceneDialogue());
        line->id = r.id;
        line->fileNo = n;
        line->talkInfo = r.talkInfo;
        lines.push_back(line);
    }
    return lines;
}

std::vector<engine::RefPtr<SysSceneStroy>> SysSceneStroy::getSysSceneStroy(int n) {
    std::vector<engine::RefPtr<SysSceneStroy>> lines;
    const std::string path = "sceneStory/sceneStory" + std::to_string(n) + ".json";
    for (const auto& r : datareader::readRecords(path, datafile::parseSceneLines)) {
        auto line = adopt(new SysSceneStroy());
        line->id = r.id;
        line->figureId = r.figureId;
        line->fileNo = n;
        line->talkInfo = r.talkInfo;
        lines.push_back(line);
    }
    return lines;
}
