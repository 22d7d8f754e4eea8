/*
 * Builds node trees and timelines from JSON layouts. A path goes through readLayoutFile to a
 * cached Parsed, while in-memory data goes straight to parseLayout; buildTree then replays a
 * NodeRecipe or walks the JSON with a Builder, and buildTimeline takes its key frames from
 * timelineOf. Reader checks each field and notes faults in a Problems list, so one bad field is
 * skipped while the rest still loads, and the list is logged once at the end. Parsed documents,
 * timelines and recipes are shared between callers: the memos are filled under their own mutex,
 * and the document stays unchanged after parsing.
 */
#include "engine/layout_loader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/image_view.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/layout.h"
#include "engine/loading_bar.h"
#include "engine/log.h"
#include "engine/page_view.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/skeleton_node.h"
#include "engine/sprite.h"
#include "engine/text.h"

namespace engine {
namespace {

using Json = rapidjson::Value;
// Faults beyond this number are only counted: five faults print the first three and then "; and 2
// more".
constexpr std::size_t kProblemsInLogLine = 3;

// --- Problems: collected while a file loads, reported in one line ---------------------------------

class Problems {
public:
    void add(std::string problem) { _items.push_back(std::move(problem)); }
    // Copies rather than moves, because timelineOf keeps the other list in its memo and hands it
    // out again on later calls.
    void addAll(const Problems& other) { _items.insert(_items.end(), other._items.begin(), other._items.end()); }
    bool empty() const { return _items.empty(); }
    // Logs nothing for an empty list, so callers can report without asking first.
    void report(const char* what, const std::string& file) const {
        if (_items.empty()) return;
        std::string text;
        for (std::size_t i = 0; i < _items.size() && i < kProblemsInLogLine; ++i)
            text += (i ? "; " : "") + _items[i];
        if (_items.size() > kProblemsInLogLine)
            text += "; and " + std::to_string(_items.size() - kProblemsInLogLine) + " more";
        log("LayoutLoader: %s %s has %zu fault%s: %s", what, file.c_str(), _items.size(),
            _items.size() == 1 ? "" : "s", text.c_str());
    }

private:
    std::vector<std::string> _items;
};

// --- Reading the file ---------------------------------------------------------------------------------

// The timelines read from one parsed file, by the name they were asked for, with the faults
// found reading each: every effect that plays a layout asks for its timeline again.
struct TimelineMemo {
    struct Entry {
        // The name as the caller gave it, not the full path. It is also stored inside the timeline
        // data, so one file asked for under two names gets two entries.
        std::string source;
        std::shared_ptr<const TimelineData> data;
        Problems problems;
    };
    // Held by timelineOf for the search and for the reading, so two threads asking for the same
    // name cannot both read it and add it twice.
    std::mutex mutex;
    std::vector<Entry> entries;
};

struct NodeRecipe;

// Whether a parsed file's tree has a recipe (see NodeRecipe), decided on its first build.
struct RecipeMemo {
    std::mutex mutex;
    // Kept apart from the pointer because a null recipe is a valid final answer. Without this
    // flag, a file that has no recipe would be examined again on every build.
    bool decided = false;
    std::shared_ptr<const NodeRecipe> recipe;  // null: the file is built from its JSON each time
};

// Copies are cheap and share the document and both memos. A copy also keeps them alive when
// ParsedLayouts clears its map in the middle of a build. Code that uses doc, timelines or recipe
// must first know that doc is not null.
struct Parsed {
    std::shared_ptr<const rapidjson::Document> doc;  // null on failure; shared, never changed
    std::shared_ptr<TimelineMemo> timelines;         // with doc
    std::shared_ptr<RecipeMemo> recipe;              // with doc
    std::string error;
};

// Gives either a document with both memos or an error text, never a mix. The bytes are needed only
// during the call, since this kind of parse copies strings into the document.
Parsed parseLayout(const char* data, std::size_t size) {
    Parsed parsed;
    if (!data || size == 0) {
        parsed.error = "the file is empty";
        return parsed;
    }
    auto doc = std::make_shared<rapidjson::Document>();
    // Iterative parsing: no recursion, so deeply nested input cannot exhaust the stack.
    doc->Parse<rapidjson::kParseIterativeFlag>(data, size);
    if (doc->HasParseError()) {
        parsed.error = std::string("not JSON (") + rapidjson::GetParseError_En(doc->GetParseError()) +
                       " at byte " + std::to_string(doc->GetErrorOffset()) + ")";
        return parsed;
    }
    // The order matters: HasMember may only be asked of an object, and the root only once it is
    // known to exist. Later code reads doc["root"] without checking again and relies on this test.
    if (!doc->IsObject() || !doc->HasMember("root") || !(*doc)["root"].IsObject()) {
        parsed.error = "no \"root\" node object";
        return parsed;
    }
    parsed.doc = std::move(doc);
    parsed.timelines = std::make_shared<TimelineMemo>();
    parsed.recipe = std::make_shared<RecipeMemo>();
    return parsed;
}

// Layout files by full path, each read and parsed once: windows and effects build the same few
// layouts again and again. Everything is forgotten when FileUtils forgets its lookups (other
// search paths, a file written through it), since a path may then hold other bytes.
class ParsedLayouts {
public:
    // Returns a copy of the cached result, reading the file on a miss. A file that fails to parse
    // is cached with its error as well, so it is not read again until the generation changes.
    static Parsed get(const std::string& fullPath) {
        ParsedLayouts& self = instance();
        // Taken before the file is read, so that the test at the end can tell whether the cache
        // moved on in the meantime.
        const uint64_t generation = FileUtils::getInstance().getCacheGeneration();
        {
            std::lock_guard<std::mutex> lock(self._mutex);
            if (self._generation != generation) {
                self._files.clear();
                self._generation = generation;
            }
            const auto known = self._files.find(fullPath);
            if (known != self._files.end()) return known->second;
        }
        // Read and parsed outside the lock, so a slow file does not hold up threads that want
        // others. Two threads may then parse the same file at once; emplace keeps the first result
        // and each caller still gets a usable one.
        const std::vector<uint8_t> bytes = FileUtils::getInstance().getDataFromFile(fullPath);
        Parsed parsed = parseLayout(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::lock_guard<std::mutex> lock(self._mutex);
        // If this read began at generation 7 and another thread has since moved the cache to 8,
        // the result goes to this caller but is not stored. If only FileUtils has moved on, it is
        // stored under 7 and the next call that sees 8 clears it.
        if (self._generation == generation) self._files.emplace(fullPath, parsed);
        return parsed;
    }

private:
    static ParsedLayouts& instance() {
        static ParsedLayouts layouts;
        return layouts;
    }

    std::mutex _mutex;
    uint64_t _generation = 0;
    std::unordered_map<std::string, Parsed> _files;
};

// A layout by content path; false (error set) when there is no such file. A file that is there
// but cannot be parsed gives true with parsed.doc null and parsed.error set.
bool readLayoutFile(const std::string& path, std::string& fullPath, Parsed& parsed, std::string& error) {
    // An empty path is treated as not found without asking FileUtils.
    fullPath = path.empty() ? std::string() : FileUtils::getInstance().fullPathForFilename(path);
    if (fullPath.empty()) {
        error = "not found";
        return false;
    }
    parsed = ParsedLayouts::get(fullPath);
    return true;
}

// --- Typed access to one JSON object, reporting wrong types -------------------------------------------

class Reader {
public:
    // The object and the problem list are held by reference and must outlive the reader. The
    // getters share one contract: a missing key gives false silently, a wrong value gives false
    // with a fault, and out keeps its old value, so callers can preset a default and ignore the
    // result. The exception is numbers(), which may have written part of its array before it
    // fails.
    Reader(const Json& object, std::string where, Problems& problems)
        : _object(object), _where(std::move(where)), _problems(problems) {}
    // A node's reader: "node 'name' (type)" is spelled out only for a fault, since most nodes
    // have none. name and type must outlive the reader.
    Reader(const Json& object, const std::string& name, const std::string& type, Problems& problems)
        : _object(object), _nodeName(&name), _nodeType(&type), _problems(problems) {}

