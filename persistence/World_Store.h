#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TSpace_Object_List;

// The files of the game in progress: one file per star system in the current-game folder, the
// saved game there, and the autosave slot.
class IWorld_Store {
public:
    virtual ~IWorld_Store() = default;
    // Writes the objects of the list as map's file; false on failure.
    virtual bool Save_Map(int32_t map, const TSpace_Object_List& list) = 0;
    // Replaces the list's objects by those of map's file; false (the list then holds what could be
    // read, or nothing) on failure.
    virtual bool Load_Map(int32_t map, TSpace_Object_List& list) = 0;
    // Saves the game into the current-game folder under the description, then replaces the
    // autosave slot with it. The slot is replaced only after the save succeeded; false on failure.
    virtual bool Autosave(const std::string& description, uint16_t player_ship_id) = 0;
    // Loads the game of the last slot saved to (the slot's "game.id" is checked before the
    // current-game folder is emptied); false when it could not be loaded.
    virtual bool Continue_Game() { return false; }
    // Creates a new campaign from the new-game choices (with the exported character file when not
    // empty) and loads its first system; false, with the errors shown, when it failed.
    virtual bool Create_Campaign(const std::string& /*campaign*/, int32_t /*difficulty*/,
                                 const std::vector<std::string>& /*starting_ship*/,
                                 const std::string& /*export_file*/) {
        return false;
    }
};

// No files: nothing is written or read, every call fails.
class TNull_World_Store final : public IWorld_Store {
public:
    bool Save_Map(int32_t, const TSpace_Object_List&) override { return false; }
    bool Load_Map(int32_t, TSpace_Object_List&) override { return false; }
    bool Autosave(const std::string&, uint16_t) override { return false; }
};
