#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The light scrambler every saved value of an integral or text kind passes through, so a saved file
// cannot be read or edited as plain data. Each save stream owns one: a selector S chosen per stream
// and a position counter C shared by numbers and characters. Combining is by exclusive or, so
// scrambling and unscrambling are the same step.
class TScrambler {
public:
    // Starts a stream with this selector: S := selector, C := 0.
    void Begin(int32_t selector) {
        selector_ = selector;
        counter_ = 0;
    }
    int32_t Selector() const { return selector_; }
    int64_t Counter() const { return counter_; }

    // The next number of the selector's table (entry C mod 10), then C := C + 1. 0 throughout for a
    // selector outside 0 to 10.
    uint32_t Next_Number();
    // Inverted when the next number is even, kept when it is odd.
    bool Scramble_Boolean(bool value);
    uint8_t Scramble_Byte(uint8_t value);
    uint16_t Scramble_Word(uint16_t value);
    int32_t Scramble_Integer(int32_t value);
    // Combines each character with the next character of the selector's text key (the counter first
    // wraps to 1 when it has passed the key's end; at C = 0 the character is kept). Text under a
    // selector outside 0 to 10 is left unchanged.
    void Scramble_Text(char* text, size_t length);
    void Scramble_String(std::string& text) { Scramble_Text(text.data(), text.size()); }

private:
    int32_t selector_ = 0;
    int64_t counter_ = 0;
};

// The fixed tables behind the scrambler. They must never change: files written with other tables
// cannot be read back.
// Entry index (0 to 9) of the selector's number table; 0 for a selector outside 0 to 10.
uint32_t Scrambler_Number(int32_t selector, int index);
// The selector's text key (at least one character); empty for a selector outside 0 to 10.
std::string_view Scrambler_Key(int32_t selector);
