#pragma once
// Value: the dynamic value of property lists (int, float, bool, string, vector, map).
// ValueMap keeps its keys in insertion order, so a dictionary written back keeps the order in
// which the game put its keys.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
class ValueMap;

class Value {
public:
    enum class Type { NONE, INTEGER, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP };

    Value();
    Value(int v);                       // NOLINT: implicit, as in map["level"] = 3
    Value(float v);                     // NOLINT
    Value(double v);                    // NOLINT
    Value(bool v);                      // NOLINT
    Value(const char* v);               // NOLINT
    Value(std::string v);               // NOLINT
    Value(ValueVector v);               // NOLINT
    Value(ValueMap v);                  // NOLINT
    Value(const Value& o);
    Value(Value&& o) noexcept;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept;
    ~Value();

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Conversions never fail: a string "12" reads as 12, a missing value as 0 / false / "".
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;
    const ValueVector& asValueVector() const;  // empty vector unless the type is VECTOR
    ValueVector& asValueVector();              // converts this value to an empty VECTOR if needed
    const ValueMap& asValueMap() const;        // empty map unless the type is MAP
    ValueMap& asValueMap();                    // converts this value to an empty MAP if needed

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    static const Value Null;

private:
    void clear();
    void copyFrom(const Value& o);

    Type _type = Type::NONE;
    union {
        int i;
        float f;
        double d;
        bool b;
    } _num{};
    std::string _str;
    std::unique_ptr<ValueVector> _vec;
    std::unique_ptr<ValueMap> _map;
};

// Insertion-ordered string → Value dictionary.
class ValueMap {
public:
    using Entry = std::pair<std::string, Value>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    Value& operator[](const std::string& key);  // inserts a null value at the end if missing
    const Value& at(const std::string& key) const;  // Value::Null if missing
    bool has(const std::string& key) const { return _index.count(key) != 0; }
    std::size_t count(const std::string& key) const { return _index.count(key); }
    iterator find(const std::string& key);
    const_iterator find(const std::string& key) const;
    bool erase(const std::string& key);
    void clear();
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    bool operator==(const ValueMap& o) const;  // same keys with equal values, order ignored

private:
    void reindex();
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace engine
