/*
 * Picks the device for a run: the null device when headless, otherwise OpenGL, both built from the
 * config.
 */
#include "device/WDX.h"
#include "device/WDX_GL.h"
#include "device/WDX_Null.h"

std::unique_ptr<TWDirectX> Make_Device(bool headless, const TWDX_Config& config) {
    if (headless) {
        return std::make_unique<TWDirectX_Null>(config);
    }
    return std::make_unique<TWDirectX_GL>(config);
}
