/*
 * Exercises the BMP, Targa and JPEG decoders and the PNG writer by building small files byte by
 * byte in memory, then checking either the decoded pixels or a refusal. Bytes and the Bmp and
 * Tga_Header helpers assemble little-endian headers. JPEG inputs come from libjpeg's encoder, and
 * Sof_Offset and Scan_Data_Offset find markers so that tests can patch or cut a valid file. Each
 * refusal table pairs a case name with bytes, and expects no image plus a non-empty error. Pixels
 * are compared as 0xAARRGGBB values, with y = 0 as the top row.
 */
#include "device/WDX_Image.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <zlib.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

// Little-endian byte writer for hand-made picture files.
struct Bytes {
    // The growing file. Every writer appends at the end and returns *this, so calls chain.
    std::vector<uint8_t> b;
    // Only the low 8 bits of v are kept, and the wider writers rely on this truncation to emit one
    // byte at a time.
    Bytes& u8(uint32_t v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first: u16(0x801F) appends 0x1F and then 0x80.
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    // Written as two u16 halves, low half first, so u32(0x11223344) appends 44 33 22 11.
    Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> list) {
        b.insert(b.end(), list);
        return *this;
    }
    // A view without a copy. It is valid only while this Bytes lives and is not appended to.
    std::span<const uint8_t> span() const { return b; }
};

// A Windows bitmap with a 40-byte header; palette entries are 0x00RRGGBB; rows as given (already
// padded to 4 bytes).
Bytes Bmp(int32_t width, int32_t height, uint16_t bits, std::vector<uint32_t> palette,
          std::vector<uint8_t> rows, uint32_t compression = 0, uint32_t colors_used = 0) {
    // 14 file-header bytes, plus 40 info-header bytes, plus 4 bytes per palette entry. Three
    // entries give 66.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    Bytes f;
    // File header: the magic, the total file size, four reserved zero bytes, then the offset where
    // the pixel rows start.
    f.raw({'B', 'M'}).u32(offset + static_cast<uint32_t>(rows.size())).u32(0).u32(offset);
    // Info header: its size (40), width, height (a negative height is stored as two's complement),
    // one plane, bits per pixel and the compression code.
    f.u32(40)
        .u32(static_cast<uint32_t>(width))
        .u32(static_cast<uint32_t>(height))
        .u16(1)
        .u16(bits)
        .u32(compression);
    // Image size from rows, two equal resolution fields, the colours-used count, then zero
    // important colours.
    f.u32(static_cast<uint32_t>(rows.size())).u32(2835).u32(2835).u32(colors_used).u32(0);
    // Each 0x00RRGGBB entry is written blue, green, red, then a zero byte.
    for (uint32_t c : palette) {
        f.u8(c).u8(c >> 8).u8(c >> 16).u8(0);
    }
    // The rows go in unchanged, so the caller supplies any padding.
    f.b.insert(f.b.end(), rows.begin(), rows.end());
    return f;
}

// Opaque colours in 0xAARRGGBB form, as the decoders return them.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST(BmpDecoder, ReadsBottomUpAndTopDown24BitRows) {
    // Rows of two pixels (6 bytes) padded to 8. Bottom-up: the bottom row (blue, green) comes first.
    std::vector<uint8_t> bottom_up = {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    // With no palette, the offset is 54 and the 16 row bytes follow it directly.
    auto image = Decode_Bmp(Bmp(2, 2, 24, {}, bottom_up).span());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 2);
    ASSERT_EQ(image->height, 2);
    // A bottom-up file's first row lands at y = 1, so At(0, 0) comes from the second row in the
    // file.
    EXPECT_EQ(image->At(0, 0), kRed);
    EXPECT_EQ(image->At(1, 0), kWhite);
    EXPECT_EQ(image->At(0, 1), kBlue);
    EXPECT_EQ(image->At(1, 1), kGreen);
    EXPECT_FALSE(image->has_alpha);

    // Negative height: the top row comes first.
    std::vector<uint8_t> top_down = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0};
    auto flipped = Decode_Bmp(Bmp(2, -2, 24, {}, top_down).span());
    ASSERT_TRUE(flipped);
    // The same picture stored in the other row order must give an identical pixel buffer.
    EXPECT_EQ(flipped->pixels, image->pixels);
}

