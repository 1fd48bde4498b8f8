/*
 * Gathers the state of a world into one JSON object: scene and clock, preferences, data files,
 * log, recent feedback, and an entry for each object the world visits. Capture drives the work and
 * the helpers each supply one part. Sources that cannot be read are left out or shown as empty or
 * null instead of stopping the dump. Nothing is kept between calls, so two dumps share no state
 * here.
 */
#include "engine/app/SceneDump.h"

#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FeedbackPlayer.h"
#include "engine/platform/Files.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

nlohmann::json Vec3(glm::vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

/// What the object's components add: texts, slider values, button and renderer states, images.
void AddComponentState(const GameObject& object, nlohmann::json& entry) {
    // Text and InputField share the "text" key, so an object with both reports its Text. With
    // neither, the key is absent, not empty.
    if (const auto* text = object.GetComponent<Text>())
        entry["text"] = text->text();
    else if (const auto* field = object.GetComponent<InputField>())
        entry["text"] = field->text();
    if (const auto* slider = object.GetComponent<Slider>()) {
        entry["value"] = slider->value();
        entry["minValue"] = slider->minValue();
        entry["maxValue"] = slider->maxValue();
    }
    if (const auto* selectable = object.GetComponent<Selectable>())
        entry["interactable"] = selectable->interactable();
    if (const auto* image = object.GetComponent<Image>()) {
        entry["sprite"] = image->sprite;
        entry["color"] =
            nlohmann::json::array({image->color.r, image->color.g, image->color.b, image->color.a});
    }
    // A renderer hides the collider's state: an object with both, one on and one off, reports only
    // the renderer's "enabled".
    if (const auto* renderer = object.GetComponent<Renderer>())
        entry["enabled"] = renderer->enabled();
    else if (const auto* collider = object.GetComponent<Collider>())
        entry["enabled"] = collider->enabled();
}

/// The JSON files the game keeps in its data folder (the settings are under "prefs" already), by file name;
/// one that is not JSON shows as null. Only plain small files are read: the folder is the player's.
nlohmann::json DataFiles() {
    nlohmann::json files = nlohmann::json::object();
    std::error_code ec;
    // The error_code forms keep a missing or unreadable folder from throwing. A failed open gives
    // the end iterator, hence an empty object; a failed step ends the loop with the files gathered
    // so far.
    for (std::filesystem::directory_iterator it(DataFolder::Path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json" || path.filename() == "prefs.json") continue;
        std::error_code statError;
        // symlink_status looks at the entry itself, so a link is skipped even when it points to a
        // regular JSON file.
        const auto status = std::filesystem::symlink_status(path, statError);
        if (statError || !std::filesystem::is_regular_file(status)) continue;
        // The limit is 1,048,576 bytes, and a file of exactly that size is still read. On an error
        // the size is not usable, so statError drops the file.
        if (std::filesystem::file_size(path, statError) > (1u << 20) || statError) continue;
        std::string text;
        if (!Files::ReadAllText(path, text)) continue;
        // With exceptions turned off, bad JSON comes back as a discarded value, which the next
        // line stores as null.
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        files[path.filename().string()] = parsed.is_discarded() ? nullptr : std::move(parsed);
    }
    return files;
}

/// The newest feedback plays (damage numbers and the like), oldest first, with the frame of each.
nlohmann::json FeedbackPlays(const World& world) {
    constexpr size_t kNewest = 200;
    nlohmann::json plays = nlohmann::json::array();
    const FeedbackSystem* feedback = world.FindService<FeedbackSystem>();
    if (!feedback) return plays;
    const std::vector<FeedbackRecord>& all = feedback->plays();
    // With 250 plays this starts at index 50 and ends at 249; with 200 or fewer it starts at 0.
    // The comparison also keeps the unsigned subtraction from wrapping.
    for (size_t i = all.size() > kNewest ? all.size() - kNewest : 0; i < all.size(); ++i)
        plays.push_back({{"name", all[i].name}, {"text", all[i].text}, {"frame", all[i].frame}});
    return plays;
}

} // namespace

std::string SceneDump::PathOf(const GameObject& object) {
    std::string path = object.name();
    // Climbs from the object to its root, putting each parent's name in front. Siblings with the
    // same name get the same path, so a path need not be unique.
    for (Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

bool SceneDump::ScreenPosition(const World& world, const GameObject& object, glm::vec2& out) {
    // The UI system is asked first. A UI object it cannot place stops at the next test and never
    // falls through to the camera.
    if (UISystem* ui = world.FindService<UISystem>(); ui && ui->ScreenCentre(object, out)) return true;
    if (RectTransform::Of(object)) return false; // a UI object without a canvas to place it
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const glm::vec3 screen = camera->WorldToScreenPoint(object.transform()->position());
    // A depth of exactly zero is refused too. Nothing here checks that an accepted point lies
    // within the screen's edges.
    if (screen.z <= 0) return false;
    out = {screen.x, screen.y};
    return true;
}

nlohmann::json SceneDump::Capture(const World& world) {
    nlohmann::json out;
    const SceneData* scene = world.activeSceneData();
    // Both scene keys are written even with no active scene; buildIndex is then -1.
    out["scene"] = scene ? scene->name : "";
    out["buildIndex"] = scene ? scene->buildIndex : -1;
    out["time"] = world.time();
    out["timeScale"] = world.timeScale();
    out["frame"] = world.frameCount();
    // One object of every key and its value; the store keeps one namespace per type, so merge them.
    nlohmann::json prefs = nlohmann::json::object();
    const nlohmann::json store = nlohmann::json::parse(PlayerPrefs::ToJson(), nullptr, false);
    // Text that does not parse is not an object, so "prefs" stays empty. Kinds are merged in the
    // order listed and a later one wins: "a" as 1 in ints and "x" in strings ends up as "x".
    if (store.is_object())
        for (const char* kind : {"ints", "floats", "strings"})
            if (auto it = store.find(kind); it != store.end() && it->is_object())
                for (auto& [key, value] : it->items()) prefs[key] = value;
    out["prefs"] = std::move(prefs);
    out["dataFiles"] = DataFiles();
    nlohmann::json log = nlohmann::json::array();
    for (const LogLine& line : Debug::Lines()) {
        const char* level = line.level == LogLevel::Error     ? "error"
                            : line.level == LogLevel::Warning ? "warning"
                                                              : "info";
        log.push_back({{"level", level}, {"text", line.text}});
    }
    out["log"] = std::move(log);
    out["feedback"] = FeedbackPlays(world);
    nlohmann::json objects = nlohmann::json::array();
    world.ForEachObject(
        [&](GameObject& o) {
            nlohmann::json entry;
            entry["path"] = PathOf(o);
            entry["name"] = o.name();
            entry["tag"] = o.tag();
            entry["activeSelf"] = o.activeSelf();
            entry["activeInHierarchy"] = o.activeInHierarchy();
            entry["position"] = Vec3(o.transform()->position());
            entry["localScale"] = Vec3(o.transform()->localScale());
            // The "screen" key exists only when a position was found, so readers must check for it
            // before using it.
            if (glm::vec2 screen; ScreenPosition(world, o, screen))
                entry["screen"] = nlohmann::json::array({screen.x, screen.y});
            AddComponentState(o, entry);
            objects.push_back(std::move(entry));
        },
        true);
    out["objects"] = std::move(objects);
    return out;
}

} // namespace engine
