/*
 * Holds one value of seven possible types in a variant and converts between the scalar ones. The
 * accessors switch on getType, which is the variant's index, so the enum and the variant must list
 * their types in the same order. Containers are owned through unique_ptr and copied whole.
 */
#include "axle/platform/Value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace axle {
namespace {

const ValueVector& emptyVector() {
    static const ValueVector v;
    return v;
}

const ValueMap& emptyMap() {
    static const ValueMap m;
    return m;
}

// Casting a double outside int's range is undefined, so such values stop at the limits: 3e9 gives
// 2147483647, while -2.9 is cut to -2. NaN is tested first because it fails both comparisons and
// would reach the cast.
int clampToInt(double d) {
    if (std::isnan(d)) return 0;
    if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

}  // namespace

Value::Value() = default;
Value::Value(bool v) : _data(v) {}
Value::Value(int v) : _data(v) {}
Value::Value(double v) : _data(v) {}
// Without this overload a string literal would convert to bool. A null pointer is held as "", not
// as Null.
Value::Value(const char* v) : _data(std::string(v ? v : "")) {}
Value::Value(std::string v) : _data(std::move(v)) {}
Value::Value(ValueVector v) : _data(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : _data(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) {
    std::visit(
        [this](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::unique_ptr<ValueVector>>) {
                _data = std::make_unique<ValueVector>(*v);
            } else if constexpr (std::is_same_v<T, std::unique_ptr<ValueMap>>) {
                _data = std::make_unique<ValueMap>(*v);
            } else {
                _data = v;
            }
        },
        other._data);
}

// A moved variant keeps its type with an emptied pointer inside; resetting the source to Null
// keeps its container accessors from dereferencing that pointer.
Value::Value(Value&& other) noexcept : _data(std::move(other._data)) { other._data = std::monostate{}; }

// The by-value argument is complete before _data changes, so a value can be assigned from itself
// or from one of its own elements.
Value& Value::operator=(Value other) noexcept {
    _data = std::move(other._data);
    return *this;
}

Value::~Value() = default;

std::string Value::asString() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(_data) ? "true" : "false";
        case Type::Integer:
            return std::to_string(std::get<int>(_data));
        case Type::Double: {
            // to_chars writes the shortest text that reads back as the same double, which fits in
            // 32 characters: 0.5 gives "0.5", 1.0 gives "1".
            char buffer[32];
            auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(_data));
            return std::string(buffer, result.ptr);
        }
        case Type::String:
            return std::get<std::string>(_data);
        default:
            return {};
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Integer:
            return std::get<int>(_data);
        case Type::Boolean:
        case Type::Double:
        case Type::String:
            return clampToInt(asDouble());
        default:
            return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(_data) ? 1.0 : 0.0;
        case Type::Integer:
            return std::get<int>(_data);
        case Type::Double:
            return std::get<double>(_data);
        case Type::String:
            // Text after the number is ignored and text without one gives 0: "12px" is 12, "true"
            // is 0.
            return std::strtod(std::get<std::string>(_data).c_str(), nullptr);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::Boolean:
            return std::get<bool>(_data);
        case Type::Integer:
            return std::get<int>(_data) != 0;
        case Type::Double:
            return std::get<double>(_data) != 0.0;
        case Type::String: {
            const std::string& s = std::get<std::string>(_data);
            return !s.empty() && s != "0" && s != "false";
        }
        default:
            return false;
    }
}

const ValueVector& Value::asValueVector() const {
    auto* p = std::get_if<std::unique_ptr<ValueVector>>(&_data);
    return p ? **p : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    auto* p = std::get_if<std::unique_ptr<ValueMap>>(&_data);
    return p ? **p : emptyMap();
}

// Types must match first, so integer 1 and double 1.0 differ. Containers are compared by content
// because the variant's own comparison would compare their pointers.
bool Value::operator==(const Value& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
        case Type::Vector:
            return asValueVector() == other.asValueVector();
        case Type::Map:
            return asValueMap() == other.asValueMap();
        default:
            return _data == other._data;
    }
}

}  // namespace axle
