#pragma once
#include "device/WDX_Types.h"
#include "foundation/DataFile_Loader.h"
#include "foundation/MatrixFunctions.h"
#include "foundation/Struct.h"
#include "platform/Random.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TWDirectX;
class TTexture_List;

// The texture rectangle of one animation frame in its sprite sheet, in texture coordinates 0 ... 1.
struct TBitmap_Effect_Frame {
    double start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    friend bool operator==(const TBitmap_Effect_Frame&, const TBitmap_Effect_Frame&) = default;
};

// One bitmap effect class (`TBitmap_Effect`): a named sprite sheet with the rectangles of its
// animation frames, the sound an explosion plays, and the speed, turn rate and size that weapons
// take from it. Effects are grouped by type and family (specific type) and named within a family.
struct TBitmap_Effect {
    // The most frames a record may declare; frames are numbered 1 ... frame count.
    static constexpr uint16_t kMax_Frames = 65535;

    uint16_t number = 0;      // position in the table, 1 ... count
    uint16_t texture = 0;     // texture cache slot, set when the effect pictures are loaded; 0 = none
    TSurface_Id surface = 0;  // the device surface of that slot (not from the file)
    TBitmap_Effect_Type effect_type = TBitmap_Effect_Type::Not_Set;
    std::string specific_type;
    std::string effect_name;
    std::string bitmap_file;
    std::string sound_file;
    double speed = 0;
    double turn_rate = 0;
    double width = 0;
    double height = 0;
    uint16_t frame_count = 0;
    // frames[n - 1] is frame n. Frames a record declares but never gives keys for are not stored;
    // Frame() answers them with the empty rectangle, as if their keys had been given as 0.
    std::vector<TBitmap_Effect_Frame> frames;

    // Frame 1 ... frame count; nullptr for any other number (and always for an effect without
    // frames).
    const TBitmap_Effect_Frame* Frame(int32_t n) const;
    // The larger of the width and the height, halved: the radius of an object drawn with the effect.
    double Half_Size() const { return std::max(width, height) / 2; }

    friend bool operator==(const TBitmap_Effect&, const TBitmap_Effect&) = default;
};

// The bitmap effect classes of the current campaign (`Bitmap_Effects`): a 1-based table in file
// order with a 16-bit count. Objects refer to classes by number, so the table is only ever emptied
// and refilled as a whole. Owns its classes.
class TBitmap_Effect_List {
public:
    // The most classes the table holds (numbers are 16-bit).
    static constexpr int32_t kMax_Effects = 65535;

    // Frees every class and empties the table (`Free_Bitmap_Effects`).
    void Clear() { effects_.clear(); }
    // Appends a class and gives it the next number, which it returns; 0 (nothing added) when the
    // table is full.
    uint16_t Add(TBitmap_Effect effect);
    int32_t Count() const { return static_cast<int32_t>(effects_.size()); }
    // The class numbered 1 ... count, or nullptr for 0 and any number beyond the table.
    const TBitmap_Effect* Effect(int32_t number) const;
    TBitmap_Effect* Effect(int32_t number);

    // The number of the last class with this effect type whose specific type and effect name equal
    // the texts ignoring ASCII letter case; 0 when there is none.
    uint16_t Find_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                std::string_view effect_name) const;
    // One of the classes with this effect type and specific type (ignoring letter case), each as
    // likely as the others; 0 when there is none.
    uint16_t Random_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                  TRandom_Generator& random = Global_Random()) const;

private:
    std::vector<TBitmap_Effect> effects_;
};

