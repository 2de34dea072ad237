// A property-list value: null, bool, integer, real, string, array or dictionary. Plist files,
// sprite sheets, particle settings and shape files are read into trees of these.
#pragma once

#include <cstdint>  // int64_t
#include <map>      // std::map
#include <memory>   // std::unique_ptr
#include <string>   // std::string
#include <vector>   // std::vector

#include "engine/core/Types.h"  // Vec2, Size, Rect

namespace tw {

class Value;
/// Dictionary with keys in sorted (byte) order, so files are written in a stable order.
using ValueMap = std::map<std::string, Value>;
using ValueVector = std::vector<Value>;

/// A value owns its children; copies are deep.
class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dict };

    Value() = default;
    Value(bool b);
    Value(int i);
    Value(unsigned int i);
    Value(long i);       // int64_t is long or long long, depending on the platform
    Value(long long i);
    Value(double d);
    Value(float f);
    Value(const char* s);
    Value(std::string s);
    Value(ValueVector v);
    Value(ValueMap m);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Real; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }

    /// Conversions are lenient, as plist authors mix kinds: a number read from a string must use
    /// the whole string ("12", "0.5", "true"/"false", "yes"/"no"); anything unconvertible
    /// (null, arrays, dicts, text like "abc") yields `fallback`.
    bool asBool(bool fallback = false) const;
    int asInt(int fallback = 0) const;  ///< clamped to the int range; reals truncate toward 0
    int64_t asInt64(int64_t fallback = 0) const;
    float asFloat(float fallback = 0.f) const;
    double asDouble(double fallback = 0.0) const;
    /// Numbers are printed in the shortest form that reads back exactly; bools as "true"/"false".
    std::string asString(const std::string& fallback = std::string()) const;

    /// The array or dictionary, or a shared empty one when this value is of another kind.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    /// Mutable access; null when this value is not of that kind.
    ValueVector* vectorPtr() { return type_ == Type::Array ? vector_.get() : nullptr; }
    ValueMap* mapPtr() { return type_ == Type::Dict ? map_.get() : nullptr; }

    /// Deep equality; an integer never equals a real (the kinds must match).
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    /// The shared null value (returned by look-ups that find nothing).
    static const Value& null();

private:
    void copyFrom(const Value& other);
    bool convertToInt64(int64_t* out) const;
    void reset();

    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

/// The entry under `key`, or Value::null() when absent.
const Value& valueForKey(const ValueMap& map, const std::string& key);
/// The string under `key` (converted as Value::asString), or `fallback` when absent.
std::string stringForKey(const ValueMap& map, const std::string& key,
                         const std::string& fallback = std::string());

/// A number filling the whole text, as plists write them: spaces around it and one leading '+'
/// are allowed (" +12 ", "0.5", "inf" for a real). False when anything else is in the text.
bool parseWholeNumber(const std::string& text, int64_t* out);
bool parseWholeNumber(const std::string& text, double* out);

/// Parses "{x,y}" (spaces allowed). False, and `out` untouched, when the text is not a point of
/// two finite numbers.
bool parsePoint(const std::string& text, Vec2* out);
/// Parses "{w,h}" the same way.
bool parseSize(const std::string& text, Size* out);
/// Parses "{{x,y},{w,h}}" the same way.
bool parseRect(const std::string& text, Rect* out);

}  // namespace tw
