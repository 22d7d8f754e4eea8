/*
 * Keeps the state shared across the game and the helpers built on it. setCurrMapId selects a level
 * and copies its stars from the profile, and getSysMap then loads that level's description on
 * demand. Scene changes and the back key are forwarded to whatever setSceneFlow installed. Rich
 * text goes from a JSON file to runs and from runs to a node. The gift offers sit behind a mutex
 * and the host switches are atomics; the other fields have no locking.
 */
#include "foundation/global.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <mutex>

#include <rapidjson/document.h>

#include "data/sys_map.h"
#include "engine/clock.h"
#include "engine/file_utils.h"
#include "engine/rich_text.h"
#include "engine/log.h"
#include "player/user_data.h"

int Global::currMapId = 1;

// Since 0 stands for the current level, the default argument gives 2 while currMapId is 12.
int Global::getCurrChapter(int id) {
    return chapters::chapterOf(id == 0 ? currMapId : id);
}

int Global::getChapterCheckPointNum(int chapter) {
    return chapters::levelsIn(chapter);
}

// Level 25 gives 3, as chapters 1 and 2 hold 10 + 12 = 22 levels.
int Global::getCheckIdInChapter(int id) {
    return chapters::positionInChapter(id);
}

std::string Global::getChapterAndCheckStr() {
    return getSpecificChapterAndCheckStr(currMapId);
}

std::string Global::getSpecificChapterAndCheckStr(int id) {
    return chapters::label(id);
}

// ---- The level being played ------------------------------------------------------------------

int Global::currMapStar = 0;
int Global::nextMapId = 1;
int Global::nextMapIdStars = 0;
BoardView* Global::boardView = nullptr;
MainView* Global::mainView = nullptr;
int Global::currWot = 0;
int Global::lastPressReturnTime = 0;
bool Global::is_EnterNextPoint = false;
int Global::quitPackageId = 0;

// Host threads write these switches while the game reads them, hence the atomics. The starting
// values are repeated in resetToLaunch, so a change has to be made in both places.
std::atomic<int> Global::setSdkPay{1};
std::atomic<int> Global::setAuditVer{1};
std::atomic<int> Global::setQuitPackage{2};
std::atomic<int> Global::isShowPayFont{2};
std::atomic<int> Global::setDuihuanPackage{1};
std::atomic<int> Global::autoPopPayWin{1};
std::atomic<int> Global::scalePayFont{0};

