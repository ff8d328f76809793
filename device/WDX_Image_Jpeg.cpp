#include "device/WDX_Image.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>

// JPEG pictures through libjpeg. libjpeg's own error handler ends the process; ours jumps back
// here instead, so a damaged file only gives no picture.

namespace {

struct TJpeg_Error {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cut_short = false;  // the data ended before the picture did
};

[[noreturn]] void On_Jpeg_Error(j_common_ptr info) {
    TJpeg_Error* err = reinterpret_cast<TJpeg_Error*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed. Most (stray bytes libjpeg can step over) leave the picture whole, but
// data that ends before the picture does would leave the rest of it grey: that file is damaged and
// is refused like any other.
void On_Jpeg_Emit(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
        TJpeg_Error* err = reinterpret_cast<TJpeg_Error*>(info->err);
        err->cut_short = true;
        std::longjmp(err->jump, 1);
    }
}

// The largest work memory libjpeg may take for one picture (progressive pictures keep every
// coefficient); beyond it the decode fails instead of exhausting the machine.
constexpr long kMax_Jpeg_Memory = 512L * 1024 * 1024;

}  // namespace

std::optional<TImage> Decode_Jpeg(std::span<const uint8_t> bytes, std::string* error,
                                  const TImage_Limits& limits) {
    // Everything the error jump may skip is created before setjmp, and the variables changed
    // after it are volatile or live in these objects.
    TImage image;
    std::vector<uint8_t> row;
    jpeg_decompress_struct info{};
    TJpeg_Error err{};
    const char* volatile refusal = nullptr;

    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) {
        if (error) {
            *error = "not a JPEG picture (no start marker)";
        }
        return std::nullopt;
    }
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = On_Jpeg_Error;
    err.base.emit_message = On_Jpeg_Emit;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (error) {
            *error = refusal         ? std::string(refusal)
                     : err.cut_short ? "the JPEG picture is damaged: its data ends before the picture does"
                                     : std::string("bad JPEG picture: ") + err.message;
        }
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMax_Jpeg_Memory;
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);

    const uint64_t pixels = static_cast<uint64_t>(info.image_width) * info.image_height;
    if (info.image_width == 0 || info.image_height == 0 ||
        info.image_width > static_cast<unsigned>(limits.max_side) ||
        info.image_height > static_cast<unsigned>(limits.max_side) || pixels > limits.max_pixels) {
        refusal = "the JPEG picture is larger than the game accepts";
        std::longjmp(err.jump, 1);
    }
    // Every 8 x 8 block of a Huffman-coded picture takes at least one bit: a file far too short
    // for the size it claims is refused before the picture is allocated.
    if (!info.arith_code && bytes.size() < pixels / 512) {
        refusal = "the JPEG data is cut short";
        std::longjmp(err.jump, 1);
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    const int channels = info.output_components;
    if ((cmyk && channels != 4) || (!cmyk && channels != 3)) {
        refusal = "unsupported JPEG colour layout";
        std::longjmp(err.jump, 1);
    }
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0xFF000000);
    row.resize(static_cast<size_t>(image.width) * channels);
    // Adobe writes CMYK inverted; that is how nearly every CMYK JPEG in the wild is stored.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        const unsigned y = info.output_scanline;
        if (jpeg_read_scanlines(&info, rows, 1) != 1) {
            break;
        }
        uint32_t* out = &image.pixels[static_cast<size_t>(y) * image.width];
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &row[static_cast<size_t>(x) * channels];
            uint32_t r, g, b;
            if (cmyk) {
                uint32_t c = p[0], m = p[1], yy = p[2], k = p[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                r = c * k / 255;
                g = m * k / 255;
                b = yy * k / 255;
            } else {
                r = p[0];
                g = p[1];
                b = p[2];
            }
            out[x] = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}
