// Property-list value tree: storage, deep copies, lenient conversions and the "{x,y}" /
// "{{x,y},{w,h}}" text forms used by sheets and shape files.
#include "engine/io/Value.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <cerrno>    // errno (where the library has no from_chars for doubles)
#include <cmath>     // std::isfinite, std::trunc
#include <cstdio>    // std::snprintf (where the library has no to_chars for doubles)
#include <cstdlib>   // std::strtod (likewise)
#include <limits>    // std::numeric_limits
#include <utility>   // std::move

namespace tw {

// ---------------------------------------------------------------------------------------------
// Construction and copying

Value::Value(bool b) : type_(Type::Bool), bool_(b) {}
Value::Value(int i) : type_(Type::Integer), int_(i) {}
// Every unsigned int fits in the 64-bit int_, so large values such as 4000000000 stay positive.
Value::Value(unsigned int i) : type_(Type::Integer), int_(i) {}
Value::Value(long i) : type_(Type::Integer), int_(i) {}
Value::Value(long long i) : type_(Type::Integer), int_(i) {}
Value::Value(double d) : type_(Type::Real), real_(d) {}
Value::Value(float f) : type_(Type::Real), real_(f) {}
// A null pointer becomes an empty string, not a null value: type() is String either way.
Value::Value(const char* s) : type_(Type::String), string_(s ? s : "") {}
Value::Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
// An Array always owns a vector_, even when it is empty, and a Dict always owns a map_. The
// accessors and operator== rely on this and dereference without checking.
Value::Value(ValueVector v) : type_(Type::Array), vector_(new ValueVector(std::move(v))) {}
Value::Value(ValueMap m) : type_(Type::Dict), map_(new ValueMap(std::move(m))) {}

Value::Value(const Value& other) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : type_(other.type_), bool_(other.bool_), int_(other.int_), real_(other.real_),
      string_(std::move(other.string_)), vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The move has emptied the child pointers, so the source must stop calling itself an Array or
    // Dict, or asValueVector() would dereference null. The numbers left behind in it don't matter,
    // since reads go by type_.
    other.type_ = Type::Null;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    Value copy(other);  // copy first: `other` may live inside this value's children
    *this = std::move(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    // Without this check a self-move would end by setting type_ to Null and lose the value.
    if (this == &other) return *this;
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    real_ = other.real_;
    string_ = std::move(other.string_);
    // The old children stay alive in these locals until the function returns. With v =
    // std::move((*v.vectorPtr())[0]), assigning to vector_ directly would destroy `other` before
    // its map_ and type_ were dealt with.
    std::unique_ptr<ValueVector> oldVector = std::move(vector_);  // `other` may be our child
    std::unique_ptr<ValueMap> oldMap = std::move(map_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    other.type_ = Type::Null;
    return *this;
}

Value::~Value() = default;

// Copying the vector or map runs the copy constructor of each child, which comes back here, so the
// whole tree is duplicated. Only the copy constructor calls this; copy assignment goes through it
// and then moves.
void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    real_ = other.real_;
    string_ = other.string_;
    vector_.reset(other.vector_ ? new ValueVector(*other.vector_) : nullptr);
    map_.reset(other.map_ ? new ValueMap(*other.map_) : nullptr);
}

const Value& Value::null() {
    // Built on the first call and kept for the rest of the program, so look-ups may return a
    // reference to it.
    static const Value kNull;
    return kNull;
}

// ---------------------------------------------------------------------------------------------
// Conversions

namespace {

std::string trimmed(const std::string& s) {
    size_t begin = s.find_first_not_of(" \t\r\n");
    // Blank or empty text must leave here, because substr() throws when its start is npos.
    if (begin == std::string::npos) return std::string();
    size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Text of a number, the whole of [first, last), without the locale.
bool parseNumber(const char* first, const char* last, int64_t* out) {
    // from_chars stops quietly at the first character it can't use: "12abc" gives 12 with ptr at
    // 'a', hence the check against last. Overflow is reported through ec.
    auto result = std::from_chars(first, last, *out);
    return result.ec == std::errc() && result.ptr == last;
}

// The shortest text that reads back as the same double.
#if defined(__cpp_lib_to_chars)
bool parseNumber(const char* first, const char* last, double* out) {
    auto result = std::from_chars(first, last, *out);
    return result.ec == std::errc() && result.ptr == last;
}

std::string realText(double real) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, real);
    // to_chars writes no terminating zero, so the string is cut at result.ptr.
    return std::string(buffer, result.ptr);
}
#else
// The browser build's library converts only integers with from_chars and to_chars; its C
// library (whose locale is always "C" there) does doubles, given what from_chars refuses:
// leading blanks, hexadecimal and out-of-range values.
bool parseNumber(const char* first, const char* last, double* out) {
    const std::string text(first, last);
    // strtod would skip a leading blank and read "0x10" as 16; both are refused before it is
    // called.
    if (text.empty() || text.find_first_of(" \t\r\nxX") != std::string::npos) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an older ERANGE would make a good
    // number fail.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    *out = value;
    return true;
}

std::string realText(double real) {
    char buffer[32];
    // Tries one more significant digit each time until the text reads back equal: 0.1 stops at one
    // digit, while 0.1 + 0.2 needs all 17 (0.30000000000000004). 17 digits are enough for any
    // finite double.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, real);
        if (std::strtod(buffer, nullptr) == real) break;
    }
    return buffer;
}
#endif

