#pragma once
// Reading typed values out of scene-file records (internal to the loader and
// its readers). Each getter leaves `out` alone and returns false when the key
// is absent or of the wrong shape.

#include <nlohmann/json.hpp>
#include <string>

#include "axle/base/Geometry.h"

namespace axle::record {

bool isVec2(const nlohmann::json& v);
bool isColor(const nlohmann::json& v, std::size_t channels);

bool get(const nlohmann::json& r, const char* key, std::string& out);
bool get(const nlohmann::json& r, const char* key, bool& out);
bool get(const nlohmann::json& r, const char* key, int& out);
bool get(const nlohmann::json& r, const char* key, float& out);
bool get(const nlohmann::json& r, const char* key, Vec2& out);
bool get(const nlohmann::json& r, const char* key, Size& out);
bool get(const nlohmann::json& r, const char* key, Color3B& out);
bool get(const nlohmann::json& r, const char* key, Color4B& out);

}  // namespace axle::record
