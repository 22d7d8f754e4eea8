/*
 * A tagged value: _type says which of _num, _str, _vec or _map holds the content, and the as...
 * readers convert from it, giving zero, false or something empty where no conversion exists. Text
 * becomes a number through trimmed and leadingNumber, and doubles shrink through saturatingInt or
 * narrowedFloat. Nested containers are owned by pointer, so a copy is deep and a move hands the
 * pointers over. A map keeps its entries in insertion order, with _index giving the position of
 * each key; both must change together.
 */
#include "engine/value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "number_text.h"

namespace engine {
namespace {

// The const asValueVector returns a reference, so its fallback must outlive the call; one shared
// empty vector serves there.
const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}

const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

std::string_view trimmed(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// The leading number of a string ("12", "1.5", " -3abc"); 0 when there is none.
double leadingNumber(const std::string& str) {
    std::string_view s = trimmed(str);
    // The plus sign is dropped before readNumber sees the text, so " +5" is read as "5".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double result = 0.0;
    const auto [end, ec] = detail::readNumber(s.data(), s.data() + s.size(), result);
    (void)end;
    if (ec != std::errc()) return 0.0;
    return result;
}

// Truncates toward zero, saturating at the int range; NaN reads as 0.
int saturatingInt(double v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // Casting a double outside the int range is undefined, so the limits are tested first: with a
    // 32-bit int, 3e9 gives 2147483647, while -2.7 passes both tests and becomes -2.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float narrowedFloat(double v) {
    if (std::isnan(v) || std::isinf(v)) return static_cast<float>(v);
    const double maxF = static_cast<double>(std::numeric_limits<float>::max());
    // A finite double beyond the float range has no defined conversion, so it becomes an infinity
    // of the same sign: 1e39 gives infinity.
    if (v > maxF) return std::numeric_limits<float>::infinity();
    if (v < -maxF) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

// Shortest text that reads back to the same number ("1.5", "0.1", "1e+20").
template <class F>
std::string shortestText(F v) {
    return detail::shortestNumberText(v);
}

bool isTrueWord(std::string_view s) {
    // Only "true" and "yes" can match, so text of another length is refused before it is copied.
    if (s.size() != 4 && s.size() != 3) return false;
    std::string lower(s);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower == "true" || lower == "yes";
}

bool isFloating(Value::Type t) {
    return t == Value::Type::FLOAT || t == Value::Type::DOUBLE;
}

}  // namespace

// ValueMap::at returns a reference to this for a missing key, so it has to be a lasting object.
const Value Value::Null;

Value::Value() = default;
Value::Value(int v) : _type(Type::INTEGER) {
    _num.i = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _num.f = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _num.d = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _num.b = v;
}
// A null pointer gives an empty STRING, not NONE; building a std::string from null would be
// undefined.
Value::Value(const char* v) : _type(Type::STRING), _str(v ? v : "") {}
Value::Value(std::string v) : _type(Type::STRING), _str(std::move(v)) {}
Value::Value(ValueVector v) : _type(Type::VECTOR), _vec(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _type(Type::MAP), _map(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o) {
    copyFrom(o);
}

Value::Value(Value&& o) noexcept
    : _type(o._type),
      _num(o._num),
      _str(std::move(o._str)),
      _vec(std::move(o._vec)),
      _map(std::move(o._map)) {
    // The source becomes NONE, so its type no longer promises a vector or map that its emptied
    // pointers do not hold.
    o._type = Type::NONE;
    o._num = {};
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // o may live inside this value's own vector or map; copy before clearing.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& o) noexcept {
    if (this != &o) {
        // o may be owned by one of our containers: empty it before those are replaced.
        const Type type = o._type;
        const auto num = o._num;
        std::string str = std::move(o._str);
        std::unique_ptr<ValueVector> vec = std::move(o._vec);
        std::unique_ptr<ValueMap> map = std::move(o._map);
        o._type = Type::NONE;
        o._num = {};
        _type = type;
        _num = num;
        _str = std::move(str);
        // If o was an element of the old vector, it is destroyed here, as in v =
        // std::move(v.asValueVector()[0]); from the first of these replacements on, only the
        // locals are read.
        _vec = std::move(vec);
        _map = std::move(map);
    }
    return *this;
}

Value::~Value() = default;

void Value::clear() {
    _type = Type::NONE;
    _num = {};
    _str.clear();
    _vec.reset();
    _map.reset();
}

// Copying a container copies its elements through the copy constructor, which comes back here, so
// the whole tree is duplicated. o must not live inside this value's containers, since they are
// replaced while o is still being read; operator= goes through a temporary for that reason.
void Value::copyFrom(const Value& o) {
    _type = o._type;
    _num = o._num;
    _str = o._str;
    _vec = o._vec ? std::make_unique<ValueVector>(*o._vec) : nullptr;
    _map = o._map ? std::make_unique<ValueMap>(*o._map) : nullptr;
}

int Value::asInt() const {
    switch (_type) {
        case Type::INTEGER:
            return _num.i;
        case Type::FLOAT:
            return saturatingInt(_num.f);
        case Type::DOUBLE:
            return saturatingInt(_num.d);
        case Type::BOOLEAN:
            return _num.b ? 1 : 0;
        case Type::STRING:
            // Text takes the route through double, so "12.9" gives 12 and "99999999999" stops at
            // the largest int.
            return saturatingInt(leadingNumber(_str));
        default:
            return 0;
    }
}

float Value::asFloat() const {
    switch (_type) {
        case Type::INTEGER:
            // A float holds integers exactly only up to 2^24 in size; beyond that they may round,
            // as 16777217 does to 16777216.
            return static_cast<float>(_num.i);
        case Type::FLOAT:
            return _num.f;
        case Type::DOUBLE:
            return narrowedFloat(_num.d);
        case Type::BOOLEAN:
            return _num.b ? 1.f : 0.f;
        case Type::STRING:
            return narrowedFloat(leadingNumber(_str));
        default:
            return 0.f;
    }
}

double Value::asDouble() const {
    switch (_type) {
        case Type::INTEGER:
            return _num.i;
        case Type::FLOAT:
            return _num.f;
        case Type::DOUBLE:
            return _num.d;
        case Type::BOOLEAN:
            return _num.b ? 1.0 : 0.0;
        case Type::STRING:
            return leadingNumber(_str);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::INTEGER:
            return _num.i != 0;
        case Type::FLOAT:
            return _num.f != 0.f;
        case Type::DOUBLE:
            return _num.d != 0.0;
        case Type::BOOLEAN:
            return _num.b;
        case Type::STRING:
            // " Yes " and "TRUE" are true as words, "2" is true as a number, and "no" and "0.0"
            // are false.
            return isTrueWord(trimmed(_str)) || leadingNumber(_str) != 0.0;
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::INTEGER:
            return std::to_string(_num.i);
        case Type::FLOAT:
            return shortestText(_num.f);
        case Type::DOUBLE:
            return shortestText(_num.d);
        case Type::BOOLEAN:
            return _num.b ? "true" : "false";
        case Type::STRING:
            return _str;
        default:
            return {};
    }
}

const ValueVector& Value::asValueVector() const {
    return _type == Type::VECTOR && _vec ? *_vec : emptyVector();
}

// Unlike the const overload, this one converts: a value of another type loses its content and
// becomes an empty vector. Read through a const Value when the content must survive.
ValueVector& Value::asValueVector() {
    if (_type != Type::VECTOR || !_vec) {
        clear();
        _type = Type::VECTOR;
        _vec = std::make_unique<ValueVector>();
    }
    return *_vec;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP && _map ? *_map : emptyMap();
}

// As with the vector, asking a non-const value of another type for its map discards what it held.
ValueMap& Value::asValueMap() {
    if (_type != Type::MAP || !_map) {
        clear();
        _type = Type::MAP;
        _map = std::make_unique<ValueMap>();
    }
    return *_map;
}

bool Value::operator==(const Value& o) const {
    // A float read back from a file comes as a double: compare at the lesser precision.
    if (isFloating(_type) && isFloating(o._type) && _type != o._type) return asFloat() == o.asFloat();
    if (_type != o._type) return false;
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::INTEGER:
            return _num.i == o._num.i;
        case Type::FLOAT:
            return _num.f == o._num.f;
        case Type::DOUBLE:
            return _num.d == o._num.d;
        case Type::BOOLEAN:
            return _num.b == o._num.b;
        case Type::STRING:
            return _str == o._str;
        case Type::VECTOR:
            return asValueVector() == o.asValueVector();
        case Type::MAP:
            return asValueMap() == o.asValueMap();
    }
    return false;
}

// ValueMap

Value& ValueMap::operator[](const std::string& key) {
    const auto it = _index.find(key);
    if (it != _index.end()) return _entries[it->second].second;
    // The size before the append is the position the new entry will take, so the index is filled
    // first.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(key, Value());
    return _entries.back().second;
}

// A missing key yields Value::Null and adds nothing, whereas operator[] inserts an empty value.
const Value& ValueMap::at(const std::string& key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? Value::Null : _entries[it->second].second;
}

ValueMap::iterator ValueMap::find(const std::string& key) {
    const auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : _entries.begin() + static_cast<std::ptrdiff_t>(it->second);
}

ValueMap::const_iterator ValueMap::find(const std::string& key) const {
    const auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : _entries.begin() + static_cast<std::ptrdiff_t>(it->second);
}

bool ValueMap::erase(const std::string& key) {
    const auto it = _index.find(key);
    if (it == _index.end()) return false;
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Entries behind the erased one move down a place: after removing b from a, b, c, the index
    // would still put c at 2 instead of 1. Erasing therefore costs time in proportion to the map's
    // size.
    reindex();
    return true;
}

void ValueMap::clear() {
    _entries.clear();
    _index.clear();
}

// Order does not count: a map filled as a, b equals one filled as b, a. With equal sizes and
// unique keys, finding each key of one side in the other is enough.
bool ValueMap::operator==(const ValueMap& o) const {
    if (size() != o.size()) return false;
    for (const auto& [key, value] : _entries) {
        const auto it = o._index.find(key);
        if (it == o._index.end() || !(o._entries[it->second].second == value)) return false;
    }
    return true;
}

void ValueMap::reindex() {
    _index.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
}

}  // namespace engine
