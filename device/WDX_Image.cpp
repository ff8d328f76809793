/*
 * Reads picture files by choosing a decoder from the file name's extension, and writes pictures as
 * PNG. Load_Picture_File reads the bytes under the file size cap in the limits, hands them as a
 * span to the BMP, JPEG or TGA decoder, and puts the file name in front of the decoder's reason on
 * failure. Encode_Png turns the pixels into Sub-filtered rows, deflates them with zlib in one call
 * and wraps them in length-prefixed, CRC-checked IHDR, IDAT and IEND chunks; Save_Png first checks
 * that the image holds width times height pixels.
 */
#include "device/WDX_Image.h"

#include "platform/FileSystem.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

// The count is multiplied in size_t so width times height cannot overflow int; each pixel starts
// as fill, which defaults to opaque black.
TImage::TImage(int w, int h, uint32_t fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

TPicture_Format Picture_Format_Of(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Lowered through unsigned char because std::tolower is undefined for negative char values;
    // "Shot.JPG" gives ".jpg" and Jpeg, while a name with no extension gives an empty string and
    // Unknown.
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (ext == ".bmp") {
        return TPicture_Format::Bmp;
    }
    if (ext == ".jpg" || ext == ".jpeg") {
        return TPicture_Format::Jpeg;
    }
    if (ext == ".tga") {
        return TPicture_Format::Tga;
    }
    return TPicture_Format::Unknown;
}

std::optional<TImage> Load_Picture_File(const std::filesystem::path& path, std::string* error,
                                        const TImage_Limits& limits) {
    auto fail = [&](const std::string& why) -> std::optional<TImage> {
        if (error) {
            *error = path.string() + ": " + why;
        }
        return std::nullopt;
    };
    TPicture_Format format = Picture_Format_Of(path);
    if (format == TPicture_Format::Unknown) {
        return fail("not a picture format the game reads (bmp, jpg, jpeg, tga)");
    }
    std::string read_error;
    // A read failure passes on Read_File's own message, without the path prefix that fail adds.
    auto bytes = fs_util::Read_File(path, &read_error, limits.max_file_bytes);
    if (!bytes) {
        if (error) {
            *error = read_error;
        }
        return std::nullopt;
    }
    std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    std::string why;
    std::optional<TImage> image;
    switch (format) {
    case TPicture_Format::Bmp:
        image = Decode_Bmp(data, &why, limits);
        break;
    case TPicture_Format::Jpeg:
        image = Decode_Jpeg(data, &why, limits);
        break;
    case TPicture_Format::Tga:
        image = Decode_Tga(data, &why, limits);
        break;
    case TPicture_Format::Unknown:
        break;
    }
    if (!image) {
        return fail(why);
    }
    return image;
}

namespace {

// Most significant byte first, as PNG stores all its integers.
void Put_Be32(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

// The length counts only the data, but the CRC covers the four type letters plus the data, so the
// empty IEND chunk comes out as 12 bytes: zero length, type, CRC.
void Put_Chunk(std::string& out, const char* type, const std::string& data) {
    Put_Be32(out, static_cast<uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    Put_Be32(out, static_cast<uint32_t>(crc));
}

}  // namespace

// Expects pixels to hold width times height entries, which Save_Png checks; an empty result means
// compression failed.
std::string Encode_Png(const TImage& image) {
    const int channels = image.has_alpha ? 4 : 3;
    const size_t row_bytes = static_cast<size_t>(image.width) * channels;
    // Each row uses the "Sub" filter: the difference to the pixel on its left compresses the
    // smooth gradients of a rendered frame far better than raw values.
    std::string raw;
    raw.reserve((row_bytes + 1) * image.height);
    std::vector<uint8_t> row(row_bytes);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // 0xAARRGGBB is split into bytes in R, G, B order, with alpha last only for RGBA
            // output.
            uint32_t p = image.At(x, y);
            uint8_t* o = &row[static_cast<size_t>(x) * channels];
            o[0] = static_cast<uint8_t>(p >> 16);
            o[1] = static_cast<uint8_t>(p >> 8);
            o[2] = static_cast<uint8_t>(p);
            if (channels == 4) {
                o[3] = static_cast<uint8_t>(p >> 24);
            }
        }
        // Each PNG row starts with its filter type byte, and 1 selects Sub.
        raw.push_back(1);
        for (size_t i = 0; i < row_bytes; ++i) {
            // The byte one pixel to the left in the same channel, or 0 for the first pixel; the
            // difference wraps modulo 256, so red 200 then 190 is stored as 200 then 246.
            uint8_t left = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            raw.push_back(static_cast<char>(static_cast<uint8_t>(row[i] - left)));
        }
    }
    // compressBound is zlib's worst-case deflated size, so one compress2 call at level 6 has room
    // for the whole stream.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 6) != Z_OK) {
        return {};
    }
    packed.resize(packed_size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    Put_Be32(header, static_cast<uint32_t>(image.width));
    Put_Be32(header, static_cast<uint32_t>(image.height));
    header.push_back(8);                                         // bit depth
    header.push_back(static_cast<char>(channels == 4 ? 6 : 2));  // RGBA or RGB
    header.push_back(0);                                         // deflate
    header.push_back(0);                                         // adaptive filters
    header.push_back(0);                                         // no interlace
    Put_Chunk(out, "IHDR", header);
    Put_Chunk(out, "IDAT", packed);
    Put_Chunk(out, "IEND", {});
    return out;
}

bool Save_Png(const std::filesystem::path& path, const TImage& image, std::string* error) {
    // Refuses an empty or mis-sized pixel vector, which Encode_Png would otherwise read past
    // through At.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        if (error) {
            *error = path.string() + ": there is no picture to save";
        }
        return false;
    }
    std::string bytes = Encode_Png(image);
    if (bytes.empty()) {
        if (error) {
            *error = path.string() + ": the picture could not be compressed";
        }
        return false;
    }
    // The parent folder is made first so a screenshot can go into a folder that does not exist
    // yet; only the write's result reaches the caller.
    if (path.has_parent_path()) {
        fs_util::Create_Folders(path.parent_path(), nullptr);
    }
    return fs_util::Replace_File_Atomic(path, bytes, error);
}
