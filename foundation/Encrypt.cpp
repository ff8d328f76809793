/*
 * Backs TScrambler with two fixed sets per selector 0 to 10: ten numbers taken in turn for
 * integral values, and a text key built once from two pieces. Next_Number and Scramble_Text
 * advance the same counter, so values must be read in exactly the order they were written, or
 * every later value comes out wrong.
 */
#include "foundation/Encrypt.h"

#include <array>

namespace {

constexpr int kSelectors = 11;

constexpr uint32_t kNumber_Tables[kSelectors][10] = {
    {0x5407CACF, 0x288A8C68, 0x2615731F, 0xA91FF91D, 0x6BBBBDB6, 0x19F67AA6, 0x9C146980, 0x729ED482,
     0x2ADB0D24, 0xE54F98BF},
    {0x9924A07D, 0x6DD182A1, 0x269245AC, 0xF96095A6, 0xF2CFDBB9, 0x496854EB, 0x131B3241, 0x1BC7171A,
     0x9F096668, 0x8474ADA5},
    {0xA13DF977, 0xBB0029D5, 0x51804B6D, 0x50C44925, 0x801E3470, 0xE9E478D3, 0xC3440AF6, 0x84F9A0E3,
     0xAB5A777B, 0x30227270},
    {0xD62E0708, 0x9FAC7DB0, 0xF99D70E3, 0xB7953EAB, 0x34F1B8B0, 0x89DFFC2F, 0xAE7E1600, 0x9C662B35,
     0xE868EB4D, 0xD02FF075},
    {0x8D888BEF, 0x3099C19D, 0x02FA3331, 0x70888BB3, 0x1A7A238C, 0x6FCAC55D, 0x520A7319, 0x708C1244,
     0x090A3225, 0x3D942EAC},
    {0x4A7DC1B8, 0x19FA423C, 0x9B7A9A67, 0x4EE82373, 0xF8F564AE, 0x5D42183D, 0x0FF8FD53, 0xC7796243,
     0x4B325036, 0xA904D31F},
    {0x16856A83, 0x04FD1AFA, 0x5B98BBE6, 0x30EC513C, 0xCA63D82B, 0x03CA1F27, 0xDC723E6B, 0x1F9A7308,
     0x1B15E40D, 0xFA425350},
    {0x56C9D227, 0x8FA1CBD9, 0x8B964FEE, 0x9F270C9A, 0xEDF2E4CD, 0x8E2BEBE1, 0x42CDA4B4, 0x25766F7A,
     0x3F1E3557, 0xCD1E9DB5},
    {0x10D7C293, 0x3D899C20, 0x7560D8AF, 0xB990B815, 0x0E22A7CA, 0xEF483DB5, 0xD5B0730C, 0x88CE4617,
     0x7AF91E77, 0x990F46B9},
    {0xB5AED248, 0xA1EBD998, 0xCF2945E1, 0x2337DC59, 0x8E58E1BC, 0x4458F6DE, 0xAD55EC28, 0xA393E2A3,
     0xC4353029, 0xEA98E8AD},
    {0xC191D1E5, 0x9A491487, 0x15147E1E, 0x6BFC2EC3, 0x78BEB02A, 0x5B554ABF, 0x947B49FB, 0x85600276,
     0x46DEB397, 0x486320B6},
};

// The pieces the text keys are assembled from.
constexpr const char* kKey_Pieces[kSelectors] = {
    "cold iron drifts", "beyond the rim", "Marrow Gate",  "silent lanterns", "ninefold wake", "Tessaly Reach",
    "ashen beacon",     "long watch",     "Corvid Array", "salt and static", "ember tithe",
};

// Key of selector s: its own piece and the piece four places on, joined by "/"; even selectors put
// their own piece first, odd selectors last.
std::string Assemble_Key(int s) {
    // Example: selector 1 is odd and pairs with piece 5, giving "Tessaly Reach/beyond the rim";
    // selector 0 gives "cold iron drifts/ninefold wake"; the modulo makes selector 9 pair with
    // piece 2.
    std::string own = kKey_Pieces[s];
    std::string other = kKey_Pieces[(s + 4) % kSelectors];
    return s % 2 == 0 ? own + "/" + other : other + "/" + own;
}

const std::array<std::string, kSelectors>& Keys() {
    // Built on the first call and kept for the life of the process, so each key is assembled only
    // once.
    static const std::array<std::string, kSelectors> keys = [] {
        std::array<std::string, kSelectors> k;
        for (int s = 0; s < kSelectors; ++s) {
            k[static_cast<size_t>(s)] = Assemble_Key(s);
        }
        return k;
    }();
    return keys;
}

bool Has_Tables(int32_t selector) {
    return selector >= 0 && selector < kSelectors;
}

}  // namespace

uint32_t Scrambler_Number(int32_t selector, int index) {
    // An out-of-range selector or index gives 0, and combining a value with 0 leaves it unchanged.
    if (!Has_Tables(selector) || index < 0 || index > 9) {
        return 0;
    }
    return kNumber_Tables[selector][index];
}

std::string_view Scrambler_Key(int32_t selector) {
    if (!Has_Tables(selector)) {
        return {};
    }
    return Keys()[static_cast<size_t>(selector)];
}

uint32_t TScrambler::Next_Number() {
    // The counter cycles through the ten entries: counter 12 takes entry 2.
    uint32_t n = Scrambler_Number(selector_, static_cast<int>(counter_ % 10));
    ++counter_;
    return n;
}

bool TScrambler::Scramble_Boolean(bool value) {
    // Only the parity decides; a selector without tables yields 0, which is even, so its booleans
    // are always inverted.
    return (Next_Number() % 2 == 0) ? !value : value;
}

uint8_t TScrambler::Scramble_Byte(uint8_t value) {
    // Only the low 8 bits of the number take part.
    return static_cast<uint8_t>(value ^ (Next_Number() & 0xFF));
}

uint16_t TScrambler::Scramble_Word(uint16_t value) {
    return static_cast<uint16_t>(value ^ (Next_Number() & 0xFFFF));
}

int32_t TScrambler::Scramble_Integer(int32_t value) {
    // The value is combined as unsigned bits, so negative values come back bit for bit.
    return static_cast<int32_t>(static_cast<uint32_t>(value) ^ Next_Number());
}

void TScrambler::Scramble_Text(char* text, size_t length) {
    std::string_view key = Scrambler_Key(selector_);
    // A selector without tables has no key: its text passes unchanged (and never indexes the key).
    if (key.empty()) {
        return;
    }
    const int64_t key_length = static_cast<int64_t>(key.size());
    // Numbers may have pushed the counter past the key's end; it then restarts at 1 rather than
    // being taken modulo. Example: with a 30-character key, a counter of 40 becomes 1.
    if (counter_ > key_length) {
        counter_ = 1;
    }
    for (size_t i = 0; i < length; ++i) {
        // The counter is 0 only at the very start of a stream: that first character is kept.
        if (counter_ > 0) {
            // Counter c uses key character c - 1, so counters 1 to the key length cover the whole
            // key.
            text[i] = static_cast<char>(text[i] ^ key[static_cast<size_t>(counter_ - 1)]);
        }
        ++counter_;
        // Keeps the counter between 1 and the key length for the next character.
        if (counter_ > key_length) {
            counter_ = 1;
        }
    }
}
