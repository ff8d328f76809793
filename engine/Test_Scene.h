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

// What the scene is made of when the campaign's content is not there: the game never starts on
// missing content, so it fails; the tests of the screen and the frame may fly generated shapes.
enum class TScene_Bodies { Campaign_Only, Generated_Shapes_For_Tests };

// Fills the context's object list (on a 1000 x 1000 map) and sets the game screen and the camera
// up for the scene. The ships, the station and the asteroids are the default campaign's models
// and ship classes from data_folder (with its model classes loaded into the context). False with
// the reason when the list is missing, a picture cannot be made, or the campaign's content is
// missing or cannot be loaded; only with Generated_Shapes_For_Tests is what is missing made from
// generated shapes instead.
bool Load_Test_Scene(TFrm_Main& frame, TDC_Main& screen, const std::filesystem::path& data_folder,
                     TTest_Scene_Info* info = nullptr, std::string* error = nullptr,
                     TScene_Bodies bodies = TScene_Bodies::Campaign_Only);