    bool has(const char* key) const { return _object.IsObject() && _object.HasMember(key); }
    // The base of the typed getters. A null result means that the key is absent or that the value
    // wrapped here is not an object; neither is a fault.
    const Json* get(const char* key) const {
        if (!_object.IsObject()) return nullptr;
        const auto member = _object.FindMember(key);  // one walk of the members, not two
        return member == _object.MemberEnd() ? nullptr : &member->value;
    }
    const std::string& where() const {
        // Built on first use and kept in the mutable _where, so several faults in one node format
        // the text once.
        if (_nodeName && _where.empty()) _where = "node '" + *_nodeName + "' (" + *_nodeType + ")";
        return _where;
    }
    void fault(const char* key, const std::string& what) const {
        _problems.add(where() + ": \"" + key + "\" " + what);
    }

    bool number(const char* key, float& out) const {
        const Json* v = get(key);
        if (!v) return false;
        // The bound is tested on the double, before narrowing to float. A value of exactly 1e9
        // passes.
        if (!v->IsNumber() || !std::isfinite(v->GetDouble()) || std::fabs(v->GetDouble()) > 1e9) {
            fault(key, "is not a number; ignored");
            return false;
        }
        out = static_cast<float>(v->GetDouble());
        return true;
    }
    bool nonNegative(const char* key, float& out) const {
        float v = 0.f;
        if (!number(key, v)) return false;
        // Zero is allowed. The value goes through a local first, so a negative one never reaches
        // the caller's variable.
        if (v < 0.f) {
            fault(key, "is negative; ignored");
            return false;
        }
        out = v;
        return true;
    }
    bool integer(const char* key, int& out, int low, int high) const {
        const Json* v = get(key);
        if (!v) return false;
        if (!isWhole(*v)) {
            fault(key, "is not a whole number; ignored");
            return false;
        }
        const double d = v->GetDouble();
        // Both limits are included. Comparing as a double comes before the cast, so the cast
        // cannot overflow.
        if (d < low || d > high) {
            fault(key, "is outside " + std::to_string(low) + ".." + std::to_string(high) + "; ignored");
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    bool boolean(const char* key, bool& out) const {
        const Json* v = get(key);
        if (!v) return false;
        if (!v->IsBool()) {
            fault(key, "is not true or false; ignored");
            return false;
        }
        out = v->GetBool();
        return true;
    }
    bool string(const char* key, std::string& out) const {
        const Json* v = get(key);
        if (!v) return false;
        if (!v->IsString()) {
            fault(key, "is not a string; ignored");
            return false;
        }
        // Uses the stored length, so a string with a null character inside is kept whole.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }
    // A fixed number of finite numbers, [a, b, ...].
    bool numbers(const char* key, float* out, unsigned count, unsigned optional = 0) const {
        const Json* v = get(key);
        if (!v) return false;
        // count is the longest list allowed and optional is how many values may be missing at its
        // end. With 4 and 1, lists of 3 or 4 pass and the fault text reads "3 or 4". Missing
        // entries keep what the caller put in the array.
        if (!readNumbers(*v, out, count, optional)) {
            fault(key, "is not a list of " + std::to_string(count - optional) +
                           (optional ? " or " + std::to_string(count) : std::string()) + " numbers; ignored");
            return false;
        }
        return true;
    }
    bool vec2(const char* key, Vec2& out) const {
        float v[2];
        if (!numbers(key, v, 2)) return false;
        out = Vec2(v[0], v[1]);
        return true;
    }
    bool size(const char* key, Size& out) const {
        float v[2];
        if (!numbers(key, v, 2)) return false;
        // Zero is a valid width or height. A negative one rejects the pair, so a size is never
        // half applied.
        if (v[0] < 0.f || v[1] < 0.f) {
            fault(key, "is negative; ignored");
            return false;
        }
        out = Size(v[0], v[1]);
        return true;
    }
    bool rect(const char* key, Rect& out) const {
        float v[4];
        if (!numbers(key, v, 4)) return false;
        if (v[2] < 0.f || v[3] < 0.f) {
            fault(key, "has a negative size; ignored");
            return false;
        }
        out = Rect(v[0], v[1], v[2], v[3]);
        return true;
    }
    bool color(const char* key, Color4B& out) const {  // [r, g, b] or [r, g, b, a], 0..255
        // Alpha is preset to 255 because a three-number list leaves the fourth entry untouched.
        // [255, 0, 0] therefore reads as opaque red.
        float v[4] = {0, 0, 0, 255};
        if (!numbers(key, v, 4, 1)) return false;
        for (float c : v) {
            if (c < 0.f || c > 255.f) {
                fault(key, "has a channel outside 0..255; ignored");
                return false;
            }
        }
        // Fractions are cut off, so 127.9 becomes 127. The range test above must come first, since
        // converting a float outside the range of uint8_t is undefined.
        out = Color4B(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                      static_cast<uint8_t>(v[3]));
        return true;
    }
    bool color3(const char* key, Color3B& out) const {
        // Accepts a fourth number as color() does: it has to be in range, and is then dropped.
        Color4B c;
        if (!color(key, c)) return false;
        out = Color3B(c.r, c.g, c.b);
        return true;
    }
    // One of the words in `choices` (index into it).
    bool choice(const char* key, std::initializer_list<const char*> choices, int& out) const {
        std::string word;
        if (!string(key, word)) return false;
        // The index is the result, so the order of the words is part of each caller's meaning:
        // "right" in {"left", "center", "right"} gives 2, which the alignment helpers cast to an
        // enum value.
        int i = 0;
        for (const char* c : choices) {
            if (word == c) {
                out = i;
                return true;
            }
            ++i;
        }
        fault(key, "is not one of the known words (\"" + word + "\"); ignored");
        return false;
    }

    // Tests the value, not how it is written: 12 and 12.0 are whole, 12.5 is not. The 2e9 bound
    // keeps the result inside a 32-bit int. Static, like readNumbers, so that the timeline code
    // can use it without a Reader.
    static bool isWhole(const Json& v) {
        if (!v.IsNumber()) return false;
        const double d = v.GetDouble();
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2e9;
    }
    static bool readNumbers(const Json& v, float* out, unsigned count, unsigned optional) {
        // The subtraction is unsigned, so optional must not be larger than count.
        if (!v.IsArray() || v.Size() > count || v.Size() < count - optional) return false;
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
            if (!v[i].IsNumber() || !std::isfinite(v[i].GetDouble()) || std::fabs(v[i].GetDouble()) > 1e9)
                return false;
            // Written as it goes: when a later element is bad, the earlier ones are already in
            // out. Callers must not use the array after a false result.
            out[i] = static_cast<float>(v[i].GetDouble());
        }
        return true;
    }

private:
    const Json& _object;
    mutable std::string _where;
    const std::string* _nodeName = nullptr;
    const std::string* _nodeType = nullptr;
    Problems& _problems;
};

// --- Timelines ----------------------------------------------------------------------------------------

bool readFrameNumber(const Json& object, const char* key, int& out) {
    // Reports nothing itself; the callers name the track, event or clip in their own message. The
    // upper bound of 1e7 is the same as the one readTimeline sets for the duration.
    if (!object.HasMember(key) || !Reader::isWhole(object[key])) return false;
    const double d = object[key].GetDouble();
    if (d < 0 || d > 1e7) return false;
    out = static_cast<int>(d);
    return true;
}

// Fills the part of the key that belongs to the property. On false the key may be partly written,
// which does no harm as readTracks then drops it.
bool readKeyValue(const Json& frame, TimelineProperty property, TimelineKeyFrame& key) {
    if (!frame.HasMember("value")) return false;
    const Json& v = frame["value"];
    switch (property) {
        case TimelineProperty::POSITION:
            return Reader::readNumbers(v, key.values, 2, 0);
        case TimelineProperty::SCALE:
            // A single number scales both axes: 1.5 is stored as 1.5 and 1.5. Anything else must
            // be a list of two.
            if (v.IsNumber() && std::isfinite(v.GetDouble())) {
                key.values[0] = key.values[1] = static_cast<float>(v.GetDouble());
                return std::fabs(v.GetDouble()) <= 1e9;
            }
            return Reader::readNumbers(v, key.values, 2, 0);
        case TimelineProperty::ROTATION:
        case TimelineProperty::OPACITY:
            if (!v.IsNumber() || !std::isfinite(v.GetDouble()) || std::fabs(v.GetDouble()) > 1e9)
                return false;
            key.values[0] = static_cast<float>(v.GetDouble());
            // Rotation may be any number within the bound, while opacity must also lie in 0..255.
            // Out-of-range opacity drops the key frame; it is not clamped.
            return property == TimelineProperty::ROTATION || (key.values[0] >= 0.f && key.values[0] <= 255.f);
        case TimelineProperty::VISIBLE:
            if (!v.IsBool()) return false;
            key.visible = v.GetBool();
            return true;
        case TimelineProperty::COLOR:
            if (!Reader::readNumbers(v, key.values, 3, 0)) return false;
            return std::all_of(std::begin(key.values), std::end(key.values),
                               [](float c) { return c >= 0.f && c <= 255.f; });
        case TimelineProperty::PICTURE:
            if (!v.IsString()) return false;
            key.picture.assign(v.GetString(), v.GetStringLength());
            // A missing or non-boolean "atlas" counts as false, without a fault.
            key.atlas = frame.HasMember("atlas") && frame["atlas"].IsBool() && frame["atlas"].GetBool();
            return true;
    }
    return false;
}

void readTracks(const Json& list, TimelineData& data, Problems& problems) {
    if (!list.IsArray()) {
        problems.add("timeline: \"tracks\" is not a list; ignored");
        return;
    }
    // The position in this table is cast to TimelineProperty below, so the order must match the
    // enumerators, and the loop bound of 7 must match the length.
    static const char* const kProperties[] = {"position", "scale", "rotation", "opacity",
                                              "visible",  "color", "picture"};
    for (rapidjson::SizeType t = 0; t < list.Size(); ++t) {
        const Json& entry = list[t];
        const std::string where = "timeline track " + std::to_string(t);
        if (!entry.IsObject()) {
            problems.add(where + " is not an object; ignored");
            continue;
        }
        TimelineTrack track;
        // The node is optional: without it the track keeps the default name of a new
        // TimelineTrack. A node of the wrong type drops the whole track, so its keys cannot end up
        // on some other node.
        if (entry.HasMember("node")) {
            if (!entry["node"].IsString()) {
                problems.add(where + ": \"node\" is not a string; ignored");
                continue;
            }
            track.node = entry["node"].GetString();
        }
        int property = -1;
        if (entry.HasMember("property") && entry["property"].IsString()) {
            const std::string name = entry["property"].GetString();
            for (int i = 0; i < 7; ++i)
                if (name == kProperties[i]) property = i;
        }
        // Covers a missing property, one that is not a string and an unknown word alike, as
        // property is still -1 in all three cases.
        if (property < 0) {
            problems.add(where + ": \"property\" is not a known property; ignored");
            continue;
        }
        track.property = static_cast<TimelineProperty>(property);
        if (!entry.HasMember("frames") || !entry["frames"].IsArray()) {
            problems.add(where + ": \"frames\" is not a list; ignored");
            continue;
        }
        for (const Json& frame : entry["frames"].GetArray()) {
            TimelineKeyFrame key;
            // Evaluated left to right: the object test has to come before the two readers, which
            // look up members. One bad key frame is skipped and the rest of the track stays.
            if (!frame.IsObject() || !readFrameNumber(frame, "frame", key.frame) ||
                !readKeyValue(frame, track.property, key)) {
                problems.add(where + ": a key frame without a usable frame number or value; skipped");
                continue;
            }
            if (frame.HasMember("tween") && frame["tween"].IsBool()) key.tween = frame["tween"].GetBool();
            track.keys.push_back(std::move(key));
        }
        // Key frames may stand in any order in the file. A stable sort keeps those with the same
        // frame number in file order, and checkFrames relies on the last one having the highest
        // frame.
        std::stable_sort(
            track.keys.begin(), track.keys.end(),
            [](const TimelineKeyFrame& a, const TimelineKeyFrame& b) { return a.frame < b.frame; });
        // A track left without keys is dropped. checkFrames calls keys.back() on each stored
        // track, which would be undefined on an empty one.
        if (!track.keys.empty()) data.tracks.push_back(std::move(track));
    }
}

void readEvents(const Json& list, TimelineData& data, Problems& problems) {
    if (!list.IsArray()) {
        problems.add("timeline: \"events\" is not a list; ignored");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const Json& entry = list[i];
        TimelineEvent event;
        // True for an entry that is not an object, only to avoid looking up a member of it; the
        // next test rejects such an entry first.
        const bool nodeOk = !entry.IsObject() || !entry.HasMember("node") || entry["node"].IsString();
        if (!entry.IsObject() || !readFrameNumber(entry, "frame", event.frame) || !entry.HasMember("event") ||
            !entry["event"].IsString() || !nodeOk) {
            problems.add("timeline event " + std::to_string(i) +
                         " needs a frame number, an event name and at most a node name; skipped");
            continue;
        }
        event.event = entry["event"].GetString();
        if (entry.HasMember("node")) event.node = entry["node"].GetString();
        data.events.push_back(std::move(event));
    }
    // Stable, so events on the same frame keep the order they have in the file.
    std::stable_sort(data.events.begin(), data.events.end(),
                     [](const TimelineEvent& a, const TimelineEvent& b) { return a.frame < b.frame; });
}

void readClips(const Json& list, TimelineData& data, Problems& problems) {
    if (!list.IsArray()) {
        problems.add("timeline: \"clips\" is not a list; ignored");
        return;
    }
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const Json& entry = list[i];
        AnimationInfo clip;
        // The two frame numbers are read before they are compared. A clip may start and end on the
        // same frame, but one that ends before it starts is skipped.
        if (!entry.IsObject() || !entry.HasMember("name") || !entry["name"].IsString() ||
            !readFrameNumber(entry, "start", clip.startIndex) ||
            !readFrameNumber(entry, "end", clip.endIndex) || clip.endIndex < clip.startIndex) {
            problems.add("timeline clip " + std::to_string(i) +
                         " needs a name and frames start <= end; skipped");
            continue;
        }
        clip.name = entry["name"].GetString();
        data.clips.push_back(std::move(clip));
    }
}

// Frames the file uses beyond its last frame never play; say so.
void checkFrames(TimelineData& data, bool durationGiven, Problems& problems) {
    // Finds the highest frame in use. With keys up to 30, an event at 45 and no duration given,
    // the duration becomes 45. With a given duration of 40, the 40 stays and frame 45 is reported.
    int last = 0;
    for (const TimelineTrack& track : data.tracks) last = std::max(last, track.keys.back().frame);
    for (const TimelineEvent& event : data.events) last = std::max(last, event.frame);
    for (const AnimationInfo& clip : data.clips) last = std::max(last, clip.endIndex);
    if (!durationGiven) {
        data.duration = last;
    } else if (last > data.duration) {
        problems.add("timeline: frame " + std::to_string(last) + " is past the last frame " +
                     std::to_string(data.duration) + " and never plays");
    }
}

std::shared_ptr<TimelineData> readTimeline(const rapidjson::Document& doc, const std::string& source,
                                           Problems& problems) {
    // Never null: a file without a "timeline", or with one that is not an object, gives data
    // holding just the source and the root's name, with no tracks, events or clips.
    auto data = std::make_shared<TimelineData>();
    data->source = source;
    const Json& root = doc["root"];
    if (root.HasMember("name") && root["name"].IsString()) data->rootName = root["name"].GetString();
    if (!doc.HasMember("timeline")) return data;
    const Json& timeline = doc["timeline"];
    if (!timeline.IsObject()) {
        problems.add("\"timeline\" is not an object; ignored");
        return data;
    }
    Reader reader(timeline, "timeline", problems);
    int duration = 0;
    // Also false when a duration is there but unusable. That is noted as a fault, and checkFrames
    // then works the duration out from the frames.
    const bool durationGiven = reader.integer("duration", duration, 0, 10000000);
    data->duration = duration;
    float speed = 1.f;
    // A speed of zero or below leaves the default speed of TimelineData in place.
    if (reader.number("speed", speed) && speed > 0.f) data->speed = speed;
    if (timeline.HasMember("clips")) readClips(timeline["clips"], *data, problems);
    if (timeline.HasMember("tracks")) readTracks(timeline["tracks"], *data, problems);
    if (timeline.HasMember("events")) readEvents(timeline["events"], *data, problems);
    // Has to run after the clips, tracks and events are read, since it looks through all three.
    checkFrames(*data, durationGiven, problems);
    return data;
}

// The timeline of a parsed file, read once per name; its faults go to problems each time.
std::shared_ptr<const TimelineData> timelineOf(const Parsed& parsed, const std::string& source,
                                               Problems& problems) {
    // Needs a Parsed whose doc is not null, because the memo exists only together with a document.
    TimelineMemo& memo = *parsed.timelines;
    std::lock_guard<std::mutex> lock(memo.mutex);
    for (const TimelineMemo::Entry& entry : memo.entries) {
        if (entry.source != source) continue;
        // The faults were found on the first read, but each caller builds its own report, so they
        // are handed over again here.
        problems.addAll(entry.problems);
        return entry.data;
    }
    TimelineMemo::Entry entry;
    entry.source = source;
    // Faults go into the entry first, not straight into the caller's list, so that they can be
    // stored for later calls.
    entry.data = readTimeline(*parsed.doc, source, entry.problems);
    problems.addAll(entry.problems);
    memo.entries.push_back(entry);
    return entry.data;
}

// --- Node trees -----------------------------------------------------------------------------------------

TextHAlignment hAlignment(int i) {
    // Takes the index from Reader::choice; the word lists in createText and createLabel must
    // therefore follow the order of the enum. The same goes for vAlignment.
    return static_cast<TextHAlignment>(i);
}
TextVAlignment vAlignment(int i) {
    return static_cast<TextVAlignment>(i);
}

class Builder {
public:
    // Both lists belong to the caller and must outlive the builder. includes is the stack of full
    // paths now being built, outermost first; createInclude uses it to stop a file from including
    // itself.
    Builder(Problems& problems, std::vector<std::string>& includes)
        : _problems(problems), _includes(includes) {}

