/*
 * Holds bitmap effects read from a data file, numbered from 1 in load order, and draws their
 * frames as textured squares. The loader turns each record into one effect and stores only the
 * frame rectangles the record has keys for. Load_Bitmap_Effect_Graphics later fills each effect's
 * texture and surface through a resolver that searches content folders in order. For drawing, the
 * four corners either face the camera or stretch along an axis, and Draw_Effect_Quad renders them
 * additively on both faces. It then restores every render state it changed, along with the texture
 * and the world transform.
 */
#include "space/BitmapEffects.h"

#include "device/WDX.h"
#include "platform/ContentPath.h"
#include "platform/FileSystem.h"
#include "space/TextureList.h"

#include <algorithm>
#include <cmath>

// --- Classes and the table ------------------------------------------------------------------------

const TBitmap_Effect_Frame* TBitmap_Effect::Frame(int32_t n) const {
    // Frames are numbered from 1. Example: with frame_count 8 and 3 frames stored, Frame(5) gives
    // the shared empty rectangle and Frame(9) gives nullptr.
    if (n < 1 || n > frame_count) {
        return nullptr;
    }
    static const TBitmap_Effect_Frame kEmpty{};
    const size_t i = static_cast<size_t>(n - 1);
    return i < frames.size() ? &frames[i] : &kEmpty;
}

uint16_t TBitmap_Effect_List::Add(TBitmap_Effect effect) {
    // A full list returns 0, a number no effect takes because numbering starts at 1.
    if (Count() >= kMax_Effects) {
        return 0;
    }
    // Each number equals the effect's position plus 1, which is what lets Effect index number - 1.
    effect.number = static_cast<uint16_t>(Count() + 1);
    effects_.push_back(std::move(effect));
    return effects_.back().number;
}

const TBitmap_Effect* TBitmap_Effect_List::Effect(int32_t number) const {
    // Number 0, negatives and numbers past the count all give nullptr, as in the const overload.
    if (number < 1 || number > Count()) {
        return nullptr;
    }
    return &effects_[static_cast<size_t>(number - 1)];
}

TBitmap_Effect* TBitmap_Effect_List::Effect(int32_t number) {
    if (number < 1 || number > Count()) {
        return nullptr;
    }
    return &effects_[static_cast<size_t>(number - 1)];
}

uint16_t TBitmap_Effect_List::Find_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                                 std::string_view effect_name) const {
    // The search runs from the end, so when records share type, specific type and name, the later
    // record wins. The names compare without regard to ASCII case.
    for (size_t i = effects_.size(); i > 0; --i) {
        const TBitmap_Effect& e = effects_[i - 1];
        if (e.effect_type == type && Equal_Fold_Ascii(e.specific_type, specific_type) &&
            Equal_Fold_Ascii(e.effect_name, effect_name)) {
            return e.number;
        }
    }
    return 0;
}

uint16_t TBitmap_Effect_List::Random_Bitmap_Effect(TBitmap_Effect_Type type, std::string_view specific_type,
                                                   TRandom_Generator& random) const {
    // Each matching effect is equally likely; no match gives 0.
    std::vector<uint16_t> matches;
    for (const TBitmap_Effect& e : effects_) {
        if (e.effect_type == type && Equal_Fold_Ascii(e.specific_type, specific_type)) {
            matches.push_back(e.number);
        }
    }
    if (matches.empty()) {
        return 0;
    }
    return matches[random.Next_Below(static_cast<uint32_t>(matches.size()))];
}

// --- The loader -----------------------------------------------------------------------------------

namespace {

// "Frame N ..." with N in decimal: N, or 0 when the name is not a frame key.
uint32_t Frame_Key_Number(std::string_view name) {
    // Example: "Frame 12 Texture Start X" gives 12. "Frame 12" gives 0 because no space follows
    // the digits, and so does "Frame x".
    constexpr std::string_view kPrefix = "frame ";
    if (name.size() <= kPrefix.size() || !Equal_Fold_Ascii(name.substr(0, kPrefix.size()), kPrefix)) {
        return 0;
    }
    uint32_t n = 0;
    size_t i = kPrefix.size();
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        // The clamp at 1000000 keeps a long run of digits from overflowing.
        n = std::min<uint32_t>(n * 10 + static_cast<uint32_t>(name[i] - '0'), 1000000);
    }
    return i < name.size() && name[i] == ' ' ? n : 0;
}

}  // namespace

uint32_t TBitmap_Effect_Data_File_Loader::Highest_Frame_Key() const {
    uint32_t highest = 0;
    const TData_File_Field_List& fields = Fields();
    for (int32_t i = 0; i < fields.Count(); ++i) {
        highest = std::max(highest, Frame_Key_Number(fields.Name(i)));
    }
    return highest;
}

