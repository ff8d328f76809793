/*
 * Keeps a 1-based table of device textures keyed by file name. Get_Texture returns the slot
 * already holding a file, or loads the file through the device into a reused empty slot or a new
 * one. Free_Texture and Free_Group release surfaces and blank their slots, and Clear releases
 * everything before emptying the table. Freed slots are blanked rather than erased, so slot
 * numbers stay valid and the accessors treat surface 0 as empty.
 */
#include "space/TextureList.h"

#include "device/WDX.h"

void TTexture_List::Set_Device(TWDirectX* device) {
    // Keeping the same device keeps its textures; a new device first has the old surfaces released
    // through the old pointer by Clear, before that pointer is replaced.
    if (device == device_) {
        return;
    }
    Clear();
    device_ = device;
}

int32_t TTexture_List::Get_Texture(const std::string& image_file, uint8_t group, uint8_t mode) {
    last_error_.clear();
    // Searching from the end makes the last matching slot win. An emptied slot has surface 0 and
    // never matches. The returned number is 1-based: a match at index 2 returns 3.
    for (size_t i = slots_.size(); i > 0; --i) {
        const TSlot& s = slots_[i - 1];
        if (s.surface != 0 && s.file == image_file) {
            return static_cast<int32_t>(i);
        }
    }
    if (device_ == nullptr) {
        last_error_ = "no device to load the texture \"" + image_file + "\"";
        return 0;
    }
    std::string error;
    const TSurface_Id surface =
        device_->Create_Texture_From_File(image_file, mode == kTexture_Mode_Black_Transparent, &error);
    if (surface == 0) {
        // A texture that cannot be loaded takes no slot, so retrying it does not use up the table.
        last_error_ =
            "texture \"" + image_file + "\" could not be loaded" + (error.empty() ? "" : ": " + error);
        return 0;
    }
    size_t index = slots_.size();
    // For example, with 4 slots where slots 2 and 3 are empty, index becomes 2 and slot 3 is
    // returned. With no empty slot, index stays at size and the next line appends one.
    for (size_t i = slots_.size(); i > 0; --i) {
        if (slots_[i - 1].surface == 0) {
            index = i - 1;
            break;
        }
    }
    if (index == slots_.size()) {
        slots_.emplace_back();
    }
    slots_[index] = TSlot{group, image_file, surface};
    return static_cast<int32_t>(index + 1);
}

void TTexture_List::Free_Texture(int32_t slot) {
    // Count bounds the 1-based range, so slot 0, negative numbers and numbers past the table do
    // nothing.
    if (slot < 1 || slot > Count()) {
        return;
    }
    TSlot& s = slots_[static_cast<size_t>(slot - 1)];
    if (s.surface != 0) {
        if (device_ != nullptr) {
            device_->Release_Surface(s.surface);
        }
        // Counted even without a device, so users of Release_Count still see that the surface is
        // gone.
        ++release_count_;
    }
    // Blanking instead of erasing keeps every later slot number pointing at the same texture.
    s = TSlot{};
}

void TTexture_List::Free_Group(uint8_t group) {
    // Count does not change in the loop because freeing only blanks slots. Group 0 also matches
    // empty slots, which Free_Texture just blanks again.
    for (int32_t slot = 1; slot <= Count(); ++slot) {
        if (slots_[static_cast<size_t>(slot - 1)].group == group) {
            Free_Texture(slot);
        }
    }
}

void TTexture_List::Clear() {
    // Going through Free_Texture raises release_count_ once for each loaded surface before the
    // slots are dropped.
    for (int32_t slot = 1; slot <= Count(); ++slot) {
        Free_Texture(slot);
    }
    slots_.clear();
}

const TTexture_List::TSlot* TTexture_List::Slot(int32_t slot) const {
    if (slot < 1 || slot > Count()) {
        return nullptr;
    }
    const TSlot& s = slots_[static_cast<size_t>(slot - 1)];
    // An empty slot reads as null, so Get_Surface and Group_Of both give 0 for it.
    return s.surface != 0 ? &s : nullptr;
}

TSurface_Id TTexture_List::Get_Surface(int32_t slot) const {
    const TSlot* s = Slot(slot);
    return s != nullptr ? s->surface : 0;
}

TSurface_Id TTexture_List::Surface_Index(int32_t slot) const {
    return Get_Surface(slot);
}

uint8_t TTexture_List::Group_Of(int32_t slot) const {
    const TSlot* s = Slot(slot);
    return s != nullptr ? s->group : 0;
}
