#pragma once
// The benchmark program's own entry: with kOpenLevelFlag SCENE it is the fresh process
// that opens one level once and prints the microseconds that took.

#include <string>

namespace bench {

inline constexpr const char* kOpenLevelFlag = "--open-level";

std::string selfPath();
int openLevelOnce(const std::string& scene);

}  // namespace bench
