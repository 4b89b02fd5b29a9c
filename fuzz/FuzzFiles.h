#pragma once
// What every fuzz target shares: an engine with a running scene and a quiet log, and a
// folder of its own (searched before the shipped content, so nested files resolve) where
// each input is written as the file the reader under test asks for.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vroomly::fuzz {

// Sets the engine up once; later calls do nothing.
void setUp();
// Writes the input as `name` in the fuzz folder and forgets every scene file and unused
// picture read so far.
void writeInput(const std::string& name, const std::uint8_t* data, std::size_t size);
// Runs frames of 1/60 s on the running scene.
void stepFrames(int frames);

}  // namespace vroomly::fuzz
