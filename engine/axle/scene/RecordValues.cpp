/*
 * Reads typed values from JSON records by testing the shape before converting, so a wrong type
 * ends in false and not in a JSON exception. The scalar getters share getIf, while the vector and
 * colour getters use the same shape tests that are open to other callers.
 */
#include "axle/scene/RecordValues.h"

namespace axle::record {
namespace {

// The pointer leads into the record itself, so it is good only while the record lives. A record
// that is not an object counts as having no keys.
const nlohmann::json* find(const nlohmann::json& r, const char* key) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

// Reads the value at `key` as a T when `accepts` takes it.
template <class T, class Accepts>
bool getIf(const nlohmann::json& r, const char* key, T& out, Accepts accepts) {
    const nlohmann::json* v = find(r, key);
    if (!v || !accepts(*v)) return false;
    out = v->get<T>();
    return true;
}

std::uint8_t channel(const nlohmann::json& v) { return static_cast<std::uint8_t>(v.get<int>()); }

}  // namespace

bool isVec2(const nlohmann::json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

// Channels must be written as whole numbers, so 255.0 is refused. The range is tested as long long
// before channel() narrows each one to a byte.
bool isColor(const nlohmann::json& v, std::size_t channels) {
    if (!v.is_array() || v.size() != channels) return false;
    for (const auto& c : v)
        if (!c.is_number_integer() || c.get<long long>() < 0 || c.get<long long>() > 255) return false;
    return true;
}

bool get(const nlohmann::json& r, const char* key, std::string& out) {
    return getIf(r, key, out, [](const nlohmann::json& v) { return v.is_string(); });
}

bool get(const nlohmann::json& r, const char* key, bool& out) {
    return getIf(r, key, out, [](const nlohmann::json& v) { return v.is_boolean(); });
}

bool get(const nlohmann::json& r, const char* key, int& out) {
    return getIf(r, key, out, [](const nlohmann::json& v) { return v.is_number_integer(); });
}

// Accepts whole numbers too: 3 reads as 3.0, while the int getter refuses 3.0.
bool get(const nlohmann::json& r, const char* key, float& out) {
    return getIf(r, key, out, [](const nlohmann::json& v) { return v.is_number(); });
}

bool get(const nlohmann::json& r, const char* key, Vec2& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !isVec2(*v)) return false;
    out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    return true;
}

// Takes any pair, negative ones included; a lower bound is the caller's check.
bool get(const nlohmann::json& r, const char* key, Size& out) {
    Vec2 v;
    if (!get(r, key, v)) return false;
    out = Size(v.x, v.y);
    return true;
}

bool get(const nlohmann::json& r, const char* key, Color3B& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !isColor(*v, 3)) return false;
    out = Color3B{channel((*v)[0]), channel((*v)[1]), channel((*v)[2])};
    return true;
}

bool get(const nlohmann::json& r, const char* key, Color4B& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !isColor(*v, 4)) return false;
    out = Color4B{channel((*v)[0]), channel((*v)[1]), channel((*v)[2]), channel((*v)[3])};
    return true;
}

}  // namespace axle::record
