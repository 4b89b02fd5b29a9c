#include "axle/scene/RecordValues.h"

namespace axle::record {
namespace {

const nlohmann::json* find(const nlohmann::json& r, const char* key) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(key);
    return it == r.end() ? nullptr : &*it;
}

std::uint8_t channel(const nlohmann::json& v) { return static_cast<std::uint8_t>(v.get<int>()); }

}  // namespace

bool isVec2(const nlohmann::json& v) { return v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number(); }

bool isColor(const nlohmann::json& v, std::size_t channels) {
    if (!v.is_array() || v.size() != channels) return false;
    for (const auto& c : v)
        if (!c.is_number_integer() || c.get<long long>() < 0 || c.get<long long>() > 255) return false;
    return true;
}

bool get(const nlohmann::json& r, const char* key, std::string& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

bool get(const nlohmann::json& r, const char* key, bool& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !v->is_boolean()) return false;
    out = v->get<bool>();
    return true;
}

bool get(const nlohmann::json& r, const char* key, int& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !v->is_number_integer()) return false;
    out = v->get<int>();
    return true;
}

bool get(const nlohmann::json& r, const char* key, float& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !v->is_number()) return false;
    out = v->get<float>();
    return true;
}

bool get(const nlohmann::json& r, const char* key, Vec2& out) {
    const nlohmann::json* v = find(r, key);
    if (!v || !isVec2(*v)) return false;
    out = Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    return true;
}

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