    // Never null: what cannot be built becomes a plain Node (the fault is noted).
    Node* build(const Json& desc, int depth) {
        if (!desc.IsObject()) {
            _problems.add("a node that is not an object; loaded as an empty Node");
            return Node::create();
        }
        // A missing type means Node. A missing or non-string name is left empty here; applyCommon
        // reads the name again and reports the wrong type.
        std::string type = "Node";
        std::string name;
        if (desc.HasMember("type") && desc["type"].IsString()) type = desc["type"].GetString();
        if (desc.HasMember("name") && desc["name"].IsString()) name = desc["name"].GetString();
        Reader reader(desc, name, type, _problems);
        if (desc.HasMember("type") && !desc["type"].IsString())
            reader.fault("type", "is not a string; loaded as a Node");
        // The order gives the precedence. create() sets what belongs to the type, applyCommon then
        // sets the shared properties, and the children come last. For a File node, the including
        // entry's name, position and so on thus override those of the included root, and its
        // children are added after the root's own.
        Node* node = create(type, reader, desc, depth);
        applyCommon(*node, reader, type);
        addChildren(*node, reader, depth);
        return node;
    }

private:
    // Picks the maker by the exact, case-sensitive type word. Makers read only the keys special to
    // their type; the shared ones follow in applyCommon.
    Node* create(const std::string& type, const Reader& r, const Json& desc, int depth) {
        if (type == "Node") return Node::create();
        if (type == "Sprite") return createSprite(r);
        if (type == "ImageView") return createImageView(r);
        if (type == "Button") return createButton(r);
        if (type == "Text") return createText(r);
        if (type == "TextBMFont") return createTextBMFont(r);
        if (type == "Label") return createLabel(r);
        if (type == "LoadingBar") return createLoadingBar(r);
        if (type == "ProgressTimer") return createProgressTimer(r);
        if (type == "Layout" || type == "Panel") return createPanel(Layout::create(), r);
        // Becomes a Layout whose clipping is on unless the file turns it off; it is not a separate
        // class here.
        if (type == "ScrollView") return createPanel(Layout::create(), r, true);
        if (type == "PageView") return createPageView(r);
        if (type == "Particle") return createParticle(r);
        if (type == "Skeleton") return createSkeleton(r);
        if (type == "ClippingNode") return createClippingNode(r, desc, depth);
        if (type == "LayerColor") return createLayerColor(r);
        if (type == "Scale9") return createScale9(r);
        if (type == "DrawNode") return createDrawNode(r, desc);
        if (type == "File") return createInclude(r, depth);
        _problems.add(r.where() + ": unknown node type; loaded as a Node");
        return Node::create();
    }