TEST(BmpDecoder, ReadsPalettedPixelsAt1And4And8Bits) {
    const std::vector<uint32_t> palette = {0x000000, 0x0A141E, 0xC86432};
    // Three pixels at 8 bits take 3 bytes, padded to 4. Index 2 picks 0xC86432, and the decoder
    // adds opaque alpha.
    auto eight = Decode_Bmp(Bmp(3, 1, 8, palette, {2, 1, 0, 0}).span());
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->At(0, 0), 0xFFC86432u);
    EXPECT_EQ(eight->At(1, 0), 0xFF0A141Eu);
    EXPECT_EQ(eight->At(2, 0), 0xFF000000u);

    // Nibbles high first: indices 1, 0, 1.
    auto four = Decode_Bmp(Bmp(3, 1, 4, {0x000000, 0xFFFFFF}, {0x10, 0x10, 0, 0}).span());
    ASSERT_TRUE(four);
    EXPECT_EQ(four->At(0, 0), kWhite);
    EXPECT_EQ(four->At(1, 0), 0xFF000000u);
    EXPECT_EQ(four->At(2, 0), kWhite);

    // Bits high first: pixels 0, 7 and 8 are set.
    auto one = Decode_Bmp(Bmp(9, 1, 1, {0x000000, 0xFF0000}, {0x81, 0x80, 0, 0}).span());
    ASSERT_TRUE(one);
    for (int x = 0; x < 9; ++x) {
        EXPECT_EQ(one->At(x, 0), (x == 0 || x == 7 || x == 8) ? kRed : 0xFF000000u) << x;
    }

    // An index beyond the palette's colours reads as black, never outside the palette; so does one
    // whose colour the file claims but does not hold.
    auto beyond = Decode_Bmp(Bmp(2, 1, 8, {0xFFFFFF}, {200, 0, 0, 0}, 0, 1).span());
    ASSERT_TRUE(beyond);
    EXPECT_EQ(beyond->At(0, 0), 0xFF000000u);
    EXPECT_EQ(beyond->At(1, 0), kWhite);
    // The file claims 200 colours but writes only one, so index 150 names an entry that is not
    // there.
    auto short_palette = Decode_Bmp(Bmp(2, 1, 8, {0xFFFFFF}, {0, 150, 0, 0}, 0, 200).span());
    ASSERT_TRUE(short_palette);
    EXPECT_EQ(short_palette->At(0, 0), kWhite);
    EXPECT_EQ(short_palette->At(1, 0), 0xFF000000u);
}

TEST(BmpDecoder, Reads32BitPixelsWithAndWithoutAnAlphaMask) {
    // Compression 0 with 32 bits: the fourth byte of each pixel is ignored.
    auto plain = Decode_Bmp(Bmp(1, 1, 32, {}, {0x11, 0x22, 0x33, 0x00}).span());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->At(0, 0), 0xFF332211u);  // the fourth byte is not alpha without a mask
    EXPECT_FALSE(plain->has_alpha);

    // A 56-byte header with bit fields names red, green, blue and alpha masks.
    Bytes f;
    // No palette, so the pixels start at 70 and the file is 78 bytes with its 8 pixel bytes.
    const uint32_t offset = 14 + 56;
    f.raw({'B', 'M'}).u32(offset + 8).u32(0).u32(offset);
    // Header size 56, width 2, height 1, one plane, 32 bits, compression 3 (bit fields), image
    // size 8, then four zero fields.
    f.u32(56).u32(2).u32(1).u16(1).u16(32).u32(3).u32(8).u32(0).u32(0).u32(0).u32(0);
    // Red, green, blue and alpha masks in that order, so the top byte of each little-endian pixel
    // is its alpha.
    f.u32(0x00FF0000).u32(0x0000FF00).u32(0x000000FF).u32(0xFF000000);
    f.raw({0x10, 0x20, 0x30, 0x80, 0x00, 0x00, 0xFF, 0x00});
    auto alpha = Decode_Bmp(f.span());
    ASSERT_TRUE(alpha);
    EXPECT_TRUE(alpha->has_alpha);
    // Bytes 10 20 30 80 read little-endian as 0x80302010. The second pixel keeps alpha 0 because
    // an alpha mask is present.
    EXPECT_EQ(alpha->At(0, 0), 0x80302010u);
    EXPECT_EQ(alpha->At(1, 0), 0x00FF0000u);
}

