#pragma once
#include "ui/UI_Context.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The base of every in-game control and window: a name, a screen rectangle, flags and an ordered
// list of child controls (later children in front). The main window forwards every mouse and key
// event and, once per frame, the three drawing passes to the root control; the tree routes them to
// the topmost control under the pointer, honours modal children and removes the children that
// closed themselves. A control does not own its children: whoever creates a child frees it, and a
// control's destructor detaches its children and takes itself out of its parent.
//
// Callbacks run while the tree is routing an event: a control that wants to close marks itself
// dead (Set_Kill_Object) and is removed by its parent after the event; children added during an
// event see the next event first.
class TDisplay_Class {
public:
    explicit TDisplay_Class(TUI_Context& context);
    virtual ~TDisplay_Class();
    TDisplay_Class(const TDisplay_Class&) = delete;
    TDisplay_Class& operator=(const TDisplay_Class&) = delete;

    // --- Operations a control overrides (the base versions do nothing or return 0) -------------
    virtual int Get_Width() { return 0; }
    virtual int Get_Height() { return 0; }
    // A child marked dead is being removed; the owner frees it (or revives it) here.
    virtual void Child_Closed(const std::string& child_name);
    virtual void On_Mouse_Move(uint8_t shift, int x, int y);
    virtual void On_Mouse_Down(uint8_t button, uint8_t shift, int x, int y);
    virtual void On_Mouse_Up(uint8_t button, uint8_t shift, int x, int y, bool blocked);
    // True when the key was used.
    virtual bool On_Key_Down(int key, uint8_t shift);
    virtual void On_Draw() {}
    virtual void On_Draw_3D() {}
    virtual void On_Draw_3D_Overlay() {}
    virtual void On_Reposition() {}
    virtual bool Wants_3D_Overlay() { return false; }
    virtual void On_Timer() {}
    // The owner's timer: On_Timer, then every child's TimerFired, then the dead children go.
    virtual void TimerFired();
    // Wheel steps (positive = away from the player) over this control; true when used.
    virtual bool On_Mouse_Wheel(int steps, uint8_t shift, int x, int y);
    // Typed text (UTF-8); true when used.
    virtual bool On_Text_Input(std::string_view text);
    // Whether keyboard and gamepad navigation can move the focus to this control.
    virtual bool Is_Focusable() const { return false; }
    // Whether Tab and the arrow keys move the focus between this control's children.
    virtual bool Navigates_Children() const { return true; }
    // The focus came to this control (true) or left it (false).
    virtual void On_Focus_Changed(bool) {}

    // --- The tree -------------------------------------------------------------------------------
    // Appends the child and makes this control its parent.
    void Add_Child_Control(TDisplay_Class* child);
    // Detaches the last child with the same id; nothing when absent.
    void Remove_Child_Control(TDisplay_Class* child);
    // Detaches child number index (from 1); indices outside 1 ... count are ignored. The child is
    // not freed; it no longer has a parent.
    void m_Delete_Child_Control(int index);
    int Child_Count() const { return static_cast<int>(children_.size()); }
    // Child number index (from 1), or nullptr.
    TDisplay_Class* Child(int index) const;
    // The visible child with the highest index that contains the point (only modal children while
    // there is a modal child), or nullptr; index is its number or -1.
    TDisplay_Class* Child_At(int x, int y, int* index = nullptr) const;
    // The child with that name, or nullptr.
    TDisplay_Class* Find_Child(std::string_view name) const;
    bool Has_Modal_Child() const;

    // Visible and the point within the rectangle, edges included.
    bool Hit_Test(int x, int y) const;
    void Set_Bounds(const std::string& name, int left, int top, int width, int height, bool modal);
    void Set_Position(const std::string& name, int left, int top, bool modal);
    // Centres the control on the screen by its own width and height.
    void Show_Centered(const std::string& name, bool modal);
    void Set_Visible(bool visible) { visible_ = visible; }
    void Set_Enabled(bool enabled) { enabled_ = enabled; }
    void Set_On_Top(bool on_top) { on_top_ = on_top; }
    void Set_Kill_Object(bool dead);
    void Set_Name(const std::string& name) { name_ = name; }

    // --- Routing entry points (the main window calls these on the root) ------------------------
    bool MouseDown(uint8_t button, uint8_t shift, int x, int y);
    bool MouseMove(uint8_t shift, int x, int y);
    void MouseUp(uint8_t button, uint8_t shift, int x, int y, bool blocked);
    bool KeyDown(int key, uint8_t shift);
    bool MouseWheel(int steps, uint8_t shift, int x, int y);
    bool Text_Input(std::string_view text);

    // --- Drawing passes -------------------------------------------------------------------------
    void Draw();
    void Draw_3D();
    void Draw_3D_Overlay();
    bool Any_Wants_3D_Overlay();
    void Reposition();

    // --- Keyboard focus -------------------------------------------------------------------------
    // The child that has the focus among this control's children, or nullptr.
    TDisplay_Class* Focused_Child() const;
    // Gives the focus to this child (nullptr: none).
    void Set_Focused_Child(TDisplay_Class* child);
    // Whether this control is its parent's focused child while the player navigates by keyboard.
    bool Has_Keyboard_Focus() const;

    uint32_t Id() const { return id_; }
    const std::string& Name() const { return name_; }
    TDisplay_Class* Parent() const { return f_parent_; }
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Is_Visible() const { return visible_; }
    bool Is_Enabled() const { return enabled_; }
    bool Is_Modal() const { return modal_; }
    bool Is_On_Top() const { return on_top_; }
    bool Is_Dead() const { return dead_; }
    bool Is_Hover() const { return hover_; }
    bool Is_Pressed() const { return pressed_; }
    TUI_Context& Context() const { return context_; }

protected:
    // Keeps the current key from this control's children (set by a key handler).
    void Block_Keys() { block_keys_ = true; }
    // Removes the children marked dead, telling this control each one's name first.
    void m_Kill_Any_Dead_Controls();
    // Draws the picture at (x, y), or a plain frame of width x height when it is missing.
    void Draw_Picture_Or_Frame(const TUI_Picture& picture, int x, int y, int width, int height,
                               const TRect* source = nullptr);

    TUI_Context& context_;
    int left_ = 0, top_ = 0, height_ = 0, width_ = 0;
    bool hover_ = false;
    bool pressed_ = false;

private:
    using TSnapshot = std::vector<std::pair<TDisplay_Class*, uint32_t>>;
    // The children as they are now (with their ids), to route an event over while handlers add
    // or remove children.
    TSnapshot Snapshot() const;
    // Whether the snapshot entry is still one of this control's children.
    bool Still_Child(const std::pair<TDisplay_Class*, uint32_t>& entry) const;
    void Clear_Hover_Tree();
    bool Navigate(int key, uint8_t shift);
    enum class TPass : uint8_t { Draw_2D, Draw_3D, Overlay };
    void Run_Pass(TPass pass);

    uint32_t id_;
    std::string name_;
    TDisplay_Class* f_parent_ = nullptr;
    bool visible_ = false;
    bool enabled_ = true;
    bool modal_ = false;
    bool on_top_ = false;
    bool dead_ = false;
    bool block_keys_ = false;
    uint32_t focus_id_ = 0;
    std::vector<TDisplay_Class*> children_;
    // Cleared when the control is destroyed, so routing code that called out can tell whether the
    // control still exists before it touches its own fields again.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