void TBitmap_Effect_Data_File_Loader::Process_Record(int32_t /*record_number*/) {
    TBitmap_Effect e;
    e.effect_name = Read_String("Effect Name");
    Set_Record_Name(e.effect_name);
    const std::string type_text = Read_String("Effect Type");
    // There is no break, so if two rows match, the last one sets the type.
    for (const TEnum_Row<TBitmap_Effect_Type>& row : Enum_Rows<TBitmap_Effect_Type>()) {
        if (Equal_Fold_Ascii(row.name, type_text)) {
            e.effect_type = row.value;
        }
    }
    // When no row matches, the type keeps its default. A Not_Set result is reported.
    if (e.effect_type == TBitmap_Effect_Type::Not_Set) {
        Report_Unknown_Value(type_text, "Effect Type");
    }
    e.specific_type = Read_String("Specific Type");
    e.bitmap_file = Read_String("Bitmap Filename");
    Check_Reference(kData_Reference_Effect_Picture, e.bitmap_file, "Bitmap Filename");
    e.sound_file = Read_String("Sound Filename");
    e.speed = Read_Float("Speed");
    e.turn_rate = Read_Float("Turn Rate");
    e.width = Read_Float("Width");
    e.height = Read_Float("Height");
    const int32_t count = Read_Integer("Number Of Frames");
    // An out-of-range count is reported, and frame_count keeps its default.
    if (count < 0 || count > TBitmap_Effect::kMax_Frames) {
        Add_Error("\"Number Of Frames\" of " + std::to_string(count) + " in record \"" + Record_Name() +
                      "\" is outside 0 to " + std::to_string(TBitmap_Effect::kMax_Frames),
                  "Number Of Frames");
    } else {
        e.frame_count = static_cast<uint16_t>(count);
    }
    // Only the frames the record gives keys for take memory; a count far beyond them reports the
    // first missing key and reads as empty rectangles.
    const uint32_t stored = std::min<uint32_t>(e.frame_count, Highest_Frame_Key());
    e.frames.reserve(stored);
    bool missing_reported = false;
    auto coordinate = [&](const std::string& key) {
        std::string value;
        // Only the first missing key in a record is reported. Later misses quietly read as 0.
        if (Get_Field(key, value, !missing_reported)) {
            return Field_To_Float(value);
        }
        missing_reported = true;
        return 0.0;
    };
    for (uint32_t n = 1; n <= stored; ++n) {
        const std::string key = "Frame " + std::to_string(n) + " Texture ";
        TBitmap_Effect_Frame f;
        f.start_x = coordinate(key + "Start X");
        f.start_y = coordinate(key + "Start Y");
        f.end_x = coordinate(key + "End X");
        f.end_y = coordinate(key + "End Y");
        e.frames.push_back(f);
    }
    // When every stored frame was complete but the count asks for more, the next key is looked up
    // once with reporting on, so the shortfall is reported. Its value is not used.
    if (!missing_reported && e.frame_count > stored) {
        std::string ignored;
        Get_Field("Frame " + std::to_string(stored + 1) + " Texture Start X", ignored, true);
    }
    if (list_.Add(std::move(e)) == 0) {
        Add_Error("More than " + std::to_string(TBitmap_Effect_List::kMax_Effects) +
                  " bitmap effects: record \"" + Record_Name() + "\" is left out");
    }
}

bool Load_Bitmap_Effects(TBitmap_Effect_List& list, const std::filesystem::path& file_name) {
    // The list is cleared first, so a reload replaces the effects and does not append to them.
    list.Clear();
    TBitmap_Effect_Data_File_Loader loader(file_name, list);
    return Load_Data_File(loader, kBitmap_Effect_Errors_Header);
}

bool Load_Bitmap_Effects(TBitmap_Effect_List& list, const std::filesystem::path& file_name,
                         std::vector<std::string>& error_list) {
    list.Clear();
    TBitmap_Effect_Data_File_Loader loader(file_name, list);
    return Load_Data_File(loader, error_list);
}

TEffect_Picture_Resolver Effect_Pictures_In(std::vector<std::filesystem::path> content_folders) {
    // The lambda owns the folders. The first folder whose resolved file exists wins, and an empty
    // path means none was found.
    return [folders = std::move(content_folders)](const std::string& bitmap_file) {
        for (const std::filesystem::path& folder : folders) {
            if (const std::optional<std::filesystem::path> found =
                    Resolve_Content_Name(folder, "Images\\Effects\\" + bitmap_file);
                found && fs_util::Exists(*found)) {
                return *found;
            }
        }
        return std::filesystem::path();
    };
}

