/*
 * Turns the text of the game's JSON tables into vectors of plain records. Most parsers only name
 * their keys in a small lambda: readObjects parses the text, walks the root array and calls that
 * lambda for each object. The member helpers supply a default for a missing or mistyped key, so
 * one bad field never loses the whole record. The RapidJSON document lives only during one call,
 * so records must own copies of their text.
 */
#include "data/formats/catalogue_json.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cerrno>
#include <cstdlib>

#include "engine/log.h"

namespace datafile {

namespace {

using JsonObject = rapidjson::Value::ConstObject;

// Parses text whose root must be an array; logs one line naming the file otherwise.
bool parseArray(const std::string& json, const std::string& nameForLog, rapidjson::Document& doc) {
    // Iterative parsing: deeply nested text must not exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    // The error is tested before the root's type, so broken text is logged with its reason and
    // offset, and only one line is written.
    if (doc.HasParseError()) {
        engine::log("data file %s does not parse: %s at offset %zu", nameForLog.c_str(),
                    rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    // GetArray requires an array, so the callers rely on this check before they loop.
    if (!doc.IsArray()) {
        engine::log("data file %s: the root is not an array", nameForLog.c_str());
        return false;
    }
    return true;
}

// Calls read(object) for every element of the root array that is an object.
template <class Record, class Read>
std::vector<Record> readObjects(const std::string& json, const std::string& nameForLog, Read read) {
    // Stays empty when parsing fails, so a caller can't tell a broken file from an empty array
    // except by the log.
    std::vector<Record> records;
    rapidjson::Document doc;
    if (!parseArray(json, nameForLog, doc)) return records;
    for (const auto& element : doc.GetArray()) {
        if (element.IsObject()) records.push_back(read(element.GetObject()));
    }
    return records;
}

// IsInt holds only for whole numbers that fit 32 bits: 3.5, "3" and 3000000000 all give 0.
int intMember(const JsonObject& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsInt()) return 0;
    return it->value.GetInt();
}

// An integer written either as a number or as a string of decimal digits.
int intOrStringMember(const JsonObject& object, const char* key) {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return 0;
    if (it->value.IsInt()) return it->value.GetInt();
    if (!it->value.IsString()) return 0;
    // strtol sets errno on overflow but doesn't clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(it->value.GetString(), &end, 10);
    // end still at the start means no digits were read, as with empty text. The range test matters
    // where long has 64 bits: "3000000000" converts without an error there but doesn't fit an int,
    // so it gives 0.
    if (errno != 0 || end == it->value.GetString() || value < INT32_MIN || value > INT32_MAX) return 0;
    return static_cast<int>(value);
}

std::string stringMember(const JsonObject& object, const char* key, const std::string& fallback = "") {
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return fallback;
    // The text is copied with its stored length, so a zero character inside it doesn't cut it
    // short, and the copy outlives the document.
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

}  // namespace

std::vector<ItemRecord> parseItemInfo(const std::string& json, const std::string& nameForLog) {
    return readObjects<ItemRecord>(json, nameForLog, [](const JsonObject& o) {
        return ItemRecord{intMember(o, "id"), intMember(o, "atk")};
    });
}

std::vector<EnemyRecord> parseEnemyInfo(const std::string& json, const std::string& nameForLog) {
    return readObjects<EnemyRecord>(json, nameForLog, [](const JsonObject& o) {
        return EnemyRecord{intMember(o, "id"), intMember(o, "baseBlood")};
    });
}

std::vector<SkillRecord> parseSkillInfo(const std::string& json, const std::string& nameForLog) {
    return readObjects<SkillRecord>(json, nameForLog, [](const JsonObject& o) {
        return SkillRecord{intMember(o, "id"), stringMember(o, "name"), stringMember(o, "info"),
                           intMember(o, "skillpic_id"), intMember(o, "cd")};
    });
}

std::vector<BossRecord> parseBossInfo(const std::string& json, const std::string& nameForLog) {
    return readObjects<BossRecord>(json, nameForLog, [](const JsonObject& o) {
        BossRecord r;
        r.id = intMember(o, "id");
        // Passing the record's own default as the fallback keeps it when the key is missing; empty
        // text would replace it otherwise.
        r.headName = stringMember(o, "headName", r.headName);
        r.modId = intMember(o, "ModId");
        r.nameId = intMember(o, "nameId");
        r.figureId = intMember(o, "figureId");
        r.baseHp = intMember(o, "base_hp");
        r.armor = intMember(o, "Armor");
        return r;
    });
}

BossRecord findBoss(const std::vector<BossRecord>& bosses, int id) {
    BossRecord found;
    // The loop runs on after a match, which is how the last duplicate wins. With no match, found
    // keeps its defaults.
    for (const BossRecord& boss : bosses) {
        if (boss.id == id) found = boss;
    }
    return found;
}

std::vector<BossNameRecord> parseBossNames(const std::string& json, const std::string& nameForLog) {
    return readObjects<BossNameRecord>(json, nameForLog, [](const JsonObject& o) {
        return BossNameRecord{intMember(o, "mapId"), intMember(o, "sceneId"), stringMember(o, "name")};
    });
}

std::vector<RewardRecord> parseRewards(const std::string& json, const std::string& nameForLog) {
    // Positions matter here, so an element that is not an object still takes its place.
    std::vector<RewardRecord> records;
    // Doesn't use readObjects, because that skips elements which aren't objects and would move the
    // later rewards forward.
    rapidjson::Document doc;
    if (!parseArray(json, nameForLog, doc)) return records;
    for (const auto& element : doc.GetArray()) {
        if (element.IsObject()) {
            const JsonObject o = element.GetObject();
            records.push_back(RewardRecord{intMember(o, "gold"), intMember(o, "exp")});
        } else {
            // For [{...}, 7, {...}] this keeps three records, the middle one with 0 gold and 0
            // exp, so the third stays at index 2.
            records.push_back(RewardRecord{});
        }
    }
    return records;
}

std::vector<LevelTitleRecord> parseLevelTitles(const std::string& json, const std::string& nameForLog) {
    return readObjects<LevelTitleRecord>(json, nameForLog, [](const JsonObject& o) {
        return LevelTitleRecord{intMember(o, "id"), stringMember(o, "checkName"), intMember(o, "level")};
    });
}

std::vector<DialogueRecord> parseDialogues(const std::string& json, const std::string& nameForLog) {
    return readObjects<DialogueRecord>(json, nameForLog, [](const JsonObject& o) {
        return DialogueRecord{intMember(o, "figureId"), intMember(o, "types"),       intMember(o, "sceneId"),
                              intMember(o, "mapId"),    stringMember(o, "talkInfo"), stringMember(o, "name")};
    });
}

std::vector<SceneLineRecord> parseSceneLines(const std::string& json, const std::string& nameForLog) {
    return readObjects<SceneLineRecord>(json, nameForLog, [](const JsonObject& o) {
        // Both numbers may be quoted here, so "12" and 12 give the same id; intMember would turn
        // the quoted one into 0.
        return SceneLineRecord{intOrStringMember(o, "id"), intOrStringMember(o, "figureId"),
                               stringMember(o, "talkInfo")};
    });
}

}  // namespace datafile
