#pragma once
// The three environment scenes: the same battlefield in a meadow, a desert and a volcanic waste.
namespace content {

inline constexpr const char* kEnvironment1 = "Environment1";
inline constexpr const char* kEnvironment2 = "Environment2";
inline constexpr const char* kEnvironment3 = "Environment3";

void BuildEnvironment1();
void BuildEnvironment2();
void BuildEnvironment3();

} // namespace content