int32_t Load_Bitmap_Effect_Graphics(TBitmap_Effect_List& list, TTexture_List& textures,
                                    const TEffect_Picture_Resolver& resolve) {
    int32_t missing = 0;
    for (int32_t n = 1; n <= list.Count(); ++n) {
        TBitmap_Effect& e = *list.Effect(n);
        // Both fields are reset first, so an effect that fails now keeps no texture from an
        // earlier load.
        e.texture = 0;
        e.surface = 0;
        // An empty resolver counts every effect as missing.
        const std::filesystem::path file = resolve ? resolve(e.bitmap_file) : std::filesystem::path{};
        const int32_t slot = file.empty() ? 0
                                          : textures.Get_Texture(file.string(), kTexture_Group_Bitmap_Effects,
                                                                 kTexture_Mode_Black_Transparent);
        // A slot must be positive and fit the 16-bit field. The function returns how many effects
        // ended without a texture.
        if (slot <= 0 || slot > 65535) {
            ++missing;
            continue;
        }
        e.texture = static_cast<uint16_t>(slot);
        e.surface = textures.Surface_Index(slot);
    }
    return missing;
}

// --- Drawing ----------------------------------------------------------------------------------------

namespace {

bool Finite(const TVector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TVector Scaled(const TVector& v, double s) {
    return TVector{static_cast<float>(v.x * s), static_cast<float>(v.y * s), static_cast<float>(v.z * s)};
}

// Puts a render state and remembers its old value, so the drawing leaves the device as it found it.
class TState_Keeper {
public:
    explicit TState_Keeper(TWDirectX& device) : device_(device) {}
    ~TState_Keeper() {
        // States are restored in reverse order. If a state was set twice, the second save holds
        // the in-between value and the first holds the original, so the last restore brings back
        // the original.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            device_.Set_Render_State(it->first, it->second);
        }
    }
    TState_Keeper(const TState_Keeper&) = delete;
    TState_Keeper& operator=(const TState_Keeper&) = delete;
    void Set(TRender_State state, uint32_t value) {
        const uint32_t old = device_.Get_Render_State(state);
        // An unchanged state is neither set nor recorded.
        if (old != value) {
            saved_.emplace_back(state, old);
            device_.Set_Render_State(state, value);
        }
    }

private:
    TWDirectX& device_;
    std::vector<std::pair<TRender_State, uint32_t>> saved_;
};

}  // namespace

TBillboard_Axes Billboard_Axes_Of(const TWDirectX& device) {
    TBillboard_Axes basis;
    TDX_Matrix inverse;
    // A view that cannot be inverted returns the default-constructed basis.
    if (!wdx::Matrix_Inverse(device.Get_Transform(TTransform_Kind::View), inverse)) {
        return basis;
    }
    // The inverse view's rows are the camera's axes in the world and, last, its position.
    basis.right = TVector{inverse(0, 0), inverse(0, 1), inverse(0, 2)};
    basis.up = TVector{inverse(1, 0), inverse(1, 1), inverse(1, 2)};
    basis.back = TVector{-inverse(2, 0), -inverse(2, 1), -inverse(2, 2)};
    basis.eye = TVector{inverse(3, 0), inverse(3, 1), inverse(3, 2)};
    return basis;
}

