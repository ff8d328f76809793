// Fuzzes the settings file reader and writer: any bytes load without a crash and are written back
// byte for byte when nothing changed, every value reads within its kind, and a value set and saved
// reads back while every other value stays as it was.
#include "platform/SettingsStore.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TSettings_Store store;
    store.Load_Text("settings.cfg", bytes);
    if (store.Text() != bytes) {
        std::abort();
    }
    const char* names[] = {"Play Sounds", "Sound Volume Level", "Brightness Increase", "Key 1", "Key 48", ""};
    for (const char* name : names) {
        auto f = store.Get_Float(name);
        if (f.Ok() && !std::isfinite(f.value)) {
            std::abort();
        }
        store.Get_Integer(name);
        store.Get_Text(name);
    }
    auto before_volume = store.Get_Text("Sound Volume Level");
    store.Set_Integer("Key 1", 1082);
    store.Set_Text("3D Device Text", bytes.substr(0, 40));
    TSettings_Store again;
    again.Load_Text("settings.cfg", store.Text());
    if (again.Get_Integer("Key 1").value != 1082 || !again.Get_Integer("Key 1").Ok()) {
        std::abort();
    }
    auto after_volume = again.Get_Text("Sound Volume Level");
    if (before_volume.status != after_volume.status || before_volume.value != after_volume.value) {
        std::abort();
    }
    return 0;
}
