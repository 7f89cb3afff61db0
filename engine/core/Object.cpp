/*
 * Gives each object a shared life record whose target is cleared on destruction, so references
 * holding the record can outlive the object. While a RefRemap is active on the thread, references
 * made by copy or move register with it. Once Map has paired originals with their copies, Apply
 * redirects the registered references from the originals to the copies.
 */
#include "engine/core/Object.hpp"

#include <algorithm>
#ifdef RUDIRE_CHECKED_REFS
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

namespace {
thread_local RefRemap* gActiveRemap = nullptr;
// An object, its transform and a few components.
constexpr size_t kTypicalParts = 8;
}  // namespace

Object::Object() : life_(std::make_shared<Life>()) {
    life_->target = this;
}
// A copy gets a life record of its own, so references to the original do not follow it.
Object::Object(const Object&) : Object() {}
Object::~Object() {
    life_->target = nullptr;
}

RefBase::RefBase(const Object* o) : life_(o ? o->life() : nullptr) {}

RefBase::RefBase(const RefBase& other) : life_(other.life_) {
    RefRemap::Track(this);
}

RefBase::RefBase(RefBase&& other) noexcept : life_(std::move(other.life_)) {
    RefRemap::Track(this);
}

RefBase::~RefBase() {
    RefRemap::Untrack(this);
}

#ifdef RUDIRE_CHECKED_REFS
void RefBase::DereferencedDead(const std::type_info& type) const {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const char* typeName = status == 0 ? demangled.get() : type.name();
    if (life_) {
        std::fprintf(stderr, "Dereferenced a dead Ref<%s> to \"%s\", which was destroyed\n",
                     typeName, life_->name.c_str());
    } else {
        std::fprintf(stderr, "Dereferenced an empty Ref<%s>, which points to no object\n",
                     typeName);
    }
    std::abort();
}
#endif

// Remaps nest: the newest receives the references, and its destructor puts the outer one back, so
// they must end in reverse order.
RefRemap::RefRemap() : outer_(gActiveRemap) {
    // Most copies are an object or two: one allocation covers them.
    map_.reserve(kTypicalParts);
    gActiveRemap = this;
}
RefRemap::~RefRemap() {
    gActiveRemap = outer_;
}

void RefRemap::Track(RefBase* ref) {
    if (gActiveRemap && ref->life_) gActiveRemap->refs_.push_back(ref);
}

void RefRemap::Untrack(RefBase* ref) {
    if (!gActiveRemap) return;
    auto& refs = gActiveRemap->refs_;
    auto it = std::find(refs.rbegin(), refs.rend(), ref);
    // A reference that dies early has to leave the list, or Apply would write through a dangling
    // pointer. next(it).base() is the forward iterator to the element found.
    if (it != refs.rend()) refs.erase(std::next(it).base());
}

void RefRemap::Map(const Object& original, const Object& copy) {
    map_.emplace_back(original.life().get(), copy.life());
}

void RefRemap::Apply() {
    // The binary search below needs the pairs ordered by the original's record.
    std::sort(map_.begin(), map_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (RefBase* ref : refs_) {
        auto it = std::lower_bound(map_.begin(), map_.end(), ref->life_.get(),
                                   [](const auto& e, const Life* l) { return e.first < l; });
        // References to objects outside the copied set find no pair and keep their target.
        if (it != map_.end() && it->first == ref->life_.get()) ref->life_ = it->second;
    }
    refs_.clear();
}

}  // namespace engine