namespace {
// create returns an auto-released object; this reference keeps it alive between calls.
engine::RefPtr<SysMap> s_sysMap;  // the cached description of currMapId

std::mutex s_pointPackageMutex;  // the host writes the offers on its own thread
std::string s_pointPackageParams;

// The gift numbers a token may end with, in the order they are looked for.
constexpr int kPointGiftIds[] = {2, 3, 4, 9};

bool isOneOf(int id, std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
}  // namespace

// The star fields are copies taken now: later profile changes do not show in them until this is
// called again. id is stored without a range check.
void Global::setCurrMapId(int id) {
    const UserData* profile = UserData::getInstance();
    currMapId = id;
    currMapStar = profile->getMapStar(id);
    nextMapId = profile->getNextMapId();
    // Needs the nextMapId refreshed just above; in the other order these would be the stars of the
    // previous next level.
    nextMapIdStars = profile->getMapStar(nextMapId);
}

SysMap* Global::getSysMap() {
    // The test uses the id inside the description, so a direct write to currMapId is enough to
    // cause a reload. The caller gets no reference of its own and must retain the result to keep
    // it past a level change or purge.
    if (s_sysMap && s_sysMap->levelId == currMapId) return s_sysMap;
    // The old description is let go before the load, so a failure leaves null and the next call
    // tries the file again.
    s_sysMap = nullptr;
    s_sysMap = SysMap::create(1, currMapId);
    return s_sysMap;
}

void Global::purge() {
    s_sysMap = nullptr;
}

// The values the definitions above start with.
void Global::resetToLaunch() {
    // The installed scene flow and world-map builder are not touched by this reset.
    currMapId = 1;
    currMapStar = 0;
    nextMapId = 1;
    nextMapIdStars = 0;
    boardView = nullptr;
    mainView = nullptr;
    currWot = 0;
    lastPressReturnTime = 0;
    is_EnterNextPoint = false;
    quitPackageId = 0;
    setSdkPay = 1;
    setAuditVer = 1;
    setQuitPackage = 2;
    isShowPayFont = 2;
    setDuihuanPackage = 1;
    autoPopPayWin = 1;
    scalePayFont = 0;
    clearPointPackageParams();
    purge();
}

// ---- Scene changes --------------------------------------------------------------------------

namespace {
Global::SceneFlow& sceneFlow() {
    // A function-local static is built on first use, so a flow can be installed even during static
    // initialisation.
    static Global::SceneFlow flow;
    return flow;
}

Global::WorldMapBuilder& installedWorldMap() {
    static Global::WorldMapBuilder builder;
    return builder;
}
}  // namespace

void Global::setSceneFlow(SceneFlow flow) {
    sceneFlow() = std::move(flow);
}

int Global::changeScene(int origin, int chapter) {
    // Calling an empty std::function throws, so it is tested first. origin comes back here too, so
    // the result does not tell the caller whether the scene changed.
    if (!sceneFlow().changeScene) {
        engine::log("Global::changeScene: no scene flow is installed (scene %d)", origin);
        return origin;
    }
    return sceneFlow().changeScene(origin, chapter);
}

void Global::onPressReturn() {
    if (!sceneFlow().onPressReturn) {
        engine::log("Global::onPressReturn: no scene flow is installed");
        return;
    }
    sceneFlow().onPressReturn();
}

void Global::setWorldMapBuilder(WorldMapBuilder builder) {
    installedWorldMap() = std::move(builder);
}

const Global::WorldMapBuilder& Global::worldMapBuilder() {
    return installedWorldMap();
}

// ---- Level lists and the star bar ------------------------------------------------------------

bool Global::isNeedStoryWin(int id) {
    return isOneOf(id, {1, 11, 23, 38});
}

bool Global::isNeedNewGuide(int id) {
    return (id >= 1 && id <= 11) || isOneOf(id, {13, 15, 24, 50});
}

bool Global::isChapterEndingCheck(int id) {
    return isOneOf(id, {10, 22, 37, 52});
}

int Global::getCurrStarsInChapter(int chapter) {
    const int size = getChapterCheckPointNum(chapter);
    // An unknown chapter gives -1 and stops here, before levelsBefore is asked about it.
    if (size < 0) return 0;
    const UserData* profile = UserData::getInstance();
    // With an old next level of 15, lastWon is 14: chapter 2 sums levels 11 to 14, and chapter 3
    // starts at 23, so its loop does not run and it gives 0.
    const int lastWon = profile->getOldNextMapId() - 1;  // 0 when nothing was won
    const int first = chapters::levelsBefore(chapter) + 1;
    const int last = std::min(first + size - 1, lastWon);  // a later chapter gets first > last
    int stars = 0;
    for (int level = first; level <= last; ++level) stars += profile->getOldMapStar(level);
    return stars;
}

float Global::getPiexPerStar(int chapter) {
    const int size = getChapterCheckPointNum(chapter);
    if (size <= 0) return 0.f;
    // Three stars per level fill the bar: chapter 1 has 30 stars of about 16.42 pixels, chapter 3
    // has 45 of about 10.95. The test above also keeps the divisor from being 0.
    return 492.55f / static_cast<float>(3 * size);
}

// ---- Dates and purchasable items -------------------------------------------------------------

int Global::getToday() {
    const std::time_t now = static_cast<std::time_t>(engine::wallClockNow());
    std::tm local{};
    // localtime_r fills the caller's own struct, not the static buffer that localtime shares
    // between threads.
    if (!localtime_r(&now, &local)) return 0;
    char text[16];
    if (std::strftime(text, sizeof text, "%Y%m%d", &local) == 0) return 0;
    // Eight digits fit both the buffer and an int, and a later day compares as the larger number.
    // A failed conversion gives 0.
    return std::atoi(text);
}

// The kinds cover adjoining ranges: 1 gives 1..3, 2 gives 4..7 and 3 gives 8..10. Kind 3 starts at
// index 2 because index 1 would give 7, already taken by kind 2 with index 4. Kinds 5 and 6 ignore
// the index.
int Global::getChargeItemId(int type, int index) {
    switch (type) {
        case 1:
            return index >= 1 && index <= 3 ? index : 0;
        case 2:
            return index >= 1 && index <= 4 ? index + 3 : 0;
        case 3:
            return index >= 2 && index <= 4 ? index + 6 : 0;
        case 4:
            return index == 7 ? 11 : 0;
        case 5:
            return 12;
        case 6:
            return 13;
        default:
            return 0;
    }
}

// ---- Rich text -------------------------------------------------------------------------------

std::vector<RichTextRun> Global::getRTfromJson(const std::string& path) {
    const auto& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(path)) {
        engine::log("Global::getRTfromJson: %s not found", path.c_str());
        return {};
    }
    const std::string json = files.getStringFromFile(path);
    rapidjson::Document doc;
    doc.Parse(json.c_str(), json.size());
    // The root has to be an array before GetArray may be called on it.
    if (doc.HasParseError() || !doc.IsArray()) {
        engine::log("Global::getRTfromJson: %s is not a JSON array of text runs", path.c_str());
        return {};
    }
    // A missing key and a value of another type, such as 1.5 or a quoted number, both give the
    // fallback.
    const auto intOf = [](const rapidjson::Value& run, const char* key, int fallback) {
        const auto it = run.FindMember(key);
        return it != run.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : fallback;
    };
    // Clamped before the cast, which would otherwise wrap: 300 becomes 255 and not 44. An absent
    // colour or opacity is 255, so the default run is opaque white.
    const auto byteOf = [&](const rapidjson::Value& run, const char* key) {
        return static_cast<uint8_t>(std::clamp(intOf(run, key, 255), 0, 255));
    };
    const auto textOf = [](const rapidjson::Value& run, const char* key) {
        const auto it = run.FindMember(key);
        return it != run.MemberEnd() && it->value.IsString()
                   ? std::string(it->value.GetString(), it->value.GetStringLength())
                   : std::string();
    };
    std::vector<RichTextRun> runs;
    for (const auto& run : doc.GetArray()) {
        // FindMember needs an object. Skipping a stray element keeps the other runs of the file.
        if (!run.IsObject()) continue;
        RichTextRun r;
        r.tag = intOf(run, "tag", 0);
        r.color = engine::Color3B(byteOf(run, "colorR"), byteOf(run, "colorG"), byteOf(run, "colorB"));
        r.opacity = byteOf(run, "opacity");
        r.content = textOf(run, "content");
        r.font = textOf(run, "font");
        r.size = intOf(run, "size", 0);
        runs.push_back(std::move(r));
    }
    return runs;
}

