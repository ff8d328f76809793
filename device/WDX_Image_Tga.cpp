#include "device/WDX_Image.h"

// Targa pictures: image type 2 (uncompressed true colour) and 10 (run-length encoded true colour)
// at 15/16, 24 or 32 bits per pixel, rows bottom-up unless the origin bit says top-down.

namespace {

uint32_t Le16(std::span<const uint8_t> b, size_t at) {
    return b[at] | (uint32_t(b[at + 1]) << 8);
}

uint32_t Expand5(uint32_t v) {
    return (v << 3) | (v >> 2);
}

// One pixel of the file as 0xAARRGGBB; alpha is taken from the file only when it has any.
uint32_t Tga_Pixel(const uint8_t* p, int bytes, bool alpha_bit) {
    switch (bytes) {
    case 2: {
        uint32_t v = p[0] | (uint32_t(p[1]) << 8);
        uint32_t a = alpha_bit ? ((v & 0x8000) ? 255 : 0) : 255;
        return (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) | Expand5(v & 31);
    }
    case 3:
        return 0xFF000000 | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    default:
        return (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
}

}  // namespace

std::optional<TImage> Decode_Tga(std::span<const uint8_t> b, std::string* error,
                                 const TImage_Limits& limits) {
    auto fail = [&](const char* why) -> std::optional<TImage> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (b.size() < 18) {
        return fail("the Targa header is cut short");
    }
    const uint32_t id_length = b[0], map_type = b[1], image_type = b[2];
    const uint32_t map_length = Le16(b, 5), map_entry_bits = b[7];
    const int width = static_cast<int>(Le16(b, 12)), height = static_cast<int>(Le16(b, 14));
    const uint32_t bits = b[16], descriptor = b[17];
    if (image_type != 2 && image_type != 10) {
        return fail("unsupported Targa image type (the game reads types 2 and 10)");
    }
    if (map_type > 1) {
        return fail("bad Targa colour map type");
    }
    if (bits != 15 && bits != 16 && bits != 24 && bits != 32) {
        return fail("unsupported Targa bits per pixel (the game reads 16, 24 and 32)");
    }
    if (width <= 0 || height <= 0) {
        return fail("the Targa picture has no pixels");
    }
    const uint64_t pixel_count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    if (width > limits.max_side || height > limits.max_side || pixel_count > limits.max_pixels) {
        return fail("the Targa picture is larger than the game accepts");
    }
    const int bytes = static_cast<int>((bits + 7) / 8);
    // A true-colour picture may still carry a colour map; it is skipped.
    uint64_t at = 18 + static_cast<uint64_t>(id_length) +
                  (map_type == 1 ? static_cast<uint64_t>(map_length) * ((map_entry_bits + 7) / 8) : 0);
    if (at > b.size()) {
        return fail("the Targa header is cut short");
    }
    const uint64_t available = b.size() - at;
    if (image_type == 2 && available < pixel_count * bytes) {
        return fail("the Targa pixel data is cut short");
    }
    // Each run-length packet holds at most 128 pixels in at least 1 + bytes bytes: a file too
    // short for the size it claims is refused before anything is allocated.
    if (image_type == 10 && available < (pixel_count + 127) / 128 * (1 + static_cast<uint64_t>(bytes))) {
        return fail("the Targa pixel data is cut short");
    }
    const bool alpha_bit = bits == 16 && (descriptor & 0x0F) != 0;

    // Decoded in file order, then placed by the origin bits.
    std::vector<uint32_t> file_order(pixel_count);
    const uint8_t* p = b.data() + at;
    const uint8_t* end = b.data() + b.size();
    if (image_type == 2) {
        for (uint64_t i = 0; i < pixel_count; ++i, p += bytes) {
            file_order[i] = Tga_Pixel(p, bytes, alpha_bit);
        }
    } else {
        uint64_t i = 0;
        while (i < pixel_count) {
            if (p >= end) {
                return fail("the Targa pixel data is cut short");
            }
            const uint8_t packet = *p++;
            const uint64_t count = (packet & 0x7F) + 1;
            // A packet may run on from one row to the next, but never past the last pixel: a file
            // that says otherwise is damaged, and what it holds cannot be trusted.
            if (count > pixel_count - i) {
                return fail(
                    "the Targa picture is damaged: a run-length packet runs past the end of the picture");
            }
            if (packet & 0x80) {
                if (end - p < bytes) {
                    return fail("the Targa pixel data is cut short");
                }
                uint32_t v = Tga_Pixel(p, bytes, alpha_bit);
                p += bytes;
                std::fill_n(file_order.begin() + static_cast<ptrdiff_t>(i), count, v);
            } else {
                if (static_cast<uint64_t>(end - p) < count * bytes) {
                    return fail("the Targa pixel data is cut short");
                }
                for (uint64_t k = 0; k < count; ++k) {
                    file_order[i + k] = Tga_Pixel(p + k * bytes, bytes, alpha_bit);
                }
                p += count * bytes;
            }
            i += count;
        }
    }

    TImage image(width, height);
    const bool top_down = (descriptor & 0x20) != 0;
    const bool right_to_left = (descriptor & 0x10) != 0;
    bool any_alpha = false;
    for (int row = 0; row < height; ++row) {
        const int y = top_down ? row : height - 1 - row;
        const uint32_t* src = &file_order[static_cast<size_t>(row) * width];
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            uint32_t v = src[x];
            any_alpha = any_alpha || (v >> 24) != 0;
            out[right_to_left ? width - 1 - x : x] = v;
        }
    }
    if (bits == 32 || alpha_bit) {
        // A 32-bit picture whose alpha is 0 everywhere was written without alpha: opaque.
        if (!any_alpha) {
            for (uint32_t& v : image.pixels) {
                v |= 0xFF000000;
            }
        } else {
            image.has_alpha = true;
        }
    }
    return image;
}
