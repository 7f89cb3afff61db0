/*
 * Covers what a component does through its game object and scene: switching on and off, running
 * named sequences and giving its class name. The scene is told of each change, and its scheduler
 * runs the sequences. SetEnabled and the stop calls need a component already attached to an
 * object.
 */
#include "engine/core/Component.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Application.hpp"
#include "engine/core/Scene.hpp"

namespace engine {

// Copies only the enabled flag: the clone starts unattached, not awoken and not started.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
Component::~Component() {
    if (gameObject_) Epitaph(gameObject_->name);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool on) {
    // Setting the same value again does nothing, so the scene hears only of real changes.
    if (enabled_ == on) return;
    enabled_ = on;
    gameObject_->scene().EnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

Sequence Component::MakeSequence(std::string_view) {
    return {};
}

void Component::StartSequence(std::string_view name) {
    if (destroyed_) {
        Debug::LogWarning("Sequence \"" + std::string(name) + "\" not started: " + ClassName() +
                          " is destroyed");
        return;
    }
    if (!gameObject_->activeInHierarchy()) {
        Debug::LogWarning("Sequence \"" + std::string(name) +
                          "\" not started: " + gameObject_->name + " is inactive");
        return;
    }
    Sequence sequence = MakeSequence(name);
    if (!sequence) {
        Debug::LogError(ClassName() + " has no sequence \"" + std::string(name) + "\"");
    }
    startedSequence_ = true;
    gameObject_->scene().sequences().Start(*this, name, std::move(sequence));
}

void Component::StopSequence(std::string_view name) {
    gameObject_->scene().sequences().Stop(*this, name);
}

void Component::StopAllSequences() {
    gameObject_->scene().sequences().StopAll(*this);
}

std::string Component::ClassName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The demangler allocates with malloc, so the result is released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 ? demangled.get() : mangled;
    // Keeps what follows the last "::", so rudire::SceneControl becomes SceneControl.
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
