#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

class TFrm_Main;
class TDC_Main;

// The scene the program shows until star system maps exist: a star that lights everything, a
// planet, a station, a few asteroids, the player's ship and an escort flying slow circles, all of them space
// objects in the object list drawn as lit, textured meshes; glows that blend (drawn depth sorted);
// star points behind; and a line of interface text. The camera follows the ship.

// What the scene put in the list.
struct TTest_Scene_Info {
    uint16_t ship_id = 0;
    uint16_t planet_id = 0;
    int32_t object_count = 0;
};

// Fills the context's object list (on a 1000 x 1000 map) and sets the game screen and the camera
// up for the scene. The ships, the station and the asteroids are the default campaign's models
// when data_folder holds it (with its model classes loaded into the context), generated shapes
// otherwise. False with the reason when the list is missing or a picture cannot be made.
bool Load_Test_Scene(TFrm_Main& frame, TDC_Main& screen, const std::filesystem::path& data_folder,
                     TTest_Scene_Info* info = nullptr, std::string* error = nullptr);