    // --- Properties every node has ---------------------------------------------------------------

    void applyCommon(Node& node, const Reader& r, const std::string& type) {
        // Each setter runs only when its key was read, so an absent key leaves what create() or an
        // included file has set. A property added here that plain nodes or sprites may use also
        // needs recipeKey, readRecipe and buildFromRecipe to know it before files using it can
        // become recipes.
        std::string name;
        if (r.string("name", name)) node.setName(name);
        int tag = 0;
        if (r.integer("tag", tag, -2000000000, 2000000000)) node.setTag(tag);
        Size size;
        // Label is left out because createLabel has already used "size" as the text's dimensions.
        if (type != "Label" && r.size("size", size)) {
            if (auto* widget = dynamic_cast<Widget*>(&node)) widget->ignoreContentAdaptWithSize(false);
            node.setContentSize(size);
        }
        Vec2 v;
        if (r.vec2("anchor", v)) node.setAnchorPoint(v);
        if (r.vec2("position", v)) node.setPosition(v);
        // The kind is tested first because "scale" may be a number or a pair. Going straight to
        // vec2 would report a plain number as a fault.
        const Json* scale = r.get("scale");
        if (scale && scale->IsNumber()) {
            float s = 1.f;
            if (r.number("scale", s)) node.setScale(s);
        } else if (r.vec2("scale", v)) {
            node.setScale(v.x, v.y);
        }
        float f = 0.f;
        if (r.number("rotation", f)) node.setRotation(f);
        // Read as an int so that the range test comes before narrowing to eight bits; 256 would
        // otherwise wrap to 0.
        int opacity = 255;
        if (r.integer("opacity", opacity, 0, 255)) node.setOpacity(static_cast<uint8_t>(opacity));
        Color3B color;
        if (r.color3("color", color)) node.setColor(color);
        // One variable serves all the flags. That works because each setter is guarded by the read
        // of its own key, so a value left from an earlier key is never applied.
        bool b = true;
        if (r.boolean("visible", b)) node.setVisible(b);
        if (r.boolean("cascadeOpacity", b)) node.setCascadeOpacityEnabled(b);
        if (r.boolean("cascadeColor", b)) node.setCascadeColorEnabled(b);
        int z = 0;
        if (r.integer("z", z, -1000000, 1000000)) node.setLocalZOrder(z);
        // These keys have an effect only on widgets; on other nodes they are passed over without a
        // fault.
        if (auto* widget = dynamic_cast<Widget*>(&node)) {
            if (r.boolean("touchEnabled", b)) widget->setTouchEnabled(b);
            if (r.boolean("swallowTouches", b)) widget->setSwallowTouches(b);
            if (r.boolean("enabled", b)) widget->setEnabled(b);
            if (r.boolean("bright", b)) widget->setBright(b);
        }
    }

