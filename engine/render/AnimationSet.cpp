/*
 * Keeps clips in a map, so a pointer from FindClip survives later insertions; setting that name
 * again replaces the clip behind it.
 */
#include "engine/render/AnimationSet.hpp"

#include <utility>

namespace engine {

const AnimationClip* AnimationSet::FindClip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void AnimationSet::SetClip(std::string name, AnimationClip clip) {
    clips_[std::move(name)] = std::move(clip);
}

}  // namespace engine
