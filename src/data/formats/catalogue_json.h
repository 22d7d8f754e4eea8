#pragma once
// The JSON data files of the game: each is an array of objects read whole as a RapidJSON DOM.
// These functions turn the text of one file into plain records. Text that does not parse, or
// whose root is not an array, gives no records and one log line naming the file; elements that
// are not objects are skipped; a missing or mistyped key leaves 0 or empty text.
// The game's registry (src/data) and the level tool both read the files through these.

#include <string>
#include <vector>

namespace datafile {

// --- "data/itemInfo.json": the pieces ---
struct ItemRecord {
    int id = 0;   // piece id
    int atk = 0;  // base attack
};
std::vector<ItemRecord> parseItemInfo(const std::string& json, const std::string& nameForLog);

// --- "data/enemyInfo.json": enemy kind k is the k-th element ---
struct EnemyRecord {
    int id = 0;         // enemy kind, informative only: the position decides
    int baseBlood = 0;  // base hit points
};
std::vector<EnemyRecord> parseEnemyInfo(const std::string& json, const std::string& nameForLog);

// --- "data/skillInfo.json": the enemy skills ---
struct SkillRecord {
    int id = 0;
    std::string name;    // shown in the boss panel
    std::string info;    // one-line description
    int skillpicId = 0;  // picture number "enemyInfo/skill_<n>.png"
    int cd = 0;          // cooldown in player moves
};
std::vector<SkillRecord> parseSkillInfo(const std::string& json, const std::string& nameForLog);

// --- "data/bossInfo.json": boss records ---
struct BossRecord {
    int id = 0;
    std::string headName = "headName init";
    int modId = 0;     // model number of the boss layout
    int nameId = 0;    // name picture number
    int figureId = 0;  // portrait number
    int baseHp = 0;    // base hit points
    int armor = 0;     // armour class
};
std::vector<BossRecord> parseBossInfo(const std::string& json, const std::string& nameForLog);
// The record with this id (the last one when several match), or the defaults with id 0.
BossRecord findBoss(const std::vector<BossRecord>& bosses, int id);

// --- "data/bossname.json": boss names per level ---
struct BossNameRecord {
    int mapId = 0;    // position of the level in its chapter
    int sceneId = 0;  // chapter
    std::string name;
};
std::vector<BossNameRecord> parseBossNames(const std::string& json, const std::string& nameForLog);

// --- "data/checkpointInfo.json": rewards; level n is the element at position n + 1 ---
struct RewardRecord {
    int gold = 0;
    int exp = 0;
};
std::vector<RewardRecord> parseRewards(const std::string& json, const std::string& nameForLog);

// --- "data/target_name.json": level titles and recommended hero levels ---
struct LevelTitleRecord {
    int id = 0;  // level id 1..52
    std::string checkName;
    int level = 0;  // five decimal digits, the recommended level of pieces 1..5, piece 1 first
};
std::vector<LevelTitleRecord> parseLevelTitles(const std::string& json, const std::string& nameForLog);

// --- "dialogue/dialogueInfo.json": in-level dialogue lines ---
struct DialogueRecord {
    int figureId = 0;
    int types = 0;
    int sceneId = 0;  // chapter
    int mapId = 0;    // position in the chapter
    std::string talkInfo;
    std::string name;
};
std::vector<DialogueRecord> parseDialogues(const std::string& json, const std::string& nameForLog);

// --- "sceneDialogue/sceneDialogue<n>.json" and "sceneStory/sceneStory<n>.json" ---
// Their "id" and "figureId" are strings holding integers (plain numbers are accepted too).
struct SceneLineRecord {
    int id = 0;
    int figureId = 0;  // story files only
    std::string talkInfo;
};
std::vector<SceneLineRecord> parseSceneLines(const std::string& json, const std::string& nameForLog);

}  // namespace datafile
