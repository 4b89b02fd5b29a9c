#pragma once
// A generic value as property lists hold it: null, bool, integer, real, string,
// a vector of values or a string-keyed map of values. Values copy deeply; keep
// large lists by reference or move them.

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace axle {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, String, Vector, Map };

    Value();
    Value(bool v);
    Value(int v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(Value other) noexcept;
    ~Value();

    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }

    // Conversions between the scalar types; containers and null convert to 0, false or "".
    // Strings convert by their leading number; "", "0" and "false" are the false strings.
    std::string asString() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    // The container itself, or an empty one when this value is of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;

    bool operator==(const Value& other) const;

private:
    // Alternatives in the order of Type. Containers sit behind pointers because Value is incomplete here.
    std::variant<std::monostate, bool, int, double, std::string, std::unique_ptr<ValueVector>,
                 std::unique_ptr<ValueMap>>
        _data;
};

}  // namespace axle