// A case name for failure messages, and the bytes handed to the decoder.
struct BadFile {
    const char* name;
    std::vector<uint8_t> bytes;
};

// f is taken by value, so each case edits its own copy. at plus the size of with must stay inside
// f.b, because writes go through operator[].
std::vector<uint8_t> Patched(Bytes f, size_t at, std::initializer_list<uint8_t> with) {
    size_t i = at;
    for (uint8_t v : with) {
        f.b[i++] = v;
    }
    return f.b;
}

TEST(BmpDecoder, RefusesBadHeadersWithoutReadingOutsideTheFile) {
    // Two rows of 6 pixel bytes padded to 8 give 16 bytes, so the file is 54 + 16 = 70 bytes.
    const Bytes good = Bmp(2, 2, 24, {}, std::vector<uint8_t>(16, 0x7F));
    // Dropping the last byte leaves the file one byte short of offset plus rows.
    std::vector<uint8_t> short_data = good.b;
    short_data.pop_back();
    // Patch offsets follow the Bmp layout: 10 pixel offset, 14 header size, 18 width, 22 height,
    // 28 bits, 30 compression. 0x4001 is 16385, and 0x3E80 is 16000 written into both width and
    // height.
    const BadFile cases[] = {
        {"empty file", {}},
        {"only the magic", {'B', 'M'}},
        {"wrong magic", Patched(good, 0, {'X', 'X'})},
        {"unknown header size", Patched(good, 14, {20, 0, 0, 0})},
        {"zero width", Patched(good, 18, {0, 0, 0, 0})},
        {"negative width", Patched(good, 18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"zero height", Patched(good, 22, {0, 0, 0, 0})},
        {"height INT_MIN", Patched(good, 22, {0, 0, 0, 0x80})},
        {"16 bits per pixel", Patched(good, 28, {16, 0})},
        {"2 bits per pixel", Patched(good, 28, {2, 0})},
        {"run-length compressed", Patched(good, 30, {1, 0, 0, 0})},
        {"bit fields on 24 bits", Patched(good, 30, {3, 0, 0, 0})},
        {"pixel offset beyond the file", Patched(good, 10, {0xFF, 0xFF, 0, 0})},
        {"pixel data one byte short", short_data},
        {"wider than 16384", Patched(good, 18, {0x01, 0x40, 0, 0})},
        {"huge size claimed by a tiny file", Patched(good, 18, {0x80, 0x3E, 0, 0, 0x80, 0x3E, 0, 0})},
    };
    // Each case must both fail and leave a reason in error.
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode_Bmp(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    // Masks that are not one run of bits.
    Bytes f;
    // A 40-byte header with compression 3 is followed by three masks, so pixels start at 14 + 40 +
    // 12 = 66. The final u32(0) is then the one pixel.
    f.raw({'B', 'M'}).u32(14 + 52 + 4).u32(0).u32(14 + 52);
    f.u32(40).u32(1).u32(1).u16(1).u16(32).u32(3).u32(4).u32(0).u32(0).u32(0).u32(0);
    // 0x00F0F000 holds two separate runs of set bits.
    f.u32(0x00F0F000).u32(0x0000FF00).u32(0x000000FF).u32(0);
    EXPECT_FALSE(Decode_Bmp(f.span())) << "split red mask";
}

TEST(ImageLimits, ACallerCanLowerTheSizeCaps) {
    // Ten 8-bit pixels pad to 12 bytes per row, which is 120 bytes for ten rows, with one black
    // palette entry.
    const Bytes ten = Bmp(10, 10, 8, {0}, std::vector<uint8_t>(120, 0));
    EXPECT_TRUE(Decode_Bmp(ten.span()));
    TImage_Limits small;
    // 50 is below the 10 x 10 = 100 pixels of the picture.
    small.max_pixels = 50;
    EXPECT_FALSE(Decode_Bmp(ten.span(), nullptr, small));
    // Resetting to the defaults first means only max_side applies, and 9 is below the side of 10.
    small = {};
    small.max_side = 9;
    EXPECT_FALSE(Decode_Bmp(ten.span(), nullptr, small));
}

// --- TGA ------------------------------------------------------------------------------------------

Bytes Tga_Header(uint8_t type, uint16_t width, uint16_t height, uint8_t bits, uint8_t descriptor,
                 uint8_t id_length = 0, uint8_t map_type = 0, uint16_t map_length = 0, uint8_t map_bits = 0) {
    // The 18-byte header: id length, colour-map type, image type, first map index, map length, map
    // entry bits, x and y origin, width, height, bits and descriptor.
    Bytes f;
    f.u8(id_length).u8(map_type).u8(type).u16(0).u16(map_length).u8(map_bits).u16(0).u16(0);
    f.u16(width).u16(height).u8(bits).u8(descriptor);
    return f;
}

TEST(TgaDecoder, ReadsUncompressedPicturesInEitherRowOrder) {
    // Bottom-left origin: the first row in the file is the bottom one.
    Bytes bottom = Tga_Header(2, 2, 2, 24, 0);
    bottom.raw({0xFF, 0, 0, 0, 0xFF, 0, /* top: */ 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    auto image = Decode_Tga(bottom.span());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->At(0, 0), kRed);
    EXPECT_EQ(image->At(1, 0), kWhite);
    EXPECT_EQ(image->At(0, 1), kBlue);
    EXPECT_EQ(image->At(1, 1), kGreen);

    // Descriptor bit 0x20 makes the first row in the file the top one.
    Bytes top = Tga_Header(2, 2, 2, 24, 0x20);
    top.raw({0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xFF, 0});
    auto same = Decode_Tga(top.span());
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pixels, image->pixels);

    // Right-to-left: the first pixel of a row is its rightmost.
    Bytes mirrored = Tga_Header(2, 2, 1, 24, 0x30);
    mirrored.raw({0, 0, 0xFF, 0xFF, 0, 0});
    auto m = Decode_Tga(mirrored.span());
    ASSERT_TRUE(m);
    EXPECT_EQ(m->At(0, 0), kBlue);
    EXPECT_EQ(m->At(1, 0), kRed);
}

TEST(TgaDecoder, ReadsAlphaAnd16BitPixelsAndSkipsIdAndColourMap) {
    // 0x28 is top-first with 8 attribute bits, and the 32-bit pixels hold their alpha in the
    // fourth byte.
    Bytes alpha = Tga_Header(2, 2, 1, 32, 0x28);
    alpha.raw({0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0x00});
    auto a = Decode_Tga(alpha.span());
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->has_alpha);
    EXPECT_EQ(a->At(0, 0), 0x80302010u);
    EXPECT_EQ(a->At(1, 0), 0x00605040u);

    // The attribute count is 0 and every alpha byte is 0, so the pixels come back opaque.
    Bytes no_alpha = Tga_Header(2, 1, 1, 32, 0x20);
    no_alpha.raw({0x10, 0x20, 0x30, 0x00});
    auto n = Decode_Tga(no_alpha.span());
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->has_alpha);
    EXPECT_EQ(n->At(0, 0), 0xFF302010u);  // alpha 0 everywhere means the file has none

    // 16 bits, with the attribute bit as alpha: 0x801F is opaque blue, 0x03E0 transparent green.
    Bytes sixteen = Tga_Header(2, 3, 1, 16, 0x21);
    sixteen.u16(0x801F).u16(0x03E0).u16(0xFC00);
    auto s = Decode_Tga(sixteen.span());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(s->At(1, 0), 0x0000FF00u);
    EXPECT_EQ(s->At(2, 0), 0xFFFF0000u);

    // An id of 3 bytes and a colour map of two 24-bit entries come before the pixels.
    Bytes skipped = Tga_Header(2, 1, 1, 24, 0x20, 3, 1, 2, 24);
    skipped.raw({'a', 'b', 'c', 9, 9, 9, 9, 9, 9, 0xFF, 0, 0});
    auto k = Decode_Tga(skipped.span());
    ASSERT_TRUE(k);
    EXPECT_EQ(k->At(0, 0), kBlue);
}

