#include "engine/file_utils.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include <pugixml.hpp>

#include "engine/log.h"
#include "engine/number_text.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

std::string withTrailingSlash(std::string dir) {
    // An empty path stays empty, since a lone "/" would turn a relative path into one from the
    // file system root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool isRegularFile(const std::string& path) {
    // With an error code, an unreadable path counts as no file instead of throwing. Directories do
    // not count either.
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Reads a whole file without logging; false if it cannot be opened or read.
bool readWholeFile(const std::string& fullPath, std::vector<uint8_t>& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg() gives -1 on failure, which as a size_t would ask for an enormous buffer.
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    out.resize(static_cast<std::size_t>(size));
    // An empty file is a success with an empty buffer.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) return false;
    return true;
}

// ---- Reading plists -------------------------------------------------------------------------

// Error texts are joined by appending into one reserved string: GCC 12 at -O3 reports a false
// overlap (-Wrestrict) for `"literal" + std::string(...)` once it is inlined here.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (std::string_view part : parts) size += part.size();
    std::string out;
    out.reserve(size);
    for (std::string_view part : parts) out.append(part);
    return out;
}

// Game files are shallow; the bound keeps hostile input from exhausting the stack.
constexpr int kMaxPlistDepth = 64;

// At most this much of a bad value is quoted in a message.
constexpr std::size_t kMaxQuoted = 80;

std::string quoted(std::string_view text) {
    if (text.size() <= kMaxQuoted) return joined({"'", text, "'"});
    return joined({"'", text.substr(0, kMaxQuoted), "...'"});
}

struct PlistReader {
    std::string error;  // first problem found, empty while all is well
    // Set when one unreadable value may not spoil the document: such a value is read as null and
    // described here, and the reader goes on.
    std::vector<std::string>* unreadable = nullptr;
    std::vector<std::string> where;  // keys and array places leading to the value being read

    bool fail(const std::string& what) {
        // Returning false from here lets callers write "return fail(...)". An error already
        // recorded is not overwritten.
        if (error.empty()) error = what;
        return false;
    }

    // A value that cannot be read: the end of the reading, or a null in its place when salvaging.
    bool damaged(const std::string& what, Value& out) {
        if (!unreadable) return fail(what);
        std::string path;
        for (const std::string& part : where)
            path += path.empty() || part.front() == '[' ? part : joined({".", part});
        unreadable->push_back(joined({path.empty() ? "the root" : path, ": ", what}));
        out = Value();
        return true;
    }

    static std::string_view trimmed(std::string_view s) {
        const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
        while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
        while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
        return s;
    }

