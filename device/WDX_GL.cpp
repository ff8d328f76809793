/*
 * Implements the device with OpenGL 3.3 core through SDL2. It opens the window and context, turns
 * SDL events into window events in output coordinates, and shows the back surface scaled into a
 * fitted viewport through a gamma ramp texture. All of its state lives in gl_. The back surface is
 * a pair of offscreen frame buffers: frame_fbo[drawing] receives the current frame, and Do_Present
 * draws frame_color[drawing] to the window, records it as presented and flips drawing.
 * Do_Read_Last_Frame then reads the presented buffer. Do_Start must open the window and context
 * before the output rectangle and pipeline exist; Do_Stop tears them down in reverse.
 */
#include "device/WDX_GL.h"

#include "device/WDX_GL_Internal.h"
#include "platform/KeyCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

TWDirectX_GL::TWDirectX_GL(TWDX_Config config)
    : TWDirectX(std::move(config)), gl_(std::make_unique<TGL_State>()) {}

TWDirectX_GL::~TWDirectX_GL() {
    Stop();
    Release_All_Surfaces();
}

std::string TWDirectX_GL::Renderer_Info() const {
    return gl_->info;
}

void TWDirectX_GL::Capture_Next_Present() {
    gl_->capture_next = true;
}

std::optional<TImage> TWDirectX_GL::Captured_Window() const {
    return gl_->captured;
}

// Pending 2D work is handed to OpenGL first. Flush returns without waiting, while Finish waits
// until the card has completed everything.
void TWDirectX_GL::Flush() {
    if (Is_Active()) {
        Flush_2D();
        glFlush();
    }
}

void TWDirectX_GL::Finish() {
    if (Is_Active()) {
        Flush_2D();
        glFinish();
    }
}

namespace {

// SDL's video subsystem and its OpenGL library start with the first device and stay loaded until the
// process ends. SDL would otherwise unload the driver with every window closed (a device stop),
// and the driver leaves allocations behind each time it is unloaded.
bool Start_Video(bool& ready, std::string& error) {
    // ready is this device's own flag. video_up is shared by the process, so a later device only
    // sets its flag.
    if (ready) {
        return true;
    }
    static bool video_up = false;
    if (!video_up) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("the display could not be opened: ") + SDL_GetError();
            return false;
        }
        SDL_GL_LoadLibrary(nullptr);  // held for good; a failure shows when the context is made
        video_up = true;
    }
    ready = true;
    return true;
}

}  // namespace

void TWDirectX_GL::Do_Enumerate(std::vector<std::string>& drivers, std::vector<std::array<int, 3>>& modes,
                                std::vector<std::string>& devices) {
    // There is always exactly one device entry. If the display cannot start, drivers and modes are
    // left untouched.
    devices = {"OpenGL 3.3"};
    std::string error;
    if (!Start_Video(gl_->video_ready, error)) {
        return;
    }
    const int displays = SDL_GetNumVideoDisplays();
    for (int d = 0; d < displays; ++d) {
        const char* name = SDL_GetDisplayName(d);
        // Displays are numbered from 1, with the name added when SDL has one, for example "Display
        // 1: …".
        drivers.push_back("Display " + std::to_string(d + 1) +
                          (name && *name ? std::string(": ") + name : ""));
    }
    // Full-screen output is shown at the desktop's own mode and scaled, so every size the
    // display lists serves, and the game's own 1024 x 768 is always offered.
    std::vector<std::array<int, 3>> found;
    // Modes are read from the first display only.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
            // Any depth of 24 bits or more is listed as 32, so 24 and 32 bit modes of one size
            // merge into one entry; 16 stays 16.
            const int bits =
                SDL_BITSPERPIXEL(mode.format) >= 24 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(mode.format));
            found.push_back({mode.w, mode.h, bits});
        }
    }
    found.push_back({1024, 768, 32});
    // The arrays compare element by element, so modes sort by width, then height, then bits.
    // std::unique then drops the 1024 x 768 entry if the display already listed it.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    modes = found;
}