    void addChildren(Node& node, const Reader& r, int depth) {
        const Json* children = r.get("children");
        if (!children) return;
        if (!children->IsArray()) {
            r.fault("children", "is not a list; ignored");
            return;
        }
        // Limits the recursion between build and addChildren. The root has depth 0, so the deepest
        // node that can be built has depth kMaxDepth - 1, and a child list on that node is cut off
        // with a fault.
        if (depth + 1 >= LayoutLoader::kMaxDepth) {
            r.fault("children",
                    "nest deeper than " + std::to_string(LayoutLoader::kMaxDepth) + " levels; cut off");
            return;
        }
        // In a PageView, children that are Layouts become pages. Other children are noted and
        // added as plain ones, so they are not lost. A nested PageView is itself a Layout and so
        // counts as a page.
        auto* pages = dynamic_cast<PageView*>(&node);
        for (const Json& childDesc : children->GetArray()) {
            Node* child = build(childDesc, depth + 1);
            auto* page = dynamic_cast<Layout*>(child);
            if (pages && page) {
                pages->addPage(page);
            } else {
                if (pages) _problems.add(r.where() + ": a page that is not a Layout; added as a plain child");
                node.addChild(child);
            }
        }
    }

    // --- Pictures ----------------------------------------------------------------------------

    // The node's picture: "picture" (a file, or a frame name with "atlas": true) or "frame".
    bool picture(const Reader& r, const char* key, Picture& out) {
        // "picture" wins when both keys are given. "frame" is looked at only if the first read
        // failed, and it ignores "atlas", as it always names a frame. False leaves out unchanged,
        // and the callers then set no picture.
        std::string name;
        bool atlas = false;
        r.boolean("atlas", atlas);
        if (r.string(key, name)) {
            out = Picture::load(name, atlas ? TextureResType::PLIST : TextureResType::LOCAL);
            return true;
        }
        if (std::string(key) == "picture" && r.string("frame", name)) {
            out = Picture::fromFrameName(name);
            return true;
        }
        return false;
    }
    static TextureResType resType(const Reader& r) {
        bool atlas = false;
        r.boolean("atlas", atlas);
        return atlas ? TextureResType::PLIST : TextureResType::LOCAL;
    }
    std::string pictureName(const Reader& r, const char* key) {
        // A missing or wrong key gives an empty name, which createButton passes on as the texture
        // of that state.
        std::string name;
        r.string(key, name);
        return name;
    }

    Node* createSprite(const Reader& r) {
        Sprite* sprite = Sprite::create();
        Picture p;
        if (picture(r, "picture", p)) sprite->setPicture(p);
        bool b = false;
        if (r.boolean("flipX", b)) sprite->setFlippedX(b);
        if (r.boolean("flipY", b)) sprite->setFlippedY(b);
        return sprite;
    }

    Node* createImageView(const Reader& r) {
        ImageView* image = ImageView::create();
        // Follows the same precedence as picture(), but hands the name and its kind to the widget
        // instead of loading a Picture here.
        std::string name;
        if (r.string("picture", name))
            image->loadTexture(name, resType(r));
        else if (r.string("frame", name))
            image->loadTexture(name, TextureResType::PLIST);
        bool b = false;
        Rect insets;
        if (r.boolean("scale9", b)) image->setScale9Enabled(b);
        if (r.rect("capInsets", insets)) image->setCapInsets(insets);
        if (r.boolean("flipX", b)) image->setFlippedX(b);
        if (r.boolean("flipY", b)) image->setFlippedY(b);
        return image;
    }

    Node* createButton(const Reader& r) {
        Button* button = Button::create();
        // The three states share one "atlas" flag, so a button takes all its pictures from files
        // or all of them from frames.
        button->loadTextures(pictureName(r, "normal"), pictureName(r, "pressed"), pictureName(r, "disabled"),
                             resType(r));
        bool b = false;
        Rect insets;
        float f = 0.f;
        if (r.boolean("scale9", b)) button->setScale9Enabled(b);
        if (r.rect("capInsets", insets)) button->setCapInsets(insets);
        if (r.boolean("pressedZoom", b)) button->setPressedActionEnabled(b);
        if (r.number("zoomScale", f)) button->setZoomScale(f);
        std::string s;
        if (r.string("font", s)) button->setTitleFontName(s);
        if (r.nonNegative("fontSize", f)) button->setTitleFontSize(f);
        Color3B color;
        if (r.color3("textColor", color)) button->setTitleColor(color);
        if (r.string("text", s)) button->setTitleText(s);
        return button;
    }

    Node* createText(const Reader& r) {
        Text* text = Text::create();
        std::string s;
        float f = 0.f;
        if (r.string("font", s)) text->setFontName(s);
        if (r.nonNegative("fontSize", f)) text->setFontSize(f);
        Color4B color;
        if (r.color("textColor", color)) text->setTextColor(color);
        // Shared by both alignments; it is read only after a successful choice, so the index of
        // one never leaks into the other.
        int align = 0;
        if (r.choice("hAlign", {"left", "center", "right"}, align))
            text->setTextHorizontalAlignment(hAlignment(align));
        if (r.choice("vAlign", {"top", "center", "bottom"}, align))
            text->setTextVerticalAlignment(vAlignment(align));
        if (r.string("text", s)) text->setString(s);
        return text;
    }

    Node* createTextBMFont(const Reader& r) {
        TextBMFont* text = TextBMFont::create();
        std::string s;
        if (r.string("font", s)) text->setFntFile(s);
        if (r.string("text", s)) text->setString(s);
        return text;
    }

    Node* createLabel(const Reader& r) {
        Label* label = Label::create();
        std::string font;
        // Used for TrueType and system fonts when the file gives no usable size.
        float fontSize = 12.f;
        r.nonNegative("fontSize", fontSize);
        if (r.string("font", font)) {
            // Case-sensitive, and the name must be longer than the ending, so a font called just
            // ".ttf" is taken as a system font name.
            const auto endsWith = [&font](const char* ext) {
                const std::size_t n = std::char_traits<char>::length(ext);
                return font.size() > n && font.compare(font.size() - n, n, ext) == 0;
            };
            if (endsWith(".fnt"))
                label->setBMFontFilePath(font);
            else if (endsWith(".ttf") || endsWith(".otf"))
                label->setTTFFont(font, fontSize);
            else
                label->setSystemFontName(font);
        }
        // A bitmap font takes no size from here, and a TrueType font got its size together with
        // its path. The label is asked for its kind, which also covers the case where no font was
        // named.
        if (label->getFontKind() != Label::FontKind::BMFONT && label->getFontKind() != Label::FontKind::TTF)
            label->setSystemFontSize(fontSize);
        Color4B color;
        if (r.color("textColor", color)) label->setTextColor(color);
        int align = 0;
        if (r.choice("hAlign", {"left", "center", "right"}, align))
            label->setHorizontalAlignment(hAlignment(align));
        if (r.choice("vAlign", {"top", "center", "bottom"}, align))
            label->setVerticalAlignment(vAlignment(align));
        Size size;
        // "size" sets the dimensions of the text here, and applyCommon skips it for this type.
        if (r.size("size", size)) label->setDimensions(size.width, size.height);
        std::string s;
        if (r.string("text", s)) label->setString(s);
        return label;
    }