TEST(TgaDecoder, ReadsRunLengthPacketsAndRefusesOneThatRunsPastThePictureEnd) {
    // A run of three red pixels, then a raw packet of one blue pixel.
    Bytes rle = Tga_Header(10, 4, 1, 24, 0x20);
    // 0x82 has the run bit set, and its low 7 bits plus 1 give 3 copies of the next pixel. 0x00 is
    // a raw packet of one pixel.
    rle.raw({0x82, 0, 0, 0xFF, 0x00, 0xFF, 0, 0});
    auto image = Decode_Tga(rle.span());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, (std::vector<uint32_t>{kRed, kRed, kRed, kBlue}));

    // A packet may run on from one row into the next.
    Bytes across = Tga_Header(10, 2, 2, 24, 0x20);
    // Three green pixels fill row 0 and the first pixel of row 1.
    across.raw({0x82, 0, 0xFF, 0, 0x00, 0xFF, 0, 0});
    auto rows = Decode_Tga(across.span());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->pixels, (std::vector<uint32_t>{kGreen, kGreen, kGreen, kBlue}));

    // A packet that runs past the last pixel means a damaged file: it is refused, not clipped.
    auto with = [](Bytes f, std::initializer_list<uint8_t> data) {
        f.raw(data);
        return f.b;
    };
    const BadFile cases[] = {
        {"a run of 128 into a picture of 2", with(Tga_Header(10, 2, 1, 24, 0x20), {0xFF, 0, 0xFF, 0})},
        {"a run one pixel too long",
         with(Tga_Header(10, 2, 2, 24, 0x20), {0x82, 0, 0xFF, 0, 0x81, 0, 0, 0xFF})},
        {"a raw packet one pixel too long",
         with(Tga_Header(10, 2, 1, 24, 0x20), {0x02, 0, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0})},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode_Tga(c.bytes, &error)) << c.name;
        EXPECT_EQ(error, "the Targa picture is damaged: a run-length packet runs past the end of the picture")
            << c.name;
    }
}