bool TWDirectX_GL::Do_Start(std::string& error) {
    if (!Start_Video(gl_->video_ready, error)) {
        return false;
    }
    // Attributes are reset so that settings from an earlier start do not carry over.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // depth lives with the back surface
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // A configured window size wins; otherwise the window takes the output's size.
    int width = config_.window_width > 0 ? config_.window_width : Output_Width();
    int height = config_.window_height > 0 ? config_.window_height : Output_Height();
    SDL_Rect usable;
    // Shrinking only happens without a configured width. For an output of 2048 x 1536 on a usable
    // area of 1600 x 900, the scale is min(0.78125, 0.5859375) = 0.5859375, and the window becomes
    // 1200 x 900.
    if (config_.window_width <= 0 &&
        SDL_GetDisplayUsableBounds(std::max(0, Current_Driver()), &usable) == 0 && usable.w > 0 &&
        usable.h > 0 && (width > usable.w || height > usable.h)) {
        // The output does not fit the desktop: the window takes the largest size of the same shape.
        const double scale = std::min(double(usable.w) / width, double(usable.h) / height);
        width = std::max(1, static_cast<int>(width * scale));
        height = std::max(1, static_cast<int>(height * scale));
    }
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (Is_Full_Screen()) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    // A negative driver index means the first display.
    const int display = std::max(0, Current_Driver());
    gl_->window = SDL_CreateWindow(config_.caption.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                   SDL_WINDOWPOS_CENTERED_DISPLAY(display), width, height, flags);
    if (!gl_->window) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return false;
    }
    gl_->context = SDL_GL_CreateContext(gl_->window);
    if (!gl_->context) {
        error = std::string("OpenGL 3.3 is not available: ") + SDL_GetError();
        // The window is destroyed here because Do_Stop is not called on this path.
        SDL_DestroyWindow(gl_->window);
        gl_->window = nullptr;
        return false;
    }
    SDL_GL_MakeCurrent(gl_->window, gl_->context);
    // With vsync, each swap waits for the display's refresh; without it, swaps go out immediately.
    SDL_GL_SetSwapInterval(config_.vsync ? 1 : 0);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // This is the text Renderer_Info returns, with "?" for a string the driver did not give.
    gl_->info = std::string(version ? version : "?") + " | " + (renderer ? renderer : "?");
    Do_Recompute_Output_Rect();  // the back surface's size follows the output's place in the window
    // Do_Stop releases the context and window, so a failed start leaves nothing open.
    if (!Create_Pipeline(error)) {
        Do_Stop();
        return false;
    }
    // The rectangle is computed again now that the pipeline exists.
    Do_Recompute_Output_Rect();
    return true;
}

void TWDirectX_GL::Do_Stop() {
    if (gl_->context) {
        // The context is made current before the pipeline is destroyed, so its objects are deleted
        // in this context.
        SDL_GL_MakeCurrent(gl_->window, gl_->context);
        Destroy_Pipeline();
        SDL_GL_DeleteContext(gl_->context);
        gl_->context = nullptr;
    }
    if (gl_->window) {
        SDL_DestroyWindow(gl_->window);
        gl_->window = nullptr;
    }
    // The caches refer to objects of the deleted context, so they are dropped rather than freed
    // one by one.
    gl_->textures.clear();
    gl_->texts.clear();
    gl_->meshes.clear();
    gl_->batch.clear();
    // Without a presented frame, Do_Read_Last_Frame returns nullopt until the next Present.
    gl_->presented = -1;
}

void TWDirectX_GL::Do_Restore_All() {
    // Every surface is sent to the graphics card again on its next use.
    for (auto& [id, t] : gl_->textures) {
        t.version = 0;
    }
}