    bool readInteger(const pugi::xml_node& node, Value& out) {
        std::string_view text = trimmed(node.text().get());
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        long long v = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec == std::errc::result_out_of_range) return readReal(node, out);
        if (ec != std::errc() || end != text.data() + text.size())
            return damaged(joined({"bad <integer> ", quoted(node.text().get())}), out);
        // Beyond the int range the number is kept whole as a double rather than cut.
        if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
            out = Value(static_cast<double>(v));
        else
            out = Value(static_cast<int>(v));
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        std::string_view text = trimmed(node.text().get());
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        double v = 0;
        const auto [end, ec] = readNumber(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size())
            return damaged(joined({"bad <", node.name(), "> ", quoted(node.text().get())}), out);
        out = Value(v);
        return true;
    }

    bool readValue(const pugi::xml_node& node, Value& out, int depth) {
        if (depth > kMaxPlistDepth) return fail("nested too deeply");
        const std::string_view name = node.name();
        if (name == "dict") return readDict(node, out.asValueMap(), depth);
        if (name == "array") return readArray(node, out.asValueVector(), depth);
        if (name == "string" || name == "date" || name == "data") {
            out = Value(std::string(node.text().get()));
            return true;
        }
        if (name == "integer") return readInteger(node, out);
        if (name == "real") return readReal(node, out);
        if (name == "true") {
            out = Value(true);
            return true;
        }
        if (name == "false") {
            out = Value(false);
            return true;
        }
        return damaged(joined({"unexpected <", name.substr(0, kMaxQuoted), ">"}), out);
    }

    bool readDict(const pugi::xml_node& dict, ValueMap& out, int depth) {
        for (pugi::xml_node child = dict.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "key")
                return fail(joined({"<", child.name(), "> where a <key> belongs"}));
            const std::string key = child.text().get();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) return fail("key '" + key + "' has no value");
            Value value;
            if (unreadable) where.push_back(key);
            const bool ok = readValue(valueNode, value, depth + 1);
            if (unreadable) where.pop_back();
            if (!ok) return false;
            out[key] = std::move(value);
            child = valueNode;
        }
        return true;
    }

    bool readArray(const pugi::xml_node& array, ValueVector& out, int depth) {
        for (pugi::xml_node child = array.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            Value value;
            if (unreadable) where.push_back(joined({"[", std::to_string(out.size()), "]"}));
            const bool ok = readValue(child, value, depth + 1);
            if (unreadable) where.pop_back();
            if (!ok) return false;
            out.push_back(std::move(value));
        }
        return true;
    }

    // The top-level <dict> or <array>, inside <plist> or bare.
    pugi::xml_node rootContainer(const pugi::xml_document& doc) {
        pugi::xml_node top = doc.document_element();
        if (!top) {
            fail("no root element");
            return {};
        }
        // A file without the <plist> wrapper is accepted with its container as the root.
        if (std::string_view(top.name()) != "plist") return top;
        pugi::xml_node first = top.first_child();
        while (first && first.type() != pugi::node_element) first = first.next_sibling();
        if (!first) fail("<plist> is empty");
        return first;
    }

    // Parses data into out; the expected root is "dict" or "array".
    bool parse(const char* data, std::size_t size, const char* expectedRoot, Value& out) {
        if (!data || size == 0) return fail("empty file");
        pugi::xml_document doc;
        // A whitespace-only <string> keeps its spaces, and line ends stay as written ("\r" has no
        // escape in text, so normalising it would change strings on every save and load).
        const unsigned options = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;
        // load_buffer() works on its own copy, so the caller's bytes stay unchanged.
        const pugi::xml_parse_result parsed = doc.load_buffer(data, size, options);
        if (!parsed)
            return fail(std::string("not XML (") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset) + ")");
        const pugi::xml_node root = rootContainer(doc);
        // rootContainer() has already recorded the reason.
        if (!root) return false;
        // Checked before any value is read, so callers can take the result as a map or a vector
        // straight away.
        if (std::string_view(root.name()) != expectedRoot)
            return fail(joined({"root is <", root.name(), ">, not <", expectedRoot, ">"}));
        return readValue(root, out, 0);
    }
};

// ---- Writing plists -------------------------------------------------------------------------

template <class F>
std::string numberText(F v) {
    return shortestNumberText(v);
}

// Declared early because writeDict() and writeValue() call each other.
void writeValue(pugi::xml_node parent, const Value& value);

void writeDict(pugi::xml_node parent, const ValueMap& dict) {
    pugi::xml_node node = parent.append_child("dict");
    for (const auto& [key, value] : dict) {
        // A null entry is left out together with its key, since readDict() refuses a key that has
        // no value.
        if (value.isNull()) continue;
        node.append_child("key").text().set(key.c_str());
        writeValue(node, value);
    }
}

void writeValue(pugi::xml_node parent, const Value& value) {
    // The element names must match those readValue() knows, or a saved file could not be loaded
    // again.
    switch (value.getType()) {
        case Value::Type::NONE:
            // Inside an array a null writes nothing and later items move up: 1, null, 3 is saved
            // as 1, 3.
            return;
        case Value::Type::INTEGER:
            parent.append_child("integer").text().set(std::to_string(value.asInt()).c_str());
            return;
        case Value::Type::FLOAT:
            parent.append_child("real").text().set(numberText(value.asFloat()).c_str());
            return;
        case Value::Type::DOUBLE:
            parent.append_child("real").text().set(numberText(value.asDouble()).c_str());
            return;
        case Value::Type::BOOLEAN:
            parent.append_child(value.asBool() ? "true" : "false");
            return;
        case Value::Type::STRING:
            parent.append_child("string").text().set(value.asString().c_str());
            return;
        case Value::Type::VECTOR: {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector()) writeValue(array, item);
            return;
        }
        case Value::Type::MAP:
            writeDict(parent, value.asValueMap());
            return;
    }
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    // A function-local static is built on the first call, and the language makes that safe across
    // threads.
    static FileUtils instance;
    return instance;
}