    Node* createLoadingBar(const Reader& r) {
        LoadingBar* bar = LoadingBar::create();
        std::string name;
        if (r.string("picture", name)) bar->loadTexture(name, resType(r));
        float f = 0.f;
        if (r.number("percent", f)) bar->setPercent(f);
        int direction = 0;
        if (r.choice("direction", {"left", "right"}, direction))
            bar->setDirection(direction ? LoadingBar::Direction::RIGHT : LoadingBar::Direction::LEFT);
        bool b = false;
        Rect insets;
        if (r.boolean("scale9", b)) bar->setScale9Enabled(b);
        if (r.rect("capInsets", insets)) bar->setCapInsets(insets);
        return bar;
    }

    Node* createProgressTimer(const Reader& r) {
        Sprite* sprite = Sprite::create();
        Picture p;
        if (picture(r, "picture", p)) sprite->setPicture(p);
        // The timer is always given a sprite, even when no picture could be read.
        ProgressTimer* timer = ProgressTimer::create(sprite);
        int kind = 0;
        // Sets the default first, so a missing or unknown "progressType" still ends as a bar.
        timer->setType(ProgressTimer::Type::BAR);
        if (r.choice("progressType", {"bar", "radial"}, kind))
            timer->setType(kind ? ProgressTimer::Type::RADIAL : ProgressTimer::Type::BAR);
        Vec2 v;
        if (r.vec2("midpoint", v)) timer->setMidpoint(v);
        if (r.vec2("changeRate", v)) timer->setBarChangeRate(v);
        float f = 0.f;
        if (r.number("percent", f)) timer->setPercentage(f);
        bool b = false;
        if (r.boolean("reverse", b)) timer->setReverseDirection(b);
        return timer;
    }

    // Shared by Layout, Panel, ScrollView and PageView. The clipping argument is only the default:
    // the file's own "clipping" overrides it in either direction.
    Node* createPanel(Layout* panel, const Reader& r, bool clipping = false) {
        Color3B color;
        if (r.color3("backgroundColor", color)) {
            // The solid type is set only along with a colour, so a panel without "backgroundColor"
            // keeps the type it was created with.
            panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
            panel->setBackGroundColor(color);
        }
        int opacity = 255;
        if (r.integer("backgroundOpacity", opacity, 0, 255))
            panel->setBackGroundColorOpacity(static_cast<uint8_t>(opacity));
        std::string name;
        if (r.string("backgroundPicture", name)) panel->setBackGroundImage(name, resType(r));
        // Starts from the type's default, which survives a missing or faulty key. The setter
        // therefore runs every time, unlike most setters here.
        bool b = clipping;
        r.boolean("clipping", b);
        panel->setClippingEnabled(b);
        Rect insets;
        if (r.boolean("scale9", b)) panel->setBackGroundImageScale9Enabled(b);
        if (r.rect("capInsets", insets)) panel->setBackGroundImageCapInsets(insets);
        return panel;
    }

    Node* createPageView(const Reader& r) {
        PageView* pages = PageView::create();
        // Fills in the page view through its Layout base. The returned pointer is the same object
        // and can be dropped.
        createPanel(pages, r, true);
        float f = 0.f;
        if (r.nonNegative("threshold", f)) pages->setCustomScrollThreshold(f);
        return pages;
    }

    Node* createParticle(const Reader& r) {
        std::string file;
        if (!r.string("file", file)) r.fault("file", "is missing; a default burst plays");
        ParticleSystem* particles = ParticleSystem::create(file);
        bool b = false;
        if (r.boolean("autoRemove", b)) particles->setAutoRemoveOnFinish(b);
        return particles;
    }

    Node* createSkeleton(const Reader& r) {
        std::string file;
        r.string("file", file);
        SkeletonNode* skeleton = SkeletonNode::create(file);
        std::string animation;
        bool loop = true;
        // Read before the animation, since playAnimation takes both at once. Loops unless the file
        // says otherwise.
        r.boolean("loop", loop);
        if (r.string("animation", animation)) skeleton->playAnimation(animation, loop);
        return skeleton;
    }

    Node* createClippingNode(const Reader& r, const Json& desc, int depth) {
        ClippingNode* clipping = ClippingNode::create();
        bool b = false;
        if (r.boolean("inverted", b)) clipping->setInverted(b);
        float f = 0.f;
        if (r.number("alphaThreshold", f)) clipping->setAlphaThreshold(f);
        // The stencil is a full node built by this same builder, with its own properties and
        // children. It counts as one level deeper, like a child, so stencils within stencils also
        // stop at the depth limit.
        if (desc.HasMember("stencil")) {
            if (!desc["stencil"].IsObject())
                r.fault("stencil", "is not a node object; ignored");
            else if (depth + 1 >= LayoutLoader::kMaxDepth)
                r.fault("stencil", "nests too deep; cut off");
            else
                clipping->setStencil(build(desc["stencil"], depth + 1));
        }
        return clipping;
    }

    Node* createLayerColor(const Reader& r) {
        // Fills the window unless the file gives a size. The layer starts white, and a "color" key
        // is applied afterwards by applyCommon.
        Size size = Director::getInstance()->getWinSize();
        r.size("size", size);
        return LayerColor::create(Color4B(255, 255, 255, 255), size.width, size.height);
    }

    Node* createScale9(const Reader& r) {
        Scale9Sprite* sprite = Scale9Sprite::create();
        Picture p;
        if (picture(r, "picture", p)) sprite->setPicture(p);
        Rect insets;
        if (r.rect("capInsets", insets)) sprite->setCapInsets(insets);
        return sprite;
    }

    Node* createDrawNode(const Reader& r, const Json& desc) {
        DrawNode* draw = DrawNode::create();
        if (!desc.HasMember("shapes")) return draw;
        const Json& shapes = desc["shapes"];
        if (!shapes.IsArray()) {
            r.fault("shapes", "is not a list; ignored");
            return draw;
        }
        for (const Json& shape : shapes.GetArray()) {
            if (!addShape(*draw, shape))
                _problems.add(r.where() + ": a shape that is not a rect, circle or polygon; skipped");
        }
        return draw;
    }

    bool addShape(DrawNode& draw, const Json& shape) {
        if (!shape.IsObject()) return false;
        // Swallows the faults of the colour, so a shape with a bad colour is drawn in white. Bad
        // geometry is told to createDrawNode by the return value.
        Problems quiet;
        Reader s(shape, "", quiet);
        Color4B c(255, 255, 255, 255);
        s.color("color", c);
        const Color4F color(c);
        float v[4];
        // The kinds are tried in the order rect, circle, polygon and the first usable one is
        // drawn. A rect that cannot be read falls through to the next kind.
        if (shape.HasMember("rect") && Reader::readNumbers(shape["rect"], v, 4, 0)) {
            // The file gives a corner and a size, while the call takes two corners: [10, 20, 30,
            // 40] is drawn from (10, 20) to (40, 60).
            draw.drawSolidRect(Vec2(v[0], v[1]), Vec2(v[0] + v[2], v[1] + v[3]), color);
            return true;
        }
        if (shape.HasMember("circle") && Reader::readNumbers(shape["circle"], v, 3, 0) && v[2] >= 0.f) {
            draw.drawSolidCircle(Vec2(v[0], v[1]), v[2], 0.f, 48, color);
            return true;
        }
        if (shape.HasMember("polygon") && shape["polygon"].IsArray() && shape["polygon"].Size() >= 3) {
            std::vector<Vec2> points;
            for (const Json& point : shape["polygon"].GetArray()) {
                float p[2];
                // One bad point rejects the whole polygon. Nothing has been drawn by then, because
                // the points are gathered first.
                if (!Reader::readNumbers(point, p, 2, 0)) return false;
                points.emplace_back(p[0], p[1]);
            }
            draw.drawSolidPoly(points.data(), static_cast<unsigned>(points.size()), color);
            return true;
        }
        return false;
    }