void TWDirectX_GL::Do_Recompute_Output_Rect() {
    if (!gl_->window) {
        return;
    }
    // On high-DPI screens the drawable, in pixels, can be larger than the window, in points. The
    // drawable is used for fitting and the window size for mouse mapping.
    SDL_GL_GetDrawableSize(gl_->window, &gl_->drawable_width, &gl_->drawable_height);
    SDL_GetWindowSize(gl_->window, &gl_->window_width, &gl_->window_height);
    const TDX_Rect fitted =
        Fit_Output(gl_->drawable_width, gl_->drawable_height, Output_Width(), Output_Height());
    gl_->view_x = fitted.left;
    gl_->view_width = fitted.Width();
    gl_->view_height = fitted.Height();
    // The window's origin is its top-left, OpenGL's its bottom-left.
    gl_->view_y = std::max(1, gl_->drawable_height) - fitted.bottom;
    gl_->fitted = fitted;
    Update_Render_Scale();
}

bool TWDirectX_GL::Do_Set_Full_Screen(bool full_screen) {
    if (!gl_->window) {
        return false;
    }
    // Desktop full screen keeps the display's mode and scales the output, so no mode change can
    // fail here.
    if (SDL_SetWindowFullscreen(gl_->window, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        return false;
    }
    Do_Recompute_Output_Rect();
    return true;
}

void TWDirectX_GL::Do_Set_Caption(const std::string& caption) {
    if (gl_->window) {
        SDL_SetWindowTitle(gl_->window, caption.c_str());
    }
}

void TWDirectX_GL::Do_Show_System_Cursor(bool show) {
    // The cursor is only set once the video subsystem is up.
    if (gl_->video_ready) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void TWDirectX_GL::Do_Set_Window_Size(int width, int height) {
    if (gl_->window) {
        SDL_SetWindowSize(gl_->window, width, height);
        Do_Recompute_Output_Rect();
    }
}

namespace {

// Merges keyboard modifiers and held mouse buttons into one flag byte; either side's Shift, Ctrl
// or Alt counts.
uint8_t Shift_State(Uint16 mod, Uint32 buttons) {
    uint8_t s = 0;
    if (mod & KMOD_SHIFT) {
        s |= TWindow_Event::Shift_Shift;
    }
    if (mod & KMOD_CTRL) {
        s |= TWindow_Event::Shift_Ctrl;
    }
    if (mod & KMOD_ALT) {
        s |= TWindow_Event::Shift_Alt;
    }
    if (buttons & SDL_BUTTON_LMASK) {
        s |= TWindow_Event::Shift_Left;
    }
    if (buttons & SDL_BUTTON_RMASK) {
        s |= TWindow_Event::Shift_Right;
    }
    if (buttons & SDL_BUTTON_MMASK) {
        s |= TWindow_Event::Shift_Middle;
    }
    return s;
}

// Only the left, right and middle buttons get numbers. Other buttons give 0, and the event loop
// drops them.
uint8_t Button_Number(Uint8 sdl_button) {
    switch (sdl_button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 3;
    default:
        return 0;
    }
}

}  // namespace

void TWDirectX_GL::Do_Poll_Events(std::vector<TWindow_Event>& out) {
    if (!gl_->video_ready) {
        return;
    }
    auto to_output = [&](int wx, int wy, int& x, int& y) {
        Window_To_Output(wx, wy, gl_->window_width, gl_->window_height, gl_->drawable_width,
                         gl_->drawable_height, gl_->fitted, Output_Width(), Output_Height(), x, y);
    };
    SDL_Event e;
    // Every queued event is drained in one call. Inside the inner switch, continue moves on to the
    // next SDL event without pushing anything.
    while (SDL_PollEvent(&e)) {
        TWindow_Event ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.kind = TWindow_Event::Close_Requested;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                ev.kind = TWindow_Event::Focus_Lost;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                ev.kind = TWindow_Event::Focus_Gained;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                ev.kind = TWindow_Event::Minimized;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                ev.kind = TWindow_Event::Restored;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The rectangle is recomputed before the event is queued, so later mouse events in
                // this same drain map with the new size.
                Do_Recompute_Output_Rect();
                ev.kind = TWindow_Event::Resized;
                ev.x = gl_->window_width;
                ev.y = gl_->window_height;
                break;
            case SDL_WINDOWEVENT_MOVED:
                // A move can place the window on a display with another pixel density, so the
                // rectangle is refreshed, but no event is reported.
                Do_Recompute_Output_Rect();
                continue;
            default:
                continue;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = e.type == SDL_KEYDOWN ? TWindow_Event::Key_Down : TWindow_Event::Key_Up;
            ev.key = Virtual_Key_From_Sdl(e.key.keysym.sym, e.key.keysym.scancode);
            ev.repeat = e.key.repeat != 0;
            // The buttons are read as they are when polling, not as they were when the key event
            // happened.
            ev.shift = Shift_State(e.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
            break;
        case SDL_TEXTINPUT:
            ev.kind = TWindow_Event::Text;
            ev.text = e.text.text;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? TWindow_Event::Mouse_Down : TWindow_Event::Mouse_Up;
            ev.button = Button_Number(e.button.button);
            if (ev.button == 0) {
                continue;
            }
            to_output(e.button.x, e.button.y, ev.x, ev.y);
            ev.shift = Shift_State(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
            break;
        case SDL_MOUSEMOTION:
            ev.kind = TWindow_Event::Mouse_Move;
            to_output(e.motion.x, e.motion.y, ev.x, ev.y);
            ev.shift = Shift_State(SDL_GetModState(), e.motion.state);
            break;
        case SDL_MOUSEWHEEL:
            ev.kind = TWindow_Event::Mouse_Wheel;
            // A flipped wheel is negated, so the sign means the same physical direction on every
            // system. Wheel events carry no position.
            ev.wheel = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        default:
            continue;
        }
        out.push_back(std::move(ev));
    }
}

bool TWDirectX_GL::Do_Cursor_Position(int& x, int& y) const {
    // The coordinates are written even when false is returned. They are -1 without a window and
    // may lie outside the output otherwise.
    x = y = -1;
    if (!gl_->window) {
        return false;
    }
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    Window_To_Output(wx, wy, gl_->window_width, gl_->window_height, gl_->drawable_width, gl_->drawable_height,
                     gl_->fitted, Output_Width(), Output_Height(), x, y);
    // True only while this window has mouse focus and the point falls inside the output.
    return SDL_GetMouseFocus() == gl_->window && x >= 0 && y >= 0 && x < Output_Width() &&
           y < Output_Height();
}

void TWDirectX_GL::Do_Set_Gamma(const TGamma_Ramp& ramp) {
    // Nothing is stored before the pipeline has made the gamma texture.
    if (!gl_->gamma_texture) {
        return;
    }
    // The texture is 256 by 1 with red, green and blue interleaved for each entry, which is why
    // the ramps are copied into one array.
    std::vector<uint16_t> texels(256 * 3);
    for (int i = 0; i < 256; ++i) {
        texels[i * 3] = ramp.red[i];
        texels[i * 3 + 1] = ramp.green[i];
        texels[i * 3 + 2] = ramp.blue[i];
    }
    glBindTexture(GL_TEXTURE_2D, gl_->gamma_texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_SHORT, texels.data());
}

void TWDirectX_GL::Do_Present() {
    // Pending 2D drawing must reach the back surface before it is shown.
    Flush_2D();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, std::max(1, gl_->drawable_width), std::max(1, gl_->drawable_height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glClearColor(0, 0, 0, 1);
    // The whole drawable is cleared first, so the area outside the fitted viewport shows black
    // bars.
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(gl_->view_x, gl_->view_y, gl_->view_width, gl_->view_height);
    glUseProgram(gl_->present_program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl_->frame_color[gl_->drawing]);
    // Unbinding the sampler objects lets the filter parameters set on the textures take effect.
    glBindSampler(0, 0);
    // A one-to-one view uses nearest filtering so pixels stay sharp; any scaling uses linear
    // filtering.
    const bool exact = gl_->view_width == gl_->frame_width && gl_->view_height == gl_->frame_height;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, exact ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, exact ? GL_NEAREST : GL_LINEAR);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, gl_->gamma_texture);
    glBindSampler(1, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(gl_->present_vao);
    // Three vertices draw one triangle covering the viewport.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The capture is read before the swap, because the window's back buffer has no defined
    // contents afterwards. It covers the whole drawable, black bars and gamma included.
    if (gl_->capture_next) {
        gl_->capture_next = false;
        const int w = std::max(1, gl_->drawable_width), h = std::max(1, gl_->drawable_height);
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        TImage window(w, h);
        for (int y = 0; y < h; ++y) {
            // OpenGL stores rows bottom first, so row y comes from h - 1 - y. The RGBA bytes are
            // then packed as opaque ARGB.
            const uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
            for (int x = 0; x < w; ++x) {
                window.At(x, y) = 0xFF000000 | (uint32_t(row[x * 4]) << 16) |
                                  (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4 + 2];
            }
        }
        gl_->captured = std::move(window);
    }
    SDL_GL_SwapWindow(gl_->window);
    // Renderer errors are reported, a few of them: a fault that repeats every frame would
    // otherwise flood the log.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR && gl_->errors_reported < 8) {
        char text[64];
        std::snprintf(text, sizeof text, "OpenGL error 0x%04X", static_cast<unsigned>(e));
        Report(text);
        ++gl_->errors_reported;
    }

    // The frame just shown becomes the one Do_Read_Last_Frame reads, and drawing flips between 0
    // and 1, so the next frame goes into the other buffer.
    gl_->presented = gl_->drawing;
    gl_->drawing ^= 1;
    gl_->applied_state_count = ~uint64_t{0};
    gl_->current_scene = -1;
    ++gl_->frame_number;
    // The caches are swept every 60 presents, for example once a second at 60 frames a second.
    if (gl_->frame_number % 60 == 0) {
        Sweep_Caches();
    }
    // The target is bound after drawing has flipped.
    Bind_Scene_Target();
}

namespace {

// A 16-bit ramp entry as the 8-bit value the display shows (rounded, as the shader does).
uint32_t To_8_Bits(uint16_t v) {
    // Rounds to the nearest 8-bit value: 65535 gives 255 and 32768 gives 128.
    return (uint32_t(v) * 255 + 32767) / 65535;
}

}  // namespace

std::optional<TImage> TWDirectX_GL::Do_Read_Last_Frame(bool full) {
    if (gl_->presented < 0) {
        return std::nullopt;
    }
    Flush_2D();
    // A full read uses the back surface's size; otherwise it uses the output's size. Only a
    // differing size takes the downscaling path.
    const int w = full ? gl_->frame_width : Output_Width(), h = full ? gl_->frame_height : Output_Height();
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (w == gl_->frame_width && h == gl_->frame_height) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->frame_fbo[gl_->presented]);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    } else {
        // A back surface larger than the output is brought down to output pixels, each the
        // average of the back surface pixels it covers.
        GLuint fbo = 0, color = 0;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->frame_fbo[gl_->presented]);
        glBlitFramebuffer(0, 0, gl_->frame_width, gl_->frame_height, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        // The temporary buffer is deleted, and drawing is directed back to the current back
        // surface.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gl_->frame_fbo[gl_->drawing]);
    }
    // Reading is pointed back at the current back surface too, so the bindings are as they were
    // before the call.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gl_->frame_fbo[gl_->drawing]);
    // The picture as shown: rows top first, through the gamma ramp.
    const TGamma_Ramp& ramp = Get_Gamma_Ramp();
    TImage image(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        for (int x = 0; x < w; ++x) {
            // Each stored byte goes through its channel's 16-bit ramp and back to 8 bits. A ramp
            // entry of 51400 comes out as 200.
            const uint32_t r = To_8_Bits(ramp.red[row[x * 4]]), g = To_8_Bits(ramp.green[row[x * 4 + 1]]),
                           b = To_8_Bits(ramp.blue[row[x * 4 + 2]]);
            // Alpha is always opaque in the returned picture.
            image.At(x, y) = 0xFF000000 | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}
