#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Pictures in memory and the picture files the game reads (BMP, JPEG, TGA) and writes (PNG
// screenshots). Picture files come from content folders and campaigns, so every decoder treats its
// input as hostile: sizes are capped before anything is allocated, every read and write is bounded,
// and a bad file gives no picture and an error text, never a crash.

// width x height pixels, top row first, each 0xAARRGGBB.
struct TImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool has_alpha = false;  // the file carried an alpha channel that is not all zero

    TImage() = default;
    TImage(int w, int h, uint32_t fill = 0xFF000000);
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The largest picture a decoder accepts.
struct TImage_Limits {
    int max_side = 16384;
    uint64_t max_pixels = uint64_t{1} << 28;
    uint64_t max_file_bytes = uint64_t{1} << 28;
};

// Each decoder: the picture, or nullopt with the reason in error.
std::optional<TImage> Decode_Bmp(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                 const TImage_Limits& limits = {});
std::optional<TImage> Decode_Tga(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                 const TImage_Limits& limits = {});
std::optional<TImage> Decode_Jpeg(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                  const TImage_Limits& limits = {});

enum class TPicture_Format { Unknown, Bmp, Jpeg, Tga };

// The format the file name's extension says, compared without regard to letter case:
// "bmp", "jpg" or "jpeg", "tga".
TPicture_Format Picture_Format_Of(const std::filesystem::path& path);

// Reads and decodes a picture file by its extension; nullopt with an error naming the file.
std::optional<TImage> Load_Picture_File(const std::filesystem::path& path, std::string* error = nullptr,
                                        const TImage_Limits& limits = {});

// The picture as PNG bytes: 8-bit RGB, or RGBA when the image has alpha.
std::string Encode_Png(const TImage& image);

// Writes the picture as a PNG file (atomically); false with error on failure.
bool Save_Png(const std::filesystem::path& path, const TImage& image, std::string* error = nullptr);