    // --- Included layouts ----------------------------------------------------------------------

    Node* createInclude(const Reader& r, int depth) {
        std::string file;
        // Every failure below gives an empty Node in place of the include, so the parent keeps its
        // child and the common properties of this entry still have a node to go to.
        if (!r.string("file", file)) {
            _problems.add(r.where() + ": no \"file\" to include; loaded as an empty Node");
            return Node::create();
        }
        std::string fullPath;
        Parsed parsed;
        std::string error;
        if (!readLayoutFile(file, fullPath, parsed, error)) {
            _problems.add(r.where() + ": included layout " + file + " " + error +
                          "; loaded as an empty Node");
            return Node::create();
        }
        // Compares full paths, so a loop is found even when the names are written differently. If
        // a includes b and b includes a, the stack holds a and b when a comes up again, and that
        // entry becomes an empty Node.
        if (std::find(_includes.begin(), _includes.end(), fullPath) != _includes.end()) {
            _problems.add(r.where() + ": included layout " + file +
                          " includes itself; loaded as an empty Node");
            return Node::create();
        }
        // The included root counts as one level below this node, so the depth limit runs across
        // files and long chains of different files end too.
        if (depth + 1 >= LayoutLoader::kMaxDepth) {
            _problems.add(r.where() + ": included layout " + file +
                          " nests too deep; loaded as an empty Node");
            return Node::create();
        }
        if (!parsed.doc) {
            _problems.add(r.where() + ": included layout " + file + ": " + parsed.error +
                          "; loaded as an empty Node");
            return Node::create();
        }
        // On the stack only while its own tree is built. Popping it afterwards lets the same file
        // be included again next to this one.
        _includes.push_back(fullPath);
        // The local parsed holds the document for the whole build, even if the cache is cleared
        // meanwhile.
        Node* node = build((*parsed.doc)["root"], depth + 1);
        _includes.pop_back();
        playIncluded(*node, r, parsed, file);
        return node;
    }

    // "play": { "clip": name } or { "start": a, "end": b }, with "loop" - runs the included
    // layout's timeline on its node.
    void playIncluded(Node& node, const Reader& r, const Parsed& parsed, const std::string& file) {
        const Json* play = r.get("play");
        // Without "play" the included file's timeline is not even read.
        if (!play) return;
        if (!play->IsObject()) {
            r.fault("play", "is not an object; ignored");
            return;
        }
        ActionTimeline* timeline = ActionTimeline::create(timelineOf(parsed, file, _problems));
        Reader p(*play, r.where() + " play", _problems);
        bool loop = true;
        p.boolean("loop", loop);
        // Attached before the clip is looked up, so the node has the action even when the clip
        // name turns out to be unknown.
        node.runAction(timeline);
        std::string clip;
        // A clip name takes precedence, and "start" and "end" are then not read. A "clip" that is
        // not a string is noted as a fault and the range below is used.
        if (p.string("clip", clip)) {
            if (!timeline->IsAnimationInfoExists(clip))
                p.fault("clip", "names no clip of " + file + "; ignored");
            else
                timeline->play(clip, loop);
            return;
        }
        int start = 0;
        // Without a range the whole timeline plays.
        int end = timeline->getDuration();
        p.integer("start", start, 0, timeline->getDuration());
        // The lower limit is the start just read, so the range cannot run backwards. With a
        // duration of 60 and start 20, an end of 10 is refused and stays 60.
        p.integer("end", end, start, timeline->getDuration());
        timeline->gotoFrameAndPlay(start, end, loop);
    }

