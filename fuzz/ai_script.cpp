// Feeds arbitrary text to the AI script loader, then flies minds of every AI type it read through
// states and patterns at a few distances, and reads a mind record made of the same bytes, so no
// script a mod can write, nor a damaged save, crashes a pilot.
#include "ai/AI_Script.h"
#include "ai/AI_Mind.h"
#include "foundation/Io.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TAI_Script script;
    TAI_Script_File_Loader loader("AIScript.txt", script, size % 3 == 0 ? 0.5 : 2.0);
    loader.Set_Checking(size % 2 == 0);
    loader.Load_Text(text);

    TRandom_Generator random(size);
    for (int32_t t = 0; t <= script.Ai_Type_Count() + 1 && t <= 32; ++t) {
        const std::string name = t >= 1 && t <= script.Ai_Type_Count() ? script.Ai_Type(t)->name : "missing";
        TAI_Mind mind(size % 5 == 0 ? 0 : 1600, 1200);
        Set_AI_Name(mind, script, script.Hurt_AI_Name(name, static_cast<double>(size % 101)), random);
        for (int step = 0; step < 40; ++step) {
            const double own = 10.0 * step;
            (void)Mind_Step(mind, script, kAI_Think_Ms, own, 700 - own, 500, 400, 8, 12, random);
        }
    }

    // The same bytes as a saved mind, checked against the script before it flies.
    TSave_Reader reader(text, "fuzz");
    TAI_Mind loaded;
    if (loaded.Read(reader)) {
        Check_Mind_Against_Script(loaded, script);
        (void)Mind_Step(loaded, script, kAI_Think_Ms, 100, 100, 200, 200, 5, 5, random);
    }
    return 0;
}
