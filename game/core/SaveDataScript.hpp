#pragma once
#include "engine/core/Component.hpp"

namespace rudire {

// Keeps the hub's settings in GameData.dat in the persistent data folder.
class SaveDataScript final : public engine::Cloneable<SaveDataScript> {
public:
    // Writes the hub's settings, replacing the file in one step.
    void DataSave();
    // Takes the file's settings into the hub when the file holds a good record, then saves.
    void DataLoad();
};

}  // namespace rudire
