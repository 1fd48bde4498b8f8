#pragma once
// Typed, validating reader of the sound table (content/data/Sounds.json): one entry per named sound with
// its source settings, haptic preset and synthesiser recipe, rendered into a clip. A table that breaks a
// rule (an unknown or missing field, a volume outside 0..1, an unknown preset, a bad recipe, a repeated
// name, a sound the game plays missing) is refused with one message naming the file, the field and the rule.
#include <filesystem>
#include <string>
#include <vector>

#include "kit/Sounds.h"

namespace content {

/// Reads, checks and renders `path`. On failure returns false, leaves `out` alone and sets `error` to
/// "<file>: <field>: <rule>". Never throws.
bool ReadSoundTable(const std::filesystem::path& path, std::vector<VarnelKit::Sounds>& out,
                    std::string& error);

/// The shipped table, read and rendered once per process and shared by every scene (its sources are left
/// empty: each audio manager makes its own). Null after a failure, which is logged once and handed to every
/// caller in `*error` (when given).
const std::vector<VarnelKit::Sounds>* LoadSoundTableAsset(std::string* error);

} // namespace content