bool Draw_Effect_Quad(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                      const std::array<TVector, 4>& corners, const TEffect_Draw_Style& style) {
    const TBitmap_Effect_Frame* f = effect.Frame(frame);
    // Surface 0 is what Load_Bitmap_Effect_Graphics leaves when no texture was found.
    if (f == nullptr || effect.surface == 0) {
        return false;
    }
    for (const TVector& c : corners) {
        if (!Finite(c)) {
            return false;
        }
    }
    const auto u0 = static_cast<float>(f->start_x);
    const auto v0 = static_cast<float>(f->start_y);
    const auto u1 = static_cast<float>(f->end_x);
    const auto v1 = static_cast<float>(f->end_y);
    // Corner 0 takes (u0, v1) and corner 2 takes (u1, v0). With the corner order the billboard
    // builds, the frame's start corner maps to the upper left.
    const TLit_Vertex quad[4] = {
        Make_Lit_Vertex(corners[0].x, corners[0].y, corners[0].z, 0xFFFFFFFF, 0, u0, v1),
        Make_Lit_Vertex(corners[1].x, corners[1].y, corners[1].z, 0xFFFFFFFF, 0, u0, v0),
        Make_Lit_Vertex(corners[2].x, corners[2].y, corners[2].z, 0xFFFFFFFF, 0, u1, v0),
        Make_Lit_Vertex(corners[3].x, corners[3].y, corners[3].z, 0xFFFFFFFF, 0, u1, v1),
    };
    // Both faces, so the square shows from either side.
    static constexpr uint16_t kBoth_Faces[12] = {0, 1, 2, 0, 2, 3, 2, 1, 0, 3, 2, 0};

    // The world transform and the texture are saved here because the state keeper does not cover
    // them.
    const TDX_Matrix world = device.Get_Transform(TTransform_Kind::World);
    const TSurface_Id texture = device.Texture();
    bool drawn = false;
    {
        // The keeper restores the render states at the closing brace, before the texture and world
        // transform are put back.
        TState_Keeper states(device);
        states.Set(TRender_State::Z_Write, 0);
        states.Set(TRender_State::Texture_Perspective, 0);
        states.Set(TRender_State::Alpha_Blend, 1);
        // With One/One blending black adds nothing, which makes a black background invisible.
        states.Set(TRender_State::Src_Blend, Blend_One);
        states.Set(TRender_State::Dest_Blend, Blend_One);
        if (device.Has_Alpha_Test()) {
            states.Set(TRender_State::Alpha_Test, 1);
            // With reference 8 and greater-or-equal, pixels whose alpha is below 8 are not drawn.
            states.Set(TRender_State::Alpha_Ref, 8);
            states.Set(TRender_State::Alpha_Func, Cmp_Greater_Equal);
        }
        states.Set(TRender_State::Lighting, style.lit ? 1 : 0);
        if (style.lit) {
            states.Set(TRender_State::Ambient, style.ambient);
        }
        // The corners are already in world coordinates, so the world transform is set to
        // TDX_Matrix{} for the draw.
        device.Set_Transform(TTransform_Kind::World, TDX_Matrix{});
        // When the texture cannot be set nothing is drawn and false is returned, but the states
        // are still restored.
        if (device.Set_Texture(effect.surface)) {
            drawn = device.Draw_Indexed_Primitive(TPrimitive_Type::Triangle_List, quad, kBoth_Faces);
        }
    }
    device.Set_Texture(texture);
    device.Set_Transform(TTransform_Kind::World, world);
    return drawn;
}

bool Draw_Effect_Billboard(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                           const TVector& position, double half_width, double half_height,
                           const TEffect_Draw_Style& style) {
    const TBillboard_Axes camera = Billboard_Axes_Of(device);
    // Example: half_width 4 and half_height 2 give a square 8 wide and 4 high in the camera's
    // right and up directions.
    const TVector a = Scaled(camera.right, half_width);
    const TVector b = Scaled(camera.up, half_height);
    const std::array<TVector, 4> corners = {
        Vector_Subtract(Vector_Subtract(position, a), b),  // (-a, -b)
        Vector_Add(Vector_Subtract(position, a), b),       // (-a, +b)
        Vector_Add(Vector_Add(position, a), b),            // (+a, +b)
        Vector_Subtract(Vector_Add(position, a), b),       // (+a, -b)
    };
    return Draw_Effect_Quad(device, effect, frame, corners, style);
}

bool Draw_Effect_Along(TWDirectX& device, const TBitmap_Effect& effect, int32_t frame,
                       const TVector& position, const TVector& axis, double half_length, double half_width,
                       const TEffect_Draw_Style& style) {
    const TBillboard_Axes camera = Billboard_Axes_Of(device);
    const TVector along = Vector_Normalize(axis);
    // The cross product is perpendicular both to the axis and to the line toward the eye, so the
    // strip turns its face to the camera around its axis.
    const TVector across = Vector_Cross(along, Vector_Subtract(camera.eye, position));
    const float across_length = Vector_Length(across);
    // This falls back to a billboard for a zero or non-finite axis, or when the eye lies on the
    // axis line. The half length becomes the half width and the half width becomes the half
    // height.
    if (!(Vector_Length(along) > 0.5f) || !(across_length > 1e-6f)) {
        return Draw_Effect_Billboard(device, effect, frame, position, half_length, half_width, style);
    }
    const TVector a = Scaled(along, half_length);
    // Dividing by across_length makes b exactly half_width long.
    const TVector b = Scaled(across, half_width / across_length);
    const std::array<TVector, 4> corners = {
        Vector_Subtract(Vector_Subtract(position, a), b),
        Vector_Add(Vector_Subtract(position, a), b),
        Vector_Add(Vector_Add(position, a), b),
        Vector_Subtract(Vector_Add(position, a), b),
    };
    return Draw_Effect_Quad(device, effect, frame, corners, style);
}
