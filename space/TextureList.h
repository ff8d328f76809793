#pragma once
#include "device/WDX_Types.h"

#include <cstdint>
#include <string>
#include <vector>

class TWDirectX;

// Who loaded a texture, so textures can be released together when a map is left.
enum TTexture_Group : uint8_t {
    kTexture_Group_None = 0,
    kTexture_Group_Bitmap_Effects = 1,
    kTexture_Group_Models = 2,
    // 3 to 7: stellar objects and the interface
};

// How Get_Texture loads a picture.
enum TTexture_Mode : uint8_t {
    kTexture_Mode_Plain = 0,              // no colour key
    kTexture_Mode_Black_Transparent = 1,  // exact black is transparent
};

// The shared cache of textures (`TTexture_List`) that model objects, effects and the interface load
// through the device: a picture file loaded once serves every user that names it. A 1-based table of
// slots, each with the group that loaded it, the file and the device texture it owns. The device is
// lent and must outlive the list; the list releases its textures when it is cleared or destroyed.
class TTexture_List {
public:
    explicit TTexture_List(TWDirectX* device = nullptr) : device_(device) {}
    ~TTexture_List() { Clear(); }
    TTexture_List(const TTexture_List&) = delete;
    TTexture_List& operator=(const TTexture_List&) = delete;

    // Releases every texture of the old device and uses this one from now on.
    void Set_Device(TWDirectX* device);
    TWDirectX* Device() const { return device_; }

    // The slot holding the picture file: an existing slot when a texture was already loaded from
    // exactly this file name (letter case counts; the last such slot), otherwise a newly loaded
    // texture in the last empty slot or a new one, kept with group. Mode 1 makes exact black
    // transparent; mode 0 and any other mode load the picture as it is. 0, with the slot left empty
    // and a line in Last_Error, when the picture cannot be loaded or there is no device. The group of
    // a slot that is found is not changed.
    int32_t Get_Texture(const std::string& image_file, uint8_t group, uint8_t mode);
    // Releases the slot's texture and empties it (group 0); nothing for an invalid slot.
    void Free_Texture(int32_t slot);
    // Free_Texture for every slot of the group.
    void Free_Group(uint8_t group);
    // Frees every texture.
    void Clear();

    // The slot's drawing surface; 0 for slot 0, a slot beyond the table or an empty slot.
    TSurface_Id Get_Surface(int32_t slot) const;
    // The device surface the slot's texture binds as (the same surface: the device draws with its
    // surfaces); 0 for an invalid or empty slot.
    TSurface_Id Surface_Index(int32_t slot) const;
    // The slot's group, 0 for an invalid or empty slot.
    uint8_t Group_Of(int32_t slot) const;
    // The number of slots, empty ones included.
    int32_t Count() const { return static_cast<int32_t>(slots_.size()); }
    // How many textures have been released since the list was made. Whoever bound released
    // surfaces to models binds again when this changes (a texture shared by two groups goes with
    // the group that loaded it first).
    uint64_t Release_Count() const { return release_count_; }
    // Why the last Get_Texture gave 0.
    const std::string& Last_Error() const { return last_error_; }

private:
    struct TSlot {
        uint8_t group = kTexture_Group_None;
        std::string file;
        TSurface_Id surface = 0;
    };
    const TSlot* Slot(int32_t slot) const;

    TWDirectX* device_;
    std::vector<TSlot> slots_;
    uint64_t release_count_ = 0;
    std::string last_error_;
};