// ---- Search paths ---------------------------------------------------------------------------

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string normalized = withTrailingSlash(root);
    // Setting the same root again keeps the cache and leaves the generation unchanged.
    if (normalized == _root) return;
    _root = normalized;
    forgetLookupsLocked();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> normalized;
    normalized.reserve(paths.size());
    for (const auto& p : paths) normalized.push_back(withTrailingSlash(p));
    std::lock_guard<std::mutex> lock(_mutex);
    if (normalized == _searchPaths) return;
    _searchPaths = std::move(normalized);
    forgetLookupsLocked();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    // There is no check for duplicates: a path added twice is tried twice.
    const std::string normalized = withTrailingSlash(path);
    if (front)
        _searchPaths.insert(_searchPaths.begin(), normalized);
    else
        _searchPaths.push_back(normalized);
    forgetLookupsLocked();
}

// The first hit wins, so the order of the paths is their priority, and the root itself comes last.
// With root "/game/" and paths "hd/" and "/opt/", "a.png" is tried as "/game/hd/a.png",
// "/opt/a.png" and "/game/a.png". The paths come in as arguments, so no lock is needed here.
std::string FileUtils::resolve(const std::string& filename, const std::string& root,
                               const std::vector<std::string>& paths) const {
    std::string candidate;
    for (const auto& path : paths) {
        candidate.clear();
        if (!isAbsolutePath(path)) candidate += root;
        candidate += path;
        candidate += filename;
        if (isRegularFile(candidate)) return candidate;
    }
    candidate = root;
    candidate += filename;
    return isRegularFile(candidate) ? candidate : std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    // Absolute names bypass the cache and are checked on disk each time.
    if (isAbsolutePath(filename)) return isRegularFile(filename) ? filename : std::string();

    std::string root;
    std::vector<std::string> paths;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto known = _fullPaths.find(filename);
        // An empty string here is a remembered miss. A file that another program creates later is
        // found only after the cache is purged.
        if (known != _fullPaths.end()) return known->second;
        // Copied under the lock so that the slow disk search can run without it.
        root = _root;
        paths = _searchPaths;
        generation = _generation;
    }
    std::string fullPath = resolve(filename, root, paths);
    std::lock_guard<std::mutex> lock(_mutex);
    // Paths that changed while we looked make the answer stale: it is returned, not kept.
    if (generation == _generation) _fullPaths.emplace(filename, fullPath);
    return fullPath;
}

bool FileUtils::isFileExist(const std::string& filename) const {
    if (!filename.empty() && !isAbsolutePath(filename)) {
        // A name looked up before is answered without copying its full path.
        std::lock_guard<std::mutex> lock(_mutex);
        const auto known = _fullPaths.find(filename);
        if (known != _fullPaths.end()) return !known->second.empty();
    }
    return !fullPathForFilename(filename).empty();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    forgetLookupsLocked();
}

uint64_t FileUtils::getCacheGeneration() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _generation;
}

// The caller must hold _mutex, which is not recursive, so locking it again here would deadlock.
// The raised generation keeps a lookup that started earlier from storing its outdated answer.
void FileUtils::forgetLookupsLocked() const {
    _fullPaths.clear();
    ++_generation;
}

// ---- Writable directory ---------------------------------------------------------------------

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    const std::string normalized = withTrailingSlash(dir);
    if (normalized == _writablePath) return;
    _writablePath = normalized;
    forgetLookupsLocked();
}

std::string FileUtils::getWritablePath() const {
    std::string dir;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        dir = _writablePath;
    }
    // Without a configured directory the environment decides: XDG_DATA_HOME, then HOME, then the
    // current directory. The choice is not stored, so it is made afresh on each call.
    if (dir.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg)
            dir = withTrailingSlash(xdg) + "pellmoor/";
        else if (home && *home)
            dir = withTrailingSlash(home) + ".local/share/pellmoor/";
        else
            dir = "./pellmoor/";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A failure is only logged and the path is still returned; the caller finds out when writing
    // to it.
    if (ec) log("FileUtils: cannot create the writable directory %s: %s", dir.c_str(), ec.message().c_str());
    return dir;
}

