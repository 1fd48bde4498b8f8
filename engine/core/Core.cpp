// The small static facades over the current world: objects, components, time, scenes, randomness, GUIDs.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Guid.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so it is released with std::free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(info.name(), nullptr, nullptr, &status),
                                                std::free);
    // When demangling fails, the raw name from type_info is used, so the result is still something
    // a log can show.
    std::string text = status == 0 && name ? name.get() : info.name();
    // Logs name a type the way its author does: without namespaces.
    if (text.find('<') == std::string::npos) {
        // "engine::AudioClip" becomes "AudioClip". A template name is kept whole, because its last
        // "::" may lie inside the arguments: "engine::Pool<game::Enemy>" would be cut to "Enemy>".
        const size_t colon = text.rfind("::");
        if (colon != std::string::npos) text.erase(0, colon + 2);
    }
    return text;
}

// --- Ref ------------------------------------------------------------------------------------------

Object* RefBase::Resolve() const {
    // Index 0 is the null reference and needs no world to resolve. With any other index, the
    // absence of a current world also gives null instead of an error.
    if (index == 0) return nullptr;
    World* world = World::CurrentOrNull();
    return world ? world->Resolve(index, gen) : nullptr;
}

void RefBase::ThrowNull(const char* typeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeName, nullptr, nullptr, &status),
                                                std::free);
    // The message copies the demangled text before `name` frees its buffer during unwinding.
    // Unlike DemangledName, this keeps the namespaces.
    throw NullReferenceError(std::string("NullReferenceException: the ") +
                             (status == 0 ? name.get() : typeName) +
                             " this reference points to does not exist");
}

// --- Routine promise ------------------------------------------------------------------------------

void Routine::promise_type::SuspendAt(WaitKind kind) {
    // Records what the routine waits for and the frame in which it began waiting. The awaits below
    // call this first and then fill in the one extra field their kind needs, if any.
    wait = kind;
    suspendFrame = World::Current().frameCount();
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    SuspendAt(WaitKind::Seconds);
    // The deadline is a point on the world's clock, not a remaining time: waiting 2 seconds at
    // time 10 stores 12. Returning suspend_always means that even a wait of 0 seconds suspends.
    deadline = World::Current().time() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    SuspendAt(WaitKind::RealSeconds);
    // Shares `deadline` with the wait above but measures it on the unscaled clock, so the wait
    // kind must be known before the value can be compared with a time.
    deadline = World::Current().unscaledTime() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    SuspendAt(WaitKind::Frame);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    SuspendAt(WaitKind::Until);
    // The predicate is moved into the promise so that it lives as long as the suspended routine.
    // It is not tried here, so the routine suspends even when the condition already holds.
    until = std::move(w.predicate);
    return {};
}

Routine::promise_type::RoutineAwaiter Routine::promise_type::await_transform(Coroutine other) {
    // An empty handle or a routine that is no longer running leaves nothing to wait for. This
    // returns before SuspendAt, so the promise's wait fields stay as they were.
    if (!other || !World::Current().IsRoutineRunning(other.id)) return {true};
    SuspendAt(WaitKind::Routine);
    waitFor = other.id;
    return {false};
}

// --- GameObject -----------------------------------------------------------------------------------

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    GameObject* go = World::Current().CreateGameObject(std::move(name), nullptr, true);
    return go;
}

bool GameObject::activeInHierarchy() const {
    // A template counts as inactive whatever its own flag says, which also keeps it out of the
    // results of Find.
    if (isTemplate_) return false;
    // Walks from the object itself up to its root; one inactive ancestor is enough to make the
    // whole branch below it inactive.
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) { World::Current().SetObjectActive(*this, active); }

const std::string& GameObject::sceneName() const { return scene_->name; }

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    World::Current().AttachComponent(*this, std::move(component), type);
}

// Looks up an active object by plain name, or by path when the text contains a slash. The first
// match in the world's visiting order wins, and null means none was found.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    World& world = World::Current();
    GameObject* found = nullptr;
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        world.ForEachObject(
            [&](GameObject& go) {
                // The visit has no early exit, so `found` is tested first to keep the first match
                // and skip the costlier checks after it.
                if (!found && go.name_ == nameOrPath && go.activeInHierarchy()) found = &go;
            },
            false);
        return found;
    }
    // Splits at the first slash only: "Canvas/Panel/Title" gives the root name "Canvas" and the
    // rest "Panel/Title", which is searched below that root.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    const std::string_view rest = nameOrPath.substr(slash + 1);
    world.ForEachObject(
        [&](GameObject& go) {
            if (found || go.transform_->parent() || go.name_ != rootName) return;
            Transform* t = go.transform_->Find(rest);
            // Roots may share a name. If this one lacks the path, or the object there is inactive,
            // `found` stays null and the next root of that name is tried.
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            if (!found && go.tag_ == tag) found = &go;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachObject(
        [&](GameObject& go) {
            // Matches are collected in visiting order; when no object has the tag the result is an
            // empty vector.
            if (go.tag_ == tag) out.push_back(&go);
        },
        false);
    return out;
}

// --- Component ------------------------------------------------------------------------------------

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }
void Component::SetEnabled(bool enabled) { World::Current().SetComponentEnabled(*this, enabled); }

Coroutine Component::StartCoroutine(Routine routine) {
    return World::Current().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) { World::Current().StopRoutine(routine); }
void Component::StopAllCoroutines() { World::Current().StopRoutinesOf(*this); }