    Problems& _problems;
    std::vector<std::string>& _includes;
};

// --- Recipes: small trees of plain nodes and sprites, decoded once ---------------------------------

// A layout made only of plain nodes and sprites with their common properties, read once from
// its JSON without a fault: effects build the same few small layouts many times a second, and
// a recipe builds them with the same calls in the same order as the Builder, without walking
// the JSON again. Pictures are still looked up at each build, as the Builder does.
struct NodeRecipe {
    // Chooses between the two types a recipe can build. In the fields below, an empty optional
    // means that the file did not give the key, and the matching setter is then not called.
    bool sprite = false;
    // A file path or a frame name; pictureType tells which.
    std::optional<std::string> picture;  // sprites
    TextureResType pictureType = TextureResType::LOCAL;
    std::optional<bool> flipX, flipY;
    std::optional<std::string> name;
    std::optional<int> tag;
    std::optional<Size> size;
    std::optional<Vec2> anchor, position;
    // At most one of uniformScale and scale is set, depending on whether the file gives a number
    // or a pair.
    std::optional<float> uniformScale;
    std::optional<Vec2> scale;
    std::optional<float> rotation;
    // Already checked to lie in 0..255, so buildFromRecipe can narrow it.
    std::optional<int> opacity;
    std::optional<Color3B> color;
    std::optional<bool> visible, cascadeOpacity, cascadeColor;
    std::optional<int> z;
    // A vector of the type being defined, which the standard allows since C++17; the tree is held
    // by value.
    std::vector<NodeRecipe> children;
};

bool recipeKey(const std::string& key) {
    // Lists the keys a recipe can carry. Any other key, even a misspelt one, sends the whole file
    // to the Builder. A key added here without code for it in readRecipe and buildFromRecipe would
    // be lost silently.
    static const char* const kKeys[] = {"type",   "name",     "tag",     "size",           "anchor",
                                        "position", "scale",  "rotation", "opacity",       "color",
                                        "visible", "cascadeOpacity", "cascadeColor", "z", "children",
                                        "picture", "atlas",   "frame",   "flipX",          "flipY"};
    for (const char* known : kKeys)
        if (key == known) return true;
    return false;
}

template <class T>
void readInto(bool found, const T& value, std::optional<T>& out) {
    // value is a reference to the variable that the read in the first argument fills. It is looked
    // at only here, after both arguments are evaluated, so it holds the new value whatever the
    // order of evaluation.
    if (found) out = value;
}

// False when desc holds anything a recipe does not cover, or a fault: the Builder handles it.
bool readRecipe(const Json& desc, int depth, NodeRecipe& out) {
    if (!desc.IsObject() || depth >= LayoutLoader::kMaxDepth) return false;
    // Checked before anything is read, so an uncovered key ends the attempt early.
    for (const auto& member : desc.GetObject())
        if (!recipeKey(std::string(member.name.GetString(), member.name.GetStringLength()))) return false;
    std::string type = "Node";
    if (desc.HasMember("type")) {
        if (!desc["type"].IsString()) return false;
        type = desc["type"].GetString();
    }
    if (type != "Node" && type != "Sprite") return false;
    out.sprite = type == "Sprite";
    // Never reported: one entry is enough to give up the recipe, and the Builder then reads the
    // file again and reports the faults with proper node names. That is why the reader below gets
    // an empty place text.
    Problems problems;
    Reader r(desc, "", problems);
    if (out.sprite) {
        bool atlas = false;
        r.boolean("atlas", atlas);
        std::string picture;
        if (r.string("picture", picture)) {
            out.picture = picture;
            out.pictureType = atlas ? TextureResType::PLIST : TextureResType::LOCAL;
        } else if (r.string("frame", picture)) {
            // A frame name is kept as a picture of the PLIST type, so buildFromRecipe needs one
            // load call for both keys.
            out.picture = picture;
            out.pictureType = TextureResType::PLIST;
        }
        bool b = false;
        readInto(r.boolean("flipX", b), b, out.flipX);
        readInto(r.boolean("flipY", b), b, out.flipY);
    } else if (desc.HasMember("picture") || desc.HasMember("frame") || desc.HasMember("flipX") ||
               desc.HasMember("flipY") || desc.HasMember("atlas")) {
        // Sprite keys on a plain node are left to the Builder instead of being dropped here.
        return false;
    }
    std::string name;
    readInto(r.string("name", name), name, out.name);
    int i = 0;
    // The limits here and below must be the same as in applyCommon. If they were wider, a value
    // the Builder refuses would be applied through a recipe.
    readInto(r.integer("tag", i, -2000000000, 2000000000), i, out.tag);
    Size size;
    readInto(r.size("size", size), size, out.size);
    Vec2 v;
    readInto(r.vec2("anchor", v), v, out.anchor);
    readInto(r.vec2("position", v), v, out.position);
    const Json* scale = r.get("scale");
    float f = 1.f;
    // Makes the same choice by kind as applyCommon, so a number is not taken for a faulty pair.
    if (scale && scale->IsNumber())
        readInto(r.number("scale", f), f, out.uniformScale);
    else
        readInto(r.vec2("scale", v), v, out.scale);
    readInto(r.number("rotation", f), f, out.rotation);
    readInto(r.integer("opacity", i, 0, 255), i, out.opacity);
    Color3B color;
    readInto(r.color3("color", color), color, out.color);
    bool b = true;
    readInto(r.boolean("visible", b), b, out.visible);
    readInto(r.boolean("cascadeOpacity", b), b, out.cascadeOpacity);
    readInto(r.boolean("cascadeColor", b), b, out.cascadeColor);
    readInto(r.integer("z", i, -1000000, 1000000), i, out.z);
    // Comes before the children, so a faulty node ends the attempt without reading its whole
    // subtree.
    if (!problems.empty()) return false;
    if (desc.HasMember("children")) {
        const Json& children = desc["children"];
        if (!children.IsArray() || depth + 1 >= LayoutLoader::kMaxDepth) return false;
        for (const Json& child : children.GetArray()) {
            out.children.emplace_back();
            // Fills the child in place. The recursion adds only to the child's own list, so the
            // reference to back() stays valid. One refused child refuses the whole tree.
            if (!readRecipe(child, depth + 1, out.children.back())) return false;
        }
    }
    return true;
}

// The Builder's calls for what the recipe holds, in the Builder's order.
Node* buildFromRecipe(const NodeRecipe& recipe) {
    // Has no failure path and notes no faults, since readRecipe accepted every value. The
    // recursion needs no depth test either, because readRecipe has already limited the depth.
    Node* node = nullptr;
    if (recipe.sprite) {
        Sprite* sprite = Sprite::create();
        // The name is resolved on each build, so the recipe holds no picture itself.
        if (recipe.picture) sprite->setPicture(Picture::load(*recipe.picture, recipe.pictureType));
        if (recipe.flipX) sprite->setFlippedX(*recipe.flipX);
        if (recipe.flipY) sprite->setFlippedY(*recipe.flipY);
        node = sprite;
    } else {
        node = Node::create();
    }
    if (recipe.name) node->setName(*recipe.name);
    if (recipe.tag) node->setTag(*recipe.tag);
    if (recipe.size) node->setContentSize(*recipe.size);
    if (recipe.anchor) node->setAnchorPoint(*recipe.anchor);
    if (recipe.position) node->setPosition(*recipe.position);
    if (recipe.uniformScale) node->setScale(*recipe.uniformScale);
    if (recipe.scale) node->setScale(recipe.scale->x, recipe.scale->y);
    if (recipe.rotation) node->setRotation(*recipe.rotation);
    if (recipe.opacity) node->setOpacity(static_cast<uint8_t>(*recipe.opacity));
    if (recipe.color) node->setColor(*recipe.color);
    if (recipe.visible) node->setVisible(*recipe.visible);
    if (recipe.cascadeOpacity) node->setCascadeOpacityEnabled(*recipe.cascadeOpacity);
    if (recipe.cascadeColor) node->setCascadeColorEnabled(*recipe.cascadeColor);
    if (recipe.z) node->setLocalZOrder(*recipe.z);
    // Children are added after the node's own properties are set, in file order.
    for (const NodeRecipe& child : recipe.children) node->addChild(buildFromRecipe(child));
    return node;
}

std::shared_ptr<const NodeRecipe> recipeOf(const Parsed& parsed) {
    RecipeMemo& memo = *parsed.recipe;
    // Held while the recipe is read, so a second thread waits for the decision instead of making
    // it again. The returned shared pointer keeps the recipe alive after the lock is released,
    // even if the cached file is forgotten.
    std::lock_guard<std::mutex> lock(memo.mutex);
    if (!memo.decided) {
        // Set whatever the outcome. When readRecipe gives up, its half-filled recipe is discarded
        // here and the memo stays null for good.
        memo.decided = true;
        auto recipe = std::make_shared<NodeRecipe>();
        if (readRecipe((*parsed.doc)["root"], 0, *recipe)) memo.recipe = std::move(recipe);
    }
    return memo.recipe;
}

Node* buildTree(const Parsed& parsed, const std::string& name, const std::string& fullPath) {
    if (!parsed.doc) {
        log("LayoutLoader: bad layout %s: %s", name.c_str(), parsed.error.c_str());
        return nullptr;
    }
    // In-memory data has no path. Its Parsed is used for a single build, so a recipe would never
    // be used a second time, and the Builder runs directly.
    if (!fullPath.empty()) {
        // Nothing to report on this way out, since a tree with any fault never gets a recipe.
        if (const std::shared_ptr<const NodeRecipe> recipe = recipeOf(parsed)) return buildFromRecipe(*recipe);
    }
    Problems problems;
    std::vector<std::string> includes;
    // Starts the stack with this file itself, so a layout that includes itself is stopped at the
    // first include.
    if (!fullPath.empty()) includes.push_back(fullPath);
    Builder builder(problems, includes);
    Node* node = builder.build((*parsed.doc)["root"], 0);
    problems.report("layout", name);
    return node;
}

ActionTimeline* buildTimeline(const Parsed& parsed, const std::string& name) {
    if (!parsed.doc) {
        log("LayoutLoader: bad layout %s: %s", name.c_str(), parsed.error.c_str());
        return nullptr;
    }
    Problems problems;
    // A layout without a timeline still gives an action, made from data that has no tracks; null
    // is returned only when the file could not be parsed.
    ActionTimeline* timeline = ActionTimeline::create(timelineOf(parsed, name, problems));
    problems.report("timeline of", name);
    return timeline;
}

}  // namespace

Node* LayoutLoader::createNode(const std::string& path) {
    std::string fullPath;
    Parsed parsed;
    std::string error;
    // Handles only a file that was not found. A file that exists but cannot be parsed passes on to
    // buildTree, which logs its own message; both ways end in null.
    if (!readLayoutFile(path, fullPath, parsed, error)) {
        log("LayoutLoader: layout %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return buildTree(parsed, path, fullPath);
}

ActionTimeline* LayoutLoader::createTimeline(const std::string& path) {
    std::string fullPath;
    Parsed parsed;
    std::string error;
    // Uses the same cached Parsed as createNode, so making the node and the timeline of one path
    // parses the file once while the cache holds.
    if (!readLayoutFile(path, fullPath, parsed, error)) {
        log("LayoutLoader: layout %s: %s", path.c_str(), error.c_str());
        return nullptr;
    }
    return buildTimeline(parsed, path);
}

Node* LayoutLoader::createNodeFromData(const char* data, std::size_t size, const std::string& nameForLog) {
    // Parses on every call, as there is no path to cache under. The empty full path tells
    // buildTree so, and the temporary Parsed lives until the build is done.
    return buildTree(parseLayout(data, size), nameForLog, "");
}

ActionTimeline* LayoutLoader::createTimelineFromData(const char* data, std::size_t size,
                                                     const std::string& nameForLog) {
    // The timeline memo is new on each call, so the key frames are read afresh every time, and the
    // name serves both as their source and in the log.
    return buildTimeline(parseLayout(data, size), nameForLog);
}

}  // namespace engine
