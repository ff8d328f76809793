#include "device/WDX_Image.h"

#include <algorithm>
#include <bit>
#include <climits>

// Windows bitmaps: uncompressed, 1, 4 or 8 bits with a palette, or 24 or 32 bits of colour (32 bits
// also with colour masks), rows bottom-up (positive height) or top-down (negative height).

namespace {

uint32_t Le16(std::span<const uint8_t> b, size_t at) {
    return b[at] | (uint32_t(b[at + 1]) << 8);
}
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) | (uint32_t(b[at + 3]) << 24);
}

// One colour channel described by a bit mask, scaled to 0..255.
struct TMask_Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    explicit TMask_Channel(uint32_t m) : mask(m) {
        if (m != 0) {
            shift = std::countr_zero(m);
            max = m >> shift;
        }
    }
    // A mask whose bits are not one contiguous run is not a channel a bitmap can describe.
    bool Contiguous() const { return mask == 0 || ((max + 1) & max) == 0; }
    uint8_t Get(uint32_t pixel) const {
        if (max == 0) {
            return 0;
        }
        return static_cast<uint8_t>((((pixel & mask) >> shift) * 255 + max / 2) / max);
    }
};

}  // namespace

std::optional<TImage> Decode_Bmp(std::span<const uint8_t> b, std::string* error,
                                 const TImage_Limits& limits) {
    auto fail = [&](const char* why) -> std::optional<TImage> {
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') {
        return fail("not a Windows bitmap (no \"BM\" header)");
    }
    const uint64_t pixel_offset = Le32(b, 10);
    const uint32_t header_size = Le32(b, 14);
    if (header_size != 12 && header_size != 40 && header_size != 52 && header_size != 56 &&
        header_size != 108 && header_size != 124) {
        return fail("unknown bitmap header size");
    }
    if (b.size() < 14 + static_cast<uint64_t>(header_size)) {
        return fail("the bitmap header is cut short");
    }
    int64_t width, height;
    uint32_t bits, compression = 0, colors_used = 0;
    if (header_size == 12) {
        width = Le16(b, 18);
        height = Le16(b, 20);
        bits = Le16(b, 24);
    } else {
        width = static_cast<int32_t>(Le32(b, 18));
        height = static_cast<int32_t>(Le32(b, 22));
        bits = Le16(b, 28);
        compression = Le32(b, 30);
        colors_used = Le32(b, 46);
    }
    const bool top_down = height < 0;
    if (height == INT32_MIN) {
        return fail("bad bitmap height");
    }
    if (top_down) {
        height = -height;
    }
    if (width <= 0 || height <= 0) {
        return fail("the bitmap has no pixels");
    }
    if (width > limits.max_side || height > limits.max_side ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limits.max_pixels) {
        return fail("the bitmap is larger than the game accepts");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) {
        return fail("unsupported bits per pixel (the game reads 1, 4, 8, 24 and 32)");
    }

    // Colour masks for 32-bit pixels.
    uint32_t red_mask = 0x00FF0000, green_mask = 0x0000FF00, blue_mask = 0x000000FF, alpha_mask = 0;
    if (compression == 3 || compression == 6) {  // bit fields, with or without an alpha field
        if (bits != 32) {
            return fail("colour masks are only read for 32-bit bitmaps");
        }
        size_t at = 14 + 40;  // masks follow a 40-byte header, and sit inside the longer ones
        if (b.size() < at + (compression == 6 ? 16 : 12)) {
            return fail("the colour masks are cut short");
        }
        red_mask = Le32(b, at);
        green_mask = Le32(b, at + 4);
        blue_mask = Le32(b, at + 8);
        if (compression == 6 || header_size >= 56) {
            alpha_mask = Le32(b, at + 12);
        }
    } else if (compression != 0) {
        return fail("compressed bitmaps are not supported");
    } else if (header_size >= 108 && bits == 32) {
        alpha_mask = Le32(b, 14 + 52);  // a V4/V5 header names its alpha mask even uncompressed
    }
    const TMask_Channel red(red_mask), green(green_mask), blue(blue_mask), alpha(alpha_mask);
    if (red_mask == 0 && green_mask == 0 && blue_mask == 0) {
        return fail("the colour masks are empty");
    }
    if (!red.Contiguous() || !green.Contiguous() || !blue.Contiguous() || !alpha.Contiguous()) {
        return fail("bad colour masks");
    }

    // The palette: as many colours as the header says, as far as they lie before the pixels and
    // within the file (writers often leave the count at 0, or write fewer); missing ones are black.
    std::vector<uint32_t> palette;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        const uint32_t claimed = colors_used == 0 ? most : std::min(colors_used, most);
        const size_t entry = header_size == 12 ? 3 : 4;
        const uint64_t at = 14 + static_cast<uint64_t>(header_size);
        const uint64_t end = std::min<uint64_t>(b.size(), pixel_offset > at ? pixel_offset : b.size());
        const uint64_t room = end > at ? (end - at) / entry : 0;
        const uint32_t count = static_cast<uint32_t>(std::min<uint64_t>(claimed, room));
        palette.resize(most, 0xFF000000);
        for (uint32_t i = 0; i < count; ++i) {
            size_t p = static_cast<size_t>(at + i * entry);
            palette[i] = 0xFF000000 | (uint32_t(b[p + 2]) << 16) | (uint32_t(b[p + 1]) << 8) | b[p];
        }
    }

    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    if (pixel_offset > b.size() || stride * static_cast<uint64_t>(height) > b.size() - pixel_offset) {
        return fail("the pixel data is cut short");
    }

    TImage image(static_cast<int>(width), static_cast<int>(height));
    bool any_alpha = false;
    for (int64_t row = 0; row < height; ++row) {
        const uint8_t* src = b.data() + pixel_offset + row * stride;
        const int y = static_cast<int>(top_down ? row : height - 1 - row);
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * image.width];
        for (int64_t x = 0; x < width; ++x) {
            switch (bits) {
            case 1:
                out[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
                break;
            case 4:
                out[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
                break;
            case 8:
                out[x] = palette[src[x]];
                break;
            case 24: {
                const uint8_t* p = src + x * 3;
                out[x] = 0xFF000000 | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
                break;
            }
            default: {
                const uint8_t* p = src + x * 4;
                uint32_t v = p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
                uint8_t a = alpha_mask ? alpha.Get(v) : 255;
                any_alpha = any_alpha || a != 0;
                out[x] = (uint32_t(a) << 24) | (uint32_t(red.Get(v)) << 16) | (uint32_t(green.Get(v)) << 8) |
                         blue.Get(v);
            }
            }
        }
    }
    if (alpha_mask != 0) {
        // Many writers leave the alpha field at 0: such a picture is opaque, not invisible.
        if (!any_alpha) {
            for (uint32_t& p : image.pixels) {
                p |= 0xFF000000;
            }
        } else {
            image.has_alpha = true;
        }
    }
    return image;
}
