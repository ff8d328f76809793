// Feeds arbitrary bytes to the JPEG decoder: it must refuse or decode, never crash, read out of
// bounds or allocate without bound.
#include "device/WDX_Image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Smaller caps than the game's keep each run fast; the checks are the same.
    TImage_Limits limits;
    limits.max_side = 4096;
    limits.max_pixels = uint64_t{1} << 22;
    std::string error;
    auto image = Decode_Jpeg(std::span<const uint8_t>(data, size), &error, limits);
    if (image && image->pixels.size() != static_cast<size_t>(image->width) * image->height) {
        __builtin_trap();
    }
    return 0;
}
