#pragma once
#include "device/WDX.h"

#include <deque>

// The device with no display: it draws nothing but keeps every state, transform, surface, text
// measure and count exactly as the real one does, so the whole game runs in tests and --headless.
// Tests feed it window events and a cursor position.
class TWDirectX_Null : public TWDirectX {
public:
    explicit TWDirectX_Null(TWDX_Config config = {});
    ~TWDirectX_Null() override;

    std::string Renderer_Name() const override { return "null"; }

    // Queues an event for the next Poll_Events.
    void Push_Event(const TWindow_Event& event) { pending_.push_back(event); }
    // Where the mouse is, in output pixels; a position outside the output reads as "not over it".
    void Set_Cursor_Position(int x, int y) {
        cursor_x_ = x;
        cursor_y_ = y;
    }
    bool Cursor_Shown() const { return cursor_shown_; }

    // Makes the next start fail with this reason (empty: starts succeed).
    void Fail_Next_Start(std::string reason) { fail_start_ = std::move(reason); }

protected:
    void Do_Enumerate(std::vector<std::string>& drivers, std::vector<std::array<int, 3>>& modes,
                      std::vector<std::string>& devices) override;
    bool Do_Start(std::string& error) override;
    void Do_Stop() override {}
    void Do_Show_System_Cursor(bool show) override { cursor_shown_ = show; }
    void Do_Poll_Events(std::vector<TWindow_Event>& out) override;
    bool Do_Cursor_Position(int& x, int& y) const override;
    void Do_Clear(uint32_t, float) override {}
    void Do_Present() override {}
    void Do_Draw(TPrimitive_Type, std::span<const TLit_Vertex>, std::span<const uint16_t>) override {}
    void Do_Draw_Mesh(const std::shared_ptr<const TWDX_Mesh_Geometry>&, const TWDX_Subset&,
                      const TWDX_Material&, TSurface_Id, bool, const TDX_Matrix&) override {}
    void Do_Back_Fill(const TDX_Rect&, uint32_t) override {}
    void Do_Back_Blit(const TDX_Rect&, TSurface_Id, float, float, float, float) override {}
    void Do_Back_Text(int, int, int, uint32_t, std::string_view) override {}
    std::optional<TImage> Do_Read_Last_Frame(bool) override { return std::nullopt; }

private:
    std::deque<TWindow_Event> pending_;
    int cursor_x_ = -1, cursor_y_ = -1;
    bool cursor_shown_ = true;
    std::string fail_start_;
};