void Component::Invoke(std::string_view method, double seconds) {
    World::Current().ScheduleInvoke(*this, method, seconds, 0);
}
void Component::InvokeRepeating(std::string_view method, double seconds, double repeatRate) {
    World::Current().ScheduleInvoke(*this, method, seconds, repeatRate);
}
bool Component::IsInvoking(std::string_view method) const {
    return World::Current().IsInvoking(*this, method);
}
void Component::CancelInvoke() { World::Current().CancelInvokes(*this, {}); }
void Component::CancelInvoke(std::string_view method) {
    if (!method.empty()) World::Current().CancelInvokes(*this, method);
}

// --- Object functions -----------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    // The addresses are those of this call's own parameters, so they are valid only until it
    // returns.
    return original ? World::Current().Instantiate(*original, parent, &position, &rotation) : nullptr;
}

// --- Time and application -------------------------------------------------------------------------

float Time::time() { return static_cast<float>(World::Current().time()); }
// The world counts time in double. Prefer this over time() in long sessions: from 16384 seconds
// on, neighbouring float values are about 0.002 seconds apart.
double Time::timeAsDouble() { return World::Current().time(); }
float Time::deltaTime() { return static_cast<float>(World::Current().deltaTime()); }
float Time::unscaledDeltaTime() { return static_cast<float>(World::Current().unscaledDeltaTime()); }
float Time::unscaledTime() { return static_cast<float>(World::Current().unscaledTime()); }
float Time::fixedDeltaTime() { return static_cast<float>(World::Current().fixedDeltaTime()); }
void Time::SetFixedDeltaTime(float seconds) { World::Current().SetFixedDeltaTime(seconds); }
float Time::fixedTime() { return static_cast<float>(World::Current().fixedTime()); }
float Time::timeScale() { return static_cast<float>(World::Current().timeScale()); }
void Time::SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
int64_t Time::frameCount() { return World::Current().frameCount(); }

namespace {
// These flags belong to the process, not to a world, so replacing the current world leaves them
// unchanged.
bool g_quitRequested = false;
bool g_developmentBuild = false;
} // namespace

int Application::targetFrameRate() { return World::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int rate) { World::Current().SetTargetFrameRate(rate); }
// Only sets a flag and returns, so the calling code carries on. The request stands until
// ClearQuitRequest.
void Application::Quit() { g_quitRequested = true; }
bool Application::quitRequested() { return g_quitRequested; }
void Application::ClearQuitRequest() { g_quitRequested = false; }
bool Application::isDevelopmentBuild() { return g_developmentBuild; }
void Application::SetDevelopmentBuild(bool dev) { g_developmentBuild = dev; }

// --- Scenes ---------------------------------------------------------------------------------------

Scene SceneManager::GetActiveScene() { return World::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return World::Current().sceneCountInBuildSettings(); }
bool SceneManager::LoadScene(std::string_view name) { return World::Current().RequestLoad(name); }
bool SceneManager::LoadScene(int buildIndex) { return World::Current().RequestLoad(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return World::Current().RequestLoadAsync(name);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return World::Current().RequestLoadAsync(buildIndex);
}

// --- Random ---------------------------------------------------------------------------------------

void Random::InitState(uint32_t seed) { World::Current().Seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without drawing, so the random sequence does
    // not advance. The check also ensures that `maxExclusive - 1` below cannot overflow or fall
    // under the minimum, which uniform_int_distribution forbids.
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both of its ends, hence the minus 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(World::Current().random());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Scales one draw of value(): Range(2, 6) with a draw of 0.25 gives 2 + 4 * 0.25 = 3.
    return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
    // Divides by the largest draw so that both 0 and 1 can come out.
    auto& gen = World::Current().random();
    // The division is done in double, which holds a 32-bit draw exactly where float would not. The
    // divisor assumes that the world's generator has the range of std::mt19937.
    return static_cast<float>(static_cast<double>(gen()) / static_cast<double>(std::mt19937::max()));
}

// --- Guid -----------------------------------------------------------------------------------------

Guid Guid::NewGuid() {
    Guid g;
    World* world = World::CurrentOrNull();
    // Serves GUIDs made while no world exists. It is seeded once, on the first call, and keeps its
    // state between calls.
    static std::mt19937_64 fallback{std::random_device{}()};
    // Both branches must be lvalues of the same type, std::mt19937_64, for this reference to bind
    // to the generator itself and advance it.
    auto& gen = world ? world->guidRandom() : fallback;
    for (int i = 0; i < 16; i += 8) {
        const uint64_t bits = gen();
        for (int b = 0; b < 8; ++b)
            g.bytes_[static_cast<size_t>(i + b)] = static_cast<uint8_t>(bits >> (8 * b));
    }
    // Replaces the high four bits and keeps the low ones: 0xab becomes 0x4b. This must follow the
    // fill loop, which would overwrite it.
    g.bytes_[6] = static_cast<uint8_t>((g.bytes_[6] & 0x0f) | 0x40); // version 4
    // Fixes the top two bits to binary 10, so 0xff becomes 0xbf. With the version bits, 122 of the
    // 128 bits remain random.
    g.bytes_[8] = static_cast<uint8_t>((g.bytes_[8] & 0x3f) | 0x80); // RFC 4122 variant
    return g;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits: 32 digits
        // and 4 hyphens, the 36 characters reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        // The high half of the byte comes first, so 0x4b is written as "4b".
        out.push_back(digits[bytes_[i] >> 4]);
        out.push_back(digits[bytes_[i] & 0xf]);
    }
    return out;
}

} // namespace engine