TEST(TgaDecoder, RefusesBadHeadersAndShortData) {
    auto with = [](Bytes f, std::initializer_list<uint8_t> data) {
        f.raw(data);
        return f.b;
    };
    const BadFile cases[] = {
        {"header cut short", std::vector<uint8_t>(17, 0)},
        {"colour-mapped type 1", with(Tga_Header(1, 1, 1, 8, 0), {0})},
        {"grey type 3", with(Tga_Header(3, 1, 1, 8, 0), {0})},
        {"colour-mapped RLE type 9", with(Tga_Header(9, 1, 1, 8, 0), {0})},
        {"bad colour map type", with(Tga_Header(2, 1, 1, 24, 0, 0, 2), {0, 0, 0})},
        {"8 bits per pixel", with(Tga_Header(2, 1, 1, 8, 0), {0})},
        {"zero width", with(Tga_Header(2, 0, 1, 24, 0), {0, 0, 0})},
        {"zero height", with(Tga_Header(2, 1, 0, 24, 0), {0, 0, 0})},
        {"pixels one byte short", with(Tga_Header(2, 2, 1, 24, 0), {0, 0, 0, 0, 0})},
        {"colour map beyond the file", with(Tga_Header(2, 1, 1, 24, 0, 0, 1, 1000, 24), {0, 0, 0})},
        {"run packet without its pixel", with(Tga_Header(10, 4, 1, 24, 0), {0x83, 0xFF})},
        {"raw packet longer than the data", with(Tga_Header(10, 4, 1, 24, 0), {0x03, 1, 2, 3, 4, 5, 6})},
        {"packets end before the picture", with(Tga_Header(10, 4, 1, 24, 0), {0x81, 1, 2, 3})},
        {"huge picture from a tiny RLE file", with(Tga_Header(10, 16384, 16384, 24, 0), {0xFF, 1, 2, 3})},
        {"wider than the cap", with(Tga_Header(2, 20000, 1, 24, 0), {0})},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode_Tga(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// --- JPEG -----------------------------------------------------------------------------------------

// A JPEG made with libjpeg's encoder: the left half red, the right half blue (or grey).
std::vector<uint8_t> Make_Jpeg(int width, int height, bool grey) {
    // jpeg_mem_dest allocates out with malloc and sets size at jpeg_finish_compress, so the bytes
    // are copied and freed afterwards.
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One scanline, with input_components bytes per pixel.
    std::vector<uint8_t> row(static_cast<size_t>(width) * info.input_components);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            if (grey) {
                row[x] = 128;
            } else {
                const bool left = x < width / 2;
                row[x * 3] = left ? 255 : 0;
                row[x * 3 + 1] = 0;
                row[x * 3 + 2] = left ? 0 : 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copy first, then free: out belongs to the caller once compression finishes.
    std::vector<uint8_t> bytes(out, out + size);
    free(out);
    return bytes;
}

// All four 8-bit channels, alpha included, must each lie within tolerance of the wanted value.
void Expect_Near_Color(uint32_t got, uint32_t want, int tolerance, const char* what) {
    for (int shift : {0, 8, 16, 24}) {
        EXPECT_NEAR(int((got >> shift) & 0xFF), int((want >> shift) & 0xFF), tolerance) << what;
    }
}

TEST(JpegDecoder, DecodesColourAndGreyPictures) {
    // A tolerance of 16 covers the loss at quality 95 away from the red and blue boundary.
    auto colour = Decode_Jpeg(Make_Jpeg(32, 16, false));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->width, 32);
    EXPECT_EQ(colour->height, 16);
    Expect_Near_Color(colour->At(4, 8), kRed, 16, "left half");
    Expect_Near_Color(colour->At(28, 8), kBlue, 16, "right half");

    auto grey = Decode_Jpeg(Make_Jpeg(8, 8, true));
    ASSERT_TRUE(grey);
    Expect_Near_Color(grey->At(3, 3), 0xFF808080, 3, "grey");
}

// The offset of the first byte after the start-of-frame marker's length field.
size_t Sof_Offset(const std::vector<uint8_t>& j) {
    // Searches from just past the start marker for a baseline (C0) or progressive (C2) frame
    // marker. Skipping the marker and its 2-byte length lands on the precision byte, so height is
    // at +1 and width at +3. Returns 0 when none is found.
    for (size_t i = 2; i + 1 < j.size(); ++i) {
        if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) {
            return i + 4;
        }
    }
    return 0;
}

TEST(JpegDecoder, DamagedFilesGiveNoPictureAndNeverEndTheProgram) {
    const std::vector<uint8_t> good = Make_Jpeg(32, 16, false);
    const size_t sof = Sof_Offset(good);
    ASSERT_GT(sof, 0u);
    auto patched = [&](size_t at, std::initializer_list<uint8_t> with) {
        std::vector<uint8_t> j = good;
        size_t i = at;
        for (uint8_t v : with) {
            j[i++] = v;
        }
        return j;
    };
    // The cut ends after the high byte of the height.
    std::vector<uint8_t> cut_in_header(good.begin(), good.begin() + static_cast<ptrdiff_t>(sof + 2));
    std::vector<uint8_t> garbage = {0xFF, 0xD8};
    // Filler values are i x 37 + 11, truncated to a byte.
    for (int i = 0; i < 64; ++i) {
        garbage.push_back(static_cast<uint8_t>(i * 37 + 11));
    }
    const BadFile cases[] = {
        {"empty", {}},
        {"not a JPEG", {0x89, 'P', 'N', 'G', 0, 0, 0, 0}},
        {"cut inside the frame header", cut_in_header},
        {"zero height", patched(sof + 1, {0, 0})},
        {"zero width", patched(sof + 3, {0, 0})},
        {"wider than the cap", patched(sof + 3, {0x4E, 0x20})},
        {"a huge size in a tiny file", patched(sof + 1, {0x3F, 0xFF, 0x3F, 0xFF})},
        {"garbage after the start marker", garbage},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode_Jpeg(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

// The offset of the first byte of entropy-coded data: just after the first start-of-scan segment.
size_t Scan_Data_Offset(const std::vector<uint8_t>& j) {
    // The segment length is big-endian and counts its own two bytes, so marker + 2 + length is the
    // first byte after the segment.
    for (size_t i = 2; i + 3 < j.size(); ++i) {
        if (j[i] == 0xFF && j[i + 1] == 0xDA) {
            return i + 2 + ((size_t{j[i + 2]} << 8) | j[i + 3]);
        }
    }
    return 0;
}

// A progressive JPEG of a smooth colour ramp, so that every scan carries data.
std::vector<uint8_t> Make_Progressive_Jpeg(int width, int height) {
    jpeg_compress_struct info{};
    jpeg_error_mgr err{};
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Must follow jpeg_set_defaults. It splits the picture into several scans.
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            // Red ramps with x and green with the row, while blue mixes both, so the later scans
            // carry nonzero data.
            row[x * 3] = static_cast<uint8_t>(x * 255 / width);
            row[x * 3 + 1] = static_cast<uint8_t>(info.next_scanline * 255 / height);
            row[x * 3 + 2] = static_cast<uint8_t>((x * 7 + info.next_scanline * 13) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    free(out);
    return bytes;
}

TEST(JpegDecoder, APictureCutShortIsRefusedAsDamaged) {
    const std::vector<uint8_t> good = Make_Jpeg(64, 64, false);
    const size_t scan = Scan_Data_Offset(good);
    ASSERT_GT(scan, 0u);
    // Both whole files must decode, so that each failure below comes from the cut alone.
    ASSERT_TRUE(Decode_Jpeg(good));
    const std::vector<uint8_t> progressive = Make_Progressive_Jpeg(64, 64);
    ASSERT_TRUE(Decode_Jpeg(progressive));
    auto first = [](const std::vector<uint8_t>& j, size_t n) {
        return std::vector<uint8_t>(j.begin(), j.begin() + static_cast<ptrdiff_t>(n));
    };
    const BadFile cases[] = {
        {"cut in the middle of the scan", first(good, scan + (good.size() - scan) / 2)},
        {"cut right after the scan header", first(good, scan)},
        {"cut two bytes into the scan", first(good, scan + 2)},
        {"missing only its end marker", first(good, good.size() - 2)},
        {"progressive, cut after half its scans", first(progressive, progressive.size() / 2)},
        {"progressive, cut before its last byte of data", first(progressive, progressive.size() - 3)},
    };
    for (const BadFile& c : cases) {
        std::string error;
        EXPECT_FALSE(Decode_Jpeg(c.bytes, &error)) << c.name;
        EXPECT_EQ(error, "the JPEG picture is damaged: its data ends before the picture does") << c.name;
    }
}

// --- Files and PNG --------------------------------------------------------------------------------

class PictureFileTest : public ::testing::Test {
protected:
    // The process id in the name keeps parallel runs apart. TearDown removes the whole folder.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("orvane-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(PictureFileTest, PicksTheDecoderByExtensionInAnyLetterCase) {
    const Bytes bmp = Bmp(1, 1, 24, {}, {0xFF, 0, 0, 0});
    fs_util::Write_File(dir_ / "Blue.BMP", std::string(bmp.b.begin(), bmp.b.end()));
    auto image = Load_Picture_File(dir_ / "Blue.BMP");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->At(0, 0), kBlue);

    // The same bytes named .tga are read as a Targa picture, and fail as one.
    fs_util::Write_File(dir_ / "wrong.tga", std::string(bmp.b.begin(), bmp.b.end()));
    std::string error;
    EXPECT_FALSE(Load_Picture_File(dir_ / "wrong.tga", &error));
    EXPECT_NE(error.find("wrong.tga"), std::string::npos) << error;

    // Nothing was written under this name, so loading fails.
    EXPECT_FALSE(Load_Picture_File(dir_ / "picture.png", &error));
    EXPECT_FALSE(Load_Picture_File(dir_ / "missing.jpg", &error));
    EXPECT_NE(error.find("missing.jpg"), std::string::npos) << error;
    // The format comes from the extension alone, in any case. The folders and the base name play
    // no part.
    EXPECT_EQ(Picture_Format_Of("a/b/C.JPEG"), TPicture_Format::Jpeg);
    EXPECT_EQ(Picture_Format_Of("x.jpg"), TPicture_Format::Jpeg);
    EXPECT_EQ(Picture_Format_Of("x.bmpx"), TPicture_Format::Unknown);
}

// Big-endian 32-bit read. The caller keeps at + 4 within s.
uint32_t Be32(const std::string& s, size_t at) {
    return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
           (uint32_t(uint8_t(s[at + 2])) << 8) | uint8_t(s[at + 3]);
}

TEST_F(PictureFileTest, PngHoldsThePixelsWithValidChunks) {
    TImage image(3, 2);
    image.At(0, 0) = kRed;
    image.At(1, 0) = kGreen;
    image.At(2, 0) = kBlue;
    image.At(0, 1) = 0xFF102030;
    image.At(1, 1) = kWhite;
    image.At(2, 1) = 0xFF000000;
    // The shots folder does not exist yet, and the save is expected to create it.
    ASSERT_TRUE(Save_Png(dir_ / "shots" / "a.png", image));
    auto bytes = fs_util::Read_File(dir_ / "shots" / "a.png");
    ASSERT_TRUE(bytes);
    const std::string& s = *bytes;
    ASSERT_EQ(s.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    std::string idat;
    size_t at = 8;
    bool saw_end = false;
    // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes of
    // overhead.
    while (at + 12 <= s.size()) {
        const uint32_t length = Be32(s, at);
        const std::string type = s.substr(at + 4, 4);
        ASSERT_LE(at + 12 + length, s.size());
        // The CRC covers the type and the data, so length + 4 bytes starting at the type.
        const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(s.data() + at + 4), length + 4);
        EXPECT_EQ(Be32(s, at + 8 + length), static_cast<uint32_t>(crc)) << type;
        if (type == "IHDR") {
            // Width and height start the IHDR data. Bit depth is at +16 and colour type at +17.
            EXPECT_EQ(Be32(s, at + 8), 3u);
            EXPECT_EQ(Be32(s, at + 12), 2u);
            EXPECT_EQ(s[at + 16], 8);  // bits per channel
            EXPECT_EQ(s[at + 17], 2);  // RGB
        } else if (type == "IDAT") {
            // Picture data may be split over several IDAT chunks, so they are joined before
            // inflating.
            idat += s.substr(at + 8, length);
        } else if (type == "IEND") {
            saw_end = true;
        }
        at += 12 + length;
    }
    EXPECT_TRUE(saw_end);
    // Each row is one filter byte plus 3 pixels x 3 bytes = 10, so two rows give 20.
    std::vector<uint8_t> raw(2 * (1 + 9));
    uLongf raw_size = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(raw_size, raw.size());
    // Undo the "Sub" filter of each row and compare with the pixels.
    for (int y = 0; y < 2; ++y) {
        uint8_t* row = &raw[y * 10];
        // Filter 1 is Sub: each byte adds the byte one pixel (3 bytes) to its left. Bytes 1 to 3
        // have no left neighbour, so the loop starts at 4.
        ASSERT_EQ(row[0], 1);
        for (int i = 4; i < 10; ++i) {
            row[i] = static_cast<uint8_t>(row[i] + row[i - 3]);
        }
        for (int x = 0; x < 3; ++x) {
            const uint32_t p = image.At(x, y);
            // No alpha is stored, so only red, green and blue are compared.
            EXPECT_EQ(row[1 + x * 3], (p >> 16) & 0xFF);
            EXPECT_EQ(row[2 + x * 3], (p >> 8) & 0xFF);
            EXPECT_EQ(row[3 + x * 3], p & 0xFF);
        }
    }
}

}  // namespace