// The type of `out` picks the integer or the floating-point parseNumber, so both kinds share the
// same trimming and sign rule.
template <class Number>
bool parseWhole(const std::string& text, Number* out) {
    std::string t = trimmed(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars doesn't accept a leading '+'. For "+" alone nothing is left after the skip, and
    // the test below refuses it.
    if (first != last && *first == '+') ++first;
    return first != last && parseNumber(first, last, out);
}

// Only these exact spellings count; `out` is untouched for other text, so asBool can go on to try
// it as a number.
bool parseWordBool(const std::string& text, bool* out) {
    std::string t = trimmed(text);
    if (t == "true" || t == "YES" || t == "yes") { *out = true; return true; }
    if (t == "false" || t == "NO" || t == "no") { *out = false; return true; }
    return false;
}

// Casting a double outside the int64_t range is undefined, so the ends are handled first. The
// bound is 2^63, one more than the largest int64_t, hence >= and not >. NaN passes both
// comparisons and would reach the cast, so callers must rule it out.
int64_t clampedToInt64(double d) {
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(d));
}

}  // namespace

bool parseWholeNumber(const std::string& text, int64_t* out) { return parseWhole(text, out); }
bool parseWholeNumber(const std::string& text, double* out) { return parseWhole(text, out); }

bool Value::asBool(bool fallback) const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Integer: return int_ != 0;
        case Type::Real: return real_ != 0.0;
        case Type::String: {
            bool word = false;
            if (parseWordBool(string_, &word)) return word;
            // Numeric text follows the same rule as numbers: "0.0" is false and "2" is true.
            double number = 0.0;
            if (parseWholeNumber(string_, &number)) return number != 0.0;
            return fallback;
        }
        default: return fallback;
    }
}

// The result tells "no number here" apart from a real 0, which lets asInt and asInt64 use the
// fallback only for the former.
bool Value::convertToInt64(int64_t* out) const {
    switch (type_) {
        case Type::Bool: *out = bool_ ? 1 : 0; return true;
        case Type::Integer: *out = int_; return true;
        case Type::Real:
            if (std::isnan(real_)) return false;
            *out = clampedToInt64(real_);
            return true;
        case Type::String: {
            // The integer reading comes first because it is exact: "9007199254740993" would lose
            // its last digit as a double. The second try covers "12.7" (12), "1e3" (1000) and
            // integers too long for 64 bits, which are clamped.
            if (parseWholeNumber(string_, out)) return true;
            double number = 0.0;
            if (!parseWholeNumber(string_, &number) || std::isnan(number)) return false;
            *out = clampedToInt64(number);
            return true;
        }
        default: return false;
    }
}

int64_t Value::asInt64(int64_t fallback) const {
    int64_t wide = 0;
    return convertToInt64(&wide) ? wide : fallback;
}

int Value::asInt(int fallback) const {
    int64_t wide = 0;
    if (!convertToInt64(&wide)) return fallback;
    // A number that is too large is clamped and doesn't yield the fallback: 3000000000 becomes
    // 2147483647.
    if (wide > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

double Value::asDouble(double fallback) const {
    switch (type_) {
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        // Integers beyond 2^53 in size may be rounded here.
        case Type::Integer: return static_cast<double>(int_);
        case Type::Real: return real_;
        case Type::String: {
            double number = 0.0;
            if (parseWholeNumber(string_, &number)) return number;
            return fallback;
        }
        default: return fallback;
    }
}

float Value::asFloat(float fallback) const {
    if (type_ == Type::Null || type_ == Type::Array || type_ == Type::Dict) return fallback;
    if (type_ == Type::String) {
        double number = 0.0;
        if (!parseWholeNumber(string_, &number)) return fallback;
        return static_cast<float>(number);
    }
    return static_cast<float>(asDouble(fallback));
}

std::string Value::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String: return string_;
        case Type::Bool: return bool_ ? "true" : "false";
        case Type::Integer: return std::to_string(int_);
        case Type::Real: {
            // NaN and the infinities get fixed names before realText, whose digit-by-digit version
            // compares values and could never match a NaN.
            if (std::isnan(real_)) return "nan";
            if (std::isinf(real_)) return real_ > 0 ? "inf" : "-inf";
            return realText(real_);
        }
        default: return fallback;
    }
}