// ---- Whole files ----------------------------------------------------------------------------

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) {
        log("FileUtils: file not found: %s", filename.c_str());
        return {};
    }
    std::vector<uint8_t> data;
    if (!readWholeFile(fullPath, data)) {
        log("FileUtils: cannot read %s", fullPath.c_str());
        return {};
    }
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<uint8_t> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    const std::string temporary = fullPath + ".tmp";
    {
        // The stream lives in its own block, so the file is closed before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The explicit flush brings a late write error, such as a full disk, to light here; in the
        // destructor it would go unnoticed.
        if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size())) || !out.flush()) {
            log("FileUtils: cannot write %s", fullPath.c_str());
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, fullPath, ec);
    if (ec) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), ec.message().c_str());
        // This call overwrites ec, so the message has to be logged before it.
        fs::remove(temporary, ec);
        return false;
    }
    // The new file may answer a name that was found nowhere, or shadow one found further down.
    std::lock_guard<std::mutex> lock(_mutex);
    forgetLookupsLocked();
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    if (!isRegularFile(fullPath) || !fs::remove(fullPath, ec) || ec) {
        log("FileUtils: cannot remove %s%s%s", fullPath.c_str(), ec ? ": " : " (no such file)",
            ec ? ec.message().c_str() : "");
        return false;
    }
    // Without this, a remembered lookup would go on returning the path of the removed file.
    std::lock_guard<std::mutex> lock(_mutex);
    forgetLookupsLocked();
    return true;
}

// ---- Property lists -------------------------------------------------------------------------

bool FileUtils::getValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog,
                                    ValueMap& out) const {
    PlistReader reader;
    Value root;
    if (!reader.parse(data, size, "dict", root)) {
        log("FileUtils: bad property list %s: %s", nameForLog.c_str(), reader.error.c_str());
        // Failure leaves an empty map, never half-read entries; the return value tells a bad file
        // from an empty <dict>.
        out.clear();
        return false;
    }
    out = std::move(root.asValueMap());
    return true;
}

bool FileUtils::salvageValueMapFromData(const char* data, std::size_t size, const std::string& nameForLog,
                                        ValueMap& out, std::vector<std::string>& unreadable) const {
    PlistReader reader;
    reader.unreadable = &unreadable;
    Value root;
    unreadable.clear();
    if (!reader.parse(data, size, "dict", root)) {
        log("FileUtils: bad property list %s: %s", nameForLog.c_str(), reader.error.c_str());
        out.clear();
        unreadable.clear();
        return false;
    }
    out = std::move(root.asValueMap());
    return true;
}

ValueMap FileUtils::getValueMapFromData(const char* data, std::size_t size,
                                        const std::string& nameForLog) const {
    ValueMap out;
    // The result is dropped, so callers of this overload see a bad list as an empty map.
    getValueMapFromData(data, size, nameForLog, out);
    return out;
}

ValueVector FileUtils::getValueVectorFromData(const char* data, std::size_t size,
                                              const std::string& nameForLog) const {
    PlistReader reader;
    Value root;
    if (!reader.parse(data, size, "array", root)) {
        log("FileUtils: bad property list %s: %s", nameForLog.c_str(), reader.error.c_str());
        return {};
    }
    // The vector sits inside the local root, so it is moved out; a plain return would copy it.
    return std::move(root.asValueVector());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    std::vector<uint8_t> data;
    // Read here and not through getDataFromFile(), so a missing file gives one log line and later
    // parse errors can name the full path.
    if (fullPath.empty() || !readWholeFile(fullPath, data)) {
        log("FileUtils: property list not found: %s", filename.c_str());
        return {};
    }
    return getValueMapFromData(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    const std::string fullPath = fullPathForFilename(filename);
    std::vector<uint8_t> data;
    if (fullPath.empty() || !readWholeFile(fullPath, data)) {
        log("FileUtils: property list not found: %s", filename.c_str());
        return {};
    }
    return getValueVectorFromData(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

std::string FileUtils::valueMapToXml(const ValueMap& dict) const {
    pugi::xml_document doc;
    // Nodes are saved in the order they are appended, and XML requires the declaration first and
    // the doctype before the root element.
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value(
            "plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeDict(plist, dict);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) const {
    return writeStringToFile(valueMapToXml(dict), fullPath);
}

void FileUtils::resetForTests() {
    std::lock_guard<std::mutex> lock(_mutex);
    _root.clear();
    _searchPaths.clear();
    _writablePath.clear();
    // The generation keeps counting up instead of returning to zero, so a lookup still running
    // cannot store a path from before the reset.
    forgetLookupsLocked();
}

}  // namespace engine