engine::RichText* Global::createRichText(const std::vector<RichTextRun>& runs) {
    auto* text = engine::RichText::create();
    for (const RichTextRun& run : runs) {
        text->pushBackElement(engine::RichElementText::create(run.tag, run.color, run.opacity, run.content,
                                                              run.font, static_cast<float>(run.size)));
    }
    return text;
}

engine::RichText* Global::getRT(const std::string& path) {
    engine::RichText* text = createRichText(getRTfromJson(path));
    // Adapting to the content is switched off before the size is set, so that 255 x 85 stands.
    // With no runs the node is empty but has the same size.
    text->ignoreContentAdaptWithSize(false);
    text->setContentSize(engine::Size(255.f, 85.f));
    text->setVerticalSpace(-5.f);
    return text;
}

// ---- Gift offers -----------------------------------------------------------------------------

void Global::setPointPackageParams(const std::string& text) {
    if (text.empty()) return;
    std::lock_guard<std::mutex> guard(s_pointPackageMutex);
    // Replaces the earlier offers. The outer commas let the first and last token match like the
    // rest: "1223,1513" is stored as ",1223,1513,".
    s_pointPackageParams = "," + text + ",";
}

std::string Global::getPointPackageParams() {
    std::lock_guard<std::mutex> guard(s_pointPackageMutex);
    // The copy is made while the lock is held, so the caller can search it without locking.
    return s_pointPackageParams;
}

void Global::clearPointPackageParams() {
    std::lock_guard<std::mutex> guard(s_pointPackageMutex);
    s_pointPackageParams.clear();
}

int Global::getPointGiftId(int levelId, int kind) {
    const std::string params = getPointPackageParams();
    if (params.empty()) return 0;
    // The level and the kind are written one after the other, then the gift: level 12, kind 2,
    // gift 3 is the token ",1223,".
    int found = 0;
    // The order of kPointGiftIds decides, not the order in the text: with ",1224,1222," stored,
    // level 12 and kind 2 give gift 2.
    for (const int gift : kPointGiftIds) {
        // Three ints of at most 11 characters, two commas and the terminator need 36 bytes.
        char token[48];
        std::snprintf(token, sizeof token, ",%d%d%d,", levelId, kind, gift);
        // The commas force a whole-token match, so ",1223," is not found inside ",11223,".
        if (params.find(token) != std::string::npos) {
            found = gift;
            break;
        }
    }
    engine::log("returnGiftId:%s,%d,%d,%d", params.c_str(), levelId, kind, found);
    return found;
}
