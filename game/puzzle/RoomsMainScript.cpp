#include "game/puzzle/RoomsMainScript.hpp"

namespace rudire {

void RoomsMainScript::Start() {}
void RoomsMainScript::SetNoteDescriptions() {}
void RoomsMainScript::RoomStatusSet() {}
void RoomsMainScript::SetClueList() {}
engine::Sequence RoomsMainScript::MakeSequence(std::string_view name) {
    return Component::MakeSequence(name);
}

}  // namespace rudire