// Reads a bitmap effects file: one class per record, appended to the table. "Effect Type" matches
// the type names without regard to letter case; an unknown type is reported and leaves 0. Every
// key is expected; a missing one is reported and leaves its default (empty or 0). Of the frame keys
// only the first missing one of a record is reported, so a record that declares many frames and
// gives none does not flood the report; frames are stored only as far as the record gives keys.
class TBitmap_Effect_Data_File_Loader : public TData_File_Loader {
public:
    TBitmap_Effect_Data_File_Loader(std::filesystem::path file_name, TBitmap_Effect_List& list)
        : TData_File_Loader(std::move(file_name)), list_(list) {}

protected:
    void Process_Record(int32_t record_number) override;

private:
    // The highest frame number named by a "Frame N ..." key of the current record; 0 for none.
    uint32_t Highest_Frame_Key() const;

    TBitmap_Effect_List& list_;
};

// The heading of the error report of a bitmap effects file.
inline constexpr std::string_view kBitmap_Effect_Errors_Header = "Bitmap Effects Data File Errors: ";

// Empties the table and reads the file into it (`Load_Bitmap_Effects`). Errors are shown under
// "Bitmap Effects Data File Errors: " and give false; the classes read stay in the table.
bool Load_Bitmap_Effects(TBitmap_Effect_List& list, const std::filesystem::path& file_name);
// The same for callers that show the error lines themselves: error_list is replaced by them.
bool Load_Bitmap_Effects(TBitmap_Effect_List& list, const std::filesystem::path& file_name,
                         std::vector<std::string>& error_list);

// Finds an effect's sprite sheet by its bitmap file name (in the campaign's "Images\Effects"
// folder, then the program's); an empty path when it is in neither.
using TEffect_Picture_Resolver = std::function<std::filesystem::path(const std::string& bitmap_file)>;

// The resolver that looks for "Images\Effects\<bitmap file>" in each content folder in turn (a
// campaign's folder, then the program's data folder).
TEffect_Picture_Resolver Effect_Pictures_In(std::vector<std::filesystem::path> content_folders);

// Loads every class's sprite sheet into the texture cache in the bitmap effects group with black
// transparent and records the slot and its surface in the class (0 when the picture was not found
// or could not be loaded). Returns the number of classes whose picture could not be loaded.
int32_t Load_Bitmap_Effect_Graphics(TBitmap_Effect_List& list, TTexture_List& textures,
                                    const TEffect_Picture_Resolver& resolve);

// --- Drawing a frame of a sprite sheet ---------------------------------------------------------

// How a frame is drawn: additive blending cut by the alpha test, without depth writes. Lit frames
// take the colour of the scene's ambient light (which the call sets to ambient and puts back);
// unlit frames show the sheet's own colours.
struct TEffect_Draw_Style {
    bool lit = false;
    uint32_t ambient = 0xFFFFFFFF;  // 0xAARRGGBB, used when lit
};

// The camera's right, up and back directions and the eye position in world space, from the
// device's view transform.
struct TBillboard_Axes {
    TVector right{1, 0, 0};
    TVector up{0, 1, 0};
    TVector back{0, 0, -1};
    TVector eye{};
};
TBillboard_Axes Billboard_Axes_Of(const TWDirectX& device);

// Draws frame 1 ... frame count of the effect as a square with these world-space corners (each
// with its texture corner: first (start x, end y), then (start x, start y), (end x, start y),
// (end x, end y)), both faces, with the world transform set to the identity and then restored.
// Nothing is drawn, and false returned, for an effect without a texture surface, a frame outside
// its frames, or corners that are not finite.
bool Draw_Effect_Quad(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                      const std::array<TVector, 4>& corners, const TEffect_Draw_Style& style = {});
// A square facing the camera, with half-sizes half_width across and half_height up the screen,
// centred on position.
bool Draw_Effect_Billboard(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                           const TVector& position, double half_width, double half_height,
                           const TEffect_Draw_Style& style = {});
// A rectangle centred on position whose length (2 x half_length) runs along axis and whose width
// (2 x half_width) is turned about that axis toward the camera: a bolt along its flight, a beam from
// its start to its end. Falls back to a billboard when the axis is zero or points at the camera.
bool Draw_Effect_Along(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                       const TVector& position, const TVector& axis, double half_length, double half_width,
                       const TEffect_Draw_Style& style = {});