const ValueVector& Value::asValueVector() const {
    static const ValueVector kEmpty;
    return type_ == Type::Array ? *vector_ : kEmpty;
}

const ValueMap& Value::asValueMap() const {
    static const ValueMap kEmpty;
    return type_ == Type::Dict ? *map_ : kEmpty;
}

bool Value::operator==(const Value& other) const {
    // Checking the kinds first also makes it valid to dereference both sides' children below.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return bool_ == other.bool_;
        case Type::Integer: return int_ == other.int_;
        case Type::Real:  // NaN equals NaN here so that round-trip checks can compare trees
            return real_ == other.real_ || (std::isnan(real_) && std::isnan(other.real_));
        case Type::String: return string_ == other.string_;
        case Type::Array: return *vector_ == *other.vector_;
        case Type::Dict: return *map_ == *other.map_;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Dictionary look-ups

const Value& valueForKey(const ValueMap& map, const std::string& key) {
    // find() leaves the map as it is. The reference returned points into the map, so it is good
    // only while that entry exists.
    auto it = map.find(key);
    return it == map.end() ? Value::null() : it->second;
}

std::string stringForKey(const ValueMap& map, const std::string& key, const std::string& fallback) {
    auto it = map.find(key);
    // The fallback also applies when the key exists but holds a null, array or dictionary.
    return it == map.end() ? fallback : it->second.asString(fallback);
}

// ---------------------------------------------------------------------------------------------
// Geometry text forms

namespace {

// Reads "{a,b}" starting at text[pos] (after optional spaces); advances pos past the '}'.
bool readPair(const std::string& text, size_t& pos, float* a, float* b) {
    auto skipSpaces = [&] { while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos; };
    auto readNumber = [&](float* out) {
        skipSpaces();
        // Takes the text up to the next ',' or '}' and leaves pos on that character for the caller
        // to check. In "{3, 4}" the first number stops at index 2, the second at index 5, and pos
        // ends at 6.
        size_t start = pos;
        while (pos < text.size() && text[pos] != ',' && text[pos] != '}') ++pos;
        double d = 0.0;
        // An empty field as in "{,4}" fails to parse; "inf" and "nan" do parse, so they are
        // refused by the finite test.
        if (!parseWholeNumber(text.substr(start, pos - start), &d) || !std::isfinite(d)) return false;
        *out = static_cast<float>(d);
        // A value such as 1e300 is finite as a double but not as a float, so the narrowed number
        // is tested again.
        return std::isfinite(*out);
    };
    skipSpaces();
    if (pos >= text.size() || text[pos] != '{') return false;
    ++pos;
    if (!readNumber(a)) return false;
    if (pos >= text.size() || text[pos] != ',') return false;
    ++pos;
    if (!readNumber(b)) return false;
    // A third number is caught here: in "{1,2,3}" the second one stops at a ',' instead of the
    // '}'.
    if (pos >= text.size() || text[pos] != '}') return false;
    ++pos;
    return true;
}

bool onlySpacesFrom(const std::string& text, size_t pos) {
    // A pos at the very end of the text finds nothing and counts as only spaces.
    return text.find_first_not_of(" \t\r\n", pos) == std::string::npos;
}

}  // namespace

bool parsePoint(const std::string& text, Vec2* out) {
    size_t pos = 0;
    // Read into locals so that `out` keeps its value when the second number or the end of the text
    // turns out bad.
    float x = 0.f, y = 0.f;
    if (!readPair(text, pos, &x, &y) || !onlySpacesFrom(text, pos)) return false;
    *out = Vec2(x, y);
    return true;
}

bool parseSize(const std::string& text, Size* out) {
    Vec2 p;
    if (!parsePoint(text, &p)) return false;
    *out = Size(p.x, p.y);
    return true;
}

bool parseRect(const std::string& text, Rect* out) {
    size_t pos = text.find_first_not_of(" \t");
    // This is the outer brace; readPair consumes the inner ones. For "{{0,0},{32,16}}" it is
    // called at index 1 and again at index 7, and the comma between the pairs is taken here.
    if (pos == std::string::npos || text[pos] != '{') return false;
    ++pos;
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    if (!readPair(text, pos, &x, &y)) return false;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != ',') return false;
    ++pos;
    if (!readPair(text, pos, &w, &h)) return false;
    while (pos < text.size() && text[pos] == ' ') ++pos;
    if (pos >= text.size() || text[pos] != '}') return false;
    // pos still stands on the outer '}', so the check for trailing text starts one past it.
    if (!onlySpacesFrom(text, pos + 1)) return false;
    *out = Rect(x, y, w, h);
    return true;
}

}  // namespace tw
