/*
 * Test support for model objects: a model with a fixed kind and type whose turns the test sets, a
 * writer of one-colour BMP files, a temporary game folder with a started null device, and a vector
 * comparison for gtest. TModel_Folder's constructor lays out the folder, starts the device and
 * clears the global model reader's cache before Load is used. Its destructor drops the device,
 * clears the cache again and only then removes the folder. Load hands each object the device and
 * applies its class fields before reading the visual, so loading sees both.
 */
#pragma once
#include "device/WDX_Null.h"
#include "device/WDX_XFile.h"
#include "platform/FileSystem.h"
#include "space/XFileObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// A model object whose kind, type and turns the test sets.
class TTest_Model : public TXFile_Object {
public:
    uint8_t Get_Kind() const override { return kKind_Asteroid; }
    TSpace_Object_Type Get_Type() const override { return static_cast<TSpace_Object_Type>(5); }
    float Get_Heading() const override { return heading; }
    float Get_Roll() const override { return roll; }
    float Get_Pitch() const override { return pitch; }

    float heading = 0, roll = 0, pitch = 0;
};

// A 24-bit BMP file of w x h pixels of one colour (0xRRGGBB).
inline std::string Bmp_Bytes(int w, int h, uint32_t rgb) {
    // Each BMP pixel row is padded to a multiple of 4 bytes: w = 4 gives 12 bytes, and w = 2 gives
    // 6 rounded up to 8.
    const int row = (w * 3 + 3) / 4 * 4;
    const uint32_t data = static_cast<uint32_t>(row * h);
    std::string b;
    auto u16 = [&](uint32_t v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
    b += "BM";
    // File header: total size, a zero reserved word, and pixels starting at byte 54 (14 header
    // bytes plus the 40-byte info header).
    u32(54 + data), u32(0), u32(54);
    // Info header: its own size 40, width, a positive height (rows stored bottom-up), one plane,
    // 24 bits, no compression, then the pixel byte count.
    u32(40), u32(static_cast<uint32_t>(w)), u32(static_cast<uint32_t>(h)), u16(1), u16(24), u32(0), u32(data);
    // 2835 pixels per metre both ways, and zero palette colours used and important.
    u32(2835), u32(2835), u32(0), u32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red, so the 0xRRGGBB value is written low byte
            // first.
            b += char(rgb & 0xFF), b += char((rgb >> 8) & 0xFF), b += char((rgb >> 16) & 0xFF);
        }
        // Zero padding up to the row size: 2 bytes per row for w = 2, none for w = 4.
        b.append(static_cast<size_t>(row - w * 3), '\0');
    }
    return b;
}

// A temporary game folder with the test model "Marker.x" in its model folder, its two textures
// in its picture folder, and a started null device looking there.
class TModel_Folder {
public:
    explicit TModel_Folder(const std::string& tag) {
        // The tag and process id keep folders of different fixtures and parallel test processes
        // apart.
        root = std::filesystem::temp_directory_path() / ("orvane_" + tag + "_" + std::to_string(::getpid()));
        // Clears anything left by an earlier run that had the same tag and process id.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "xfiles");
        std::filesystem::create_directories(root / "images");
        std::filesystem::copy_file(std::filesystem::path(ORVANE_TEST_FIXTURES) / "models" / "Marker.x",
                                   root / "xfiles" / "Marker.x");
        fs_util::Write_File(root / "images" / "Hull.bmp", Bmp_Bytes(4, 4, 0x808890));
        fs_util::Write_File(root / "images" / "Glass.bmp", Bmp_Bytes(2, 2, 0x000000));
        TWDX_Config config;
        config.model_folder = root / "xfiles";
        config.image_folder = root / "images";
        device = std::make_unique<TWDirectX_Null>(config);
        device->Start();
        // Cleared after the device starts, so later loads read this folder's files rather than
        // models cached earlier.
        Global_XFile_Reader().Clear_Cache();
    }
    ~TModel_Folder() {
        device.reset();
        Global_XFile_Reader().Clear_Cache();
        std::filesystem::remove_all(root);
    }

    // A model object on the device, with the class fields the test gives, loaded from file.
    std::unique_ptr<TTest_Model> Load(const std::string& file, const TClass_XFile& model_class = {}) {
        auto object = std::make_unique<TTest_Model>();
        object->Set_Device(device.get());
        Apply_Class(*object, model_class);
        // The class's override and transparent textures go to Load_Visual, after Apply_Class has
        // already set the other class fields.
        object->Load_Visual(file, model_class.override_texture, true, model_class.transparent_texture);
        return object;
    }

    std::filesystem::path root;
    std::unique_ptr<TWDirectX_Null> device;
};

// Passes when each axis differs by at most the tolerance; on failure the message shows both
// vectors.
inline ::testing::AssertionResult Near(const TVector& got, const TVector& want, float tolerance = 1e-4f) {
    if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
        std::fabs(got.z - want.z) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}
