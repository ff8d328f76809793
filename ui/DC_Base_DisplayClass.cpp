/*
 * Keeps a tree of controls and routes mouse, key, wheel, text, timer and draw calls through it.
 * Each routing method runs this control's own On_ handler and the children's routing methods, lets
 * a modal child shut out its siblings and its parent, and mostly ends by sweeping children marked
 * dead. Because a handler may free controls, loops walk a snapshot of (pointer, id) pairs and
 * check the alive flag after each callback. Children are kept in add order, the last added being
 * topmost; detaching a child never frees it. Keyboard focus is one child id per parent, moved by
 * Navigate.
 */
#include "ui/DC_Base_DisplayClass.h"

#include "foundation/DebugLog.h"
#include "ui/UI_Keys.h"

#include <algorithm>

namespace {

constexpr int kLog_Level = kLog_Display_Class;
// Plain frame drawn where a picture is missing: gunmetal with a Lantern-blue edge.
constexpr TUI_Color kFrame_Fill{43, 50, 59};
constexpr TUI_Color kFrame_Edge{47, 111, 214};
// The focus frame around the control the keyboard or gamepad has reached.
constexpr TUI_Color kFocus_Color{92, 155, 255};

}  // namespace

// Each control takes an id from the context; removal, focus and snapshots compare ids, not only
// pointers.
TDisplay_Class::TDisplay_Class(TUI_Context& context) : context_(context), id_(context.Next_Id()) {
    context_.Log(kLog_Level, name_ + " - Create");
}

// The alive flag is cleared first so any routing call still on the stack for this control stops
// before touching it. Then every child is detached, not freed, and the control leaves its parent's
// list.
TDisplay_Class::~TDisplay_Class() {
    *alive_ = false;
    context_.Log(kLog_Level, name_ + " - Destroy");
    while (!children_.empty()) {
        m_Delete_Child_Control(1);
    }
    if (f_parent_) {
        context_.Log(kLog_Level, "f_parent(" + f_parent_->name_ + ").Remove_Child_Control( " + name_ + ")");
        f_parent_->Remove_Child_Control(this);
    }
}

void TDisplay_Class::Child_Closed(const std::string&) {}
void TDisplay_Class::On_Mouse_Move(uint8_t, int, int) {}
void TDisplay_Class::On_Mouse_Down(uint8_t, uint8_t, int, int) {}
void TDisplay_Class::On_Mouse_Up(uint8_t, uint8_t, int, int, bool) {}
bool TDisplay_Class::On_Key_Down(int, uint8_t) {
    return false;
}
bool TDisplay_Class::On_Mouse_Wheel(int, uint8_t, int, int) {
    return false;
}
bool TDisplay_Class::On_Text_Input(std::string_view) {
    return false;
}

// --- The tree ------------------------------------------------------------------------------------

void TDisplay_Class::Add_Child_Control(TDisplay_Class* child) {
    if (!child || child == this) {
        return;
    }
    // A control that is an ancestor of this one cannot become its child: the tree would loop.
    for (TDisplay_Class* p = f_parent_; p; p = p->f_parent_) {
        if (p == child) {
            return;
        }
    }
    context_.Log(kLog_Level, name_ + " - Add_Child_Control(" + child->name_ + ")");
    // A control has one parent: the old one would keep a reference that outlives the child.
    if (child->f_parent_) {
        child->f_parent_->Remove_Child_Control(child);
    }
    // The new child goes last, so it is topmost for Child_At and is drawn after its siblings.
    children_.push_back(child);
    child->f_parent_ = this;
}

void TDisplay_Class::Remove_Child_Control(TDisplay_Class* child) {
    if (!child) {
        return;
    }
    context_.Log(kLog_Level, name_ + " - Remove_Child_Control(" + child->name_ + ")");
    // Matches by id and searches from the top; only the topmost match is removed, and an unknown
    // child is ignored.
    for (int i = Child_Count(); i >= 1; --i) {
        if (children_[i - 1]->id_ == child->id_) {
            m_Delete_Child_Control(i);
            return;
        }
    }
}

// Indices are 1-based, like Child; an out-of-range index is logged and ignored. The child is only
// detached, and the focus is dropped if it pointed at that child.
void TDisplay_Class::m_Delete_Child_Control(int index) {
    context_.Log(kLog_Level, name_ + " - m_Delete_Child_Control(" + std::to_string(index) + ")");
    if (index < 1 || index > Child_Count()) {
        return;
    }
    TDisplay_Class* child = children_[index - 1];
    children_.erase(children_.begin() + (index - 1));
    // The detached child must not reach back to this control once either is gone.
    child->f_parent_ = nullptr;
    if (focus_id_ == child->id_) {
        focus_id_ = 0;
    }
}

// Child(1) is the first added and Child(Child_Count()) the topmost; any other index gives null.
TDisplay_Class* TDisplay_Class::Child(int index) const {
    return index >= 1 && index <= Child_Count() ? children_[index - 1] : nullptr;
}

bool TDisplay_Class::Has_Modal_Child() const {
    return std::any_of(children_.begin(), children_.end(), [](const TDisplay_Class* c) { return c->modal_; });
}

// Searches topmost first. While any child is modal, only modal children can be hit, so a point
// beside a modal child finds nothing. When index is given, it receives the 1-based position, or -1
// on a miss.
TDisplay_Class* TDisplay_Class::Child_At(int x, int y, int* index) const {
    const bool modal_only = Has_Modal_Child();
    for (int i = Child_Count(); i >= 1; --i) {
        TDisplay_Class* c = children_[i - 1];
        if ((!modal_only || c->modal_) && c->Hit_Test(x, y)) {
            if (index) {
                *index = i;
            }
            return c;
        }
    }
    if (index) {
        *index = -1;
    }
    return nullptr;
}

TDisplay_Class* TDisplay_Class::Find_Child(std::string_view name) const {
    for (TDisplay_Class* c : children_) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

// Edges are inclusive: a control at left 10 with width 20 answers for x 10 through 30. An
// invisible control never hits.
bool TDisplay_Class::Hit_Test(int x, int y) const {
    return visible_ && x >= left_ && x <= left_ + width_ && y >= top_ && y <= top_ + height_;
}

void TDisplay_Class::Set_Bounds(const std::string& name, int left, int top, int width, int height,
                                bool modal) {
    name_ = name;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    modal_ = modal;
    // Runs On_Reposition for this control and its whole subtree, so they see the new bounds.
    Reposition();
}

// Keeps the size reported by Get_Width and Get_Height, which a button overrides with its cell
// size.
void TDisplay_Class::Set_Position(const std::string& name, int left, int top, bool modal) {
    Set_Bounds(name, left, top, Get_Width(), Get_Height(), modal);
}

void TDisplay_Class::Show_Centered(const std::string& name, bool modal) {
    const int w = Get_Width(), h = Get_Height();
    // Example: a 133 x 39 control on an 800 x 600 screen lands at (333, 280); integer division
    // drops the odd pixel.
    Set_Bounds(name, (context_.canvas.Screen_Width() - w) / 2, (context_.canvas.Screen_Height() - h) / 2, w,
               h, modal);
}

// Only marks the control; it stays in the tree until its parent's next sweep.
void TDisplay_Class::Set_Kill_Object(bool dead) {
    context_.Log(kLog_Level, name_ + " - Set_Kill_Object");
    dead_ = dead;
}

// Routing loops walk this copy because a handler may add, remove or free children while the loop
// runs.
TDisplay_Class::TSnapshot TDisplay_Class::Snapshot() const {
    TSnapshot s;
    s.reserve(children_.size());
    for (TDisplay_Class* c : children_) {
        s.emplace_back(c, c->id_);
    }
    return s;
}

bool TDisplay_Class::Still_Child(const std::pair<TDisplay_Class*, uint32_t>& entry) const {
    // The pointer is compared before it is followed: a child freed meanwhile has left the list.
    return std::find(children_.begin(), children_.end(), entry.first) != children_.end() &&
           entry.first->id_ == entry.second;
}

void TDisplay_Class::m_Kill_Any_Dead_Controls() {
    context_.Log(kLog_Level, name_ + " - m_Kill_Any_Dead_Controls");
    auto alive = alive_;
    // Each child dead at the start is announced once; the owner frees (or revives) it. One that is
    // left in place is detached below, so a careless owner cannot stall the tree.
    for (const auto& entry : Snapshot()) {
        if (Still_Child(entry) && entry.first->dead_) {
            const std::string name = entry.first->name_;
            Child_Closed(name);
            // Child_Closed may have freed this control, so nothing of it is touched afterwards.
            if (!*alive) {
                return;
            }
        }
    }
    // Walking from the end lets erasing index i leave the lower indices in place.
    for (int i = Child_Count(); i >= 1; --i) {
        if (i <= Child_Count() && children_[i - 1]->dead_) {
            m_Delete_Child_Control(i);
        }
    }
}

// --- Routing -------------------------------------------------------------------------------------

void TDisplay_Class::Clear_Hover_Tree() {
    hover_ = false;
    for (TDisplay_Class* c : children_) {
        c->Clear_Hover_Tree();
    }
}

bool TDisplay_Class::MouseDown(uint8_t button, uint8_t shift, int x, int y) {
    // Any click turns keyboard navigation off, which hides the focus frame until a navigation key
    // is used again.
    context_.keyboard_navigation = false;
    auto alive = alive_;
    // A press outside still clears the pressed state and sweeps, and returns false to report the
    // miss.
    if (!Hit_Test(x, y)) {
        pressed_ = false;
        m_Kill_Any_Dead_Controls();
        return false;
    }
    pressed_ = false;
    const bool modal_child = Has_Modal_Child();
    // The press goes to the topmost child under the point. Only when there is no such child, no
    // modal child exists and this control is enabled does this control become pressed. A press
    // beside a modal child runs no handler, yet true is returned.
    if (TDisplay_Class* child = Child_At(x, y)) {
        child->MouseDown(button, shift, x, y);
    } else if (!modal_child && enabled_) {
        pressed_ = true;
        On_Mouse_Down(button, shift, x, y);
    }
    if (!*alive) {
        return true;
    }
    m_Kill_Any_Dead_Controls();
    return true;
}

bool TDisplay_Class::MouseMove(uint8_t shift, int x, int y) {
    auto alive = alive_;
    if (!Hit_Test(x, y)) {
        // The pointer left this control: nothing inside it stays lit.
        Clear_Hover_Tree();
        return false;
    }
    // Hover is recomputed on each move: it is lit only when the pointer is on this control itself
    // and no modal child blocks it.
    hover_ = false;
    const bool modal_child = Has_Modal_Child();
    if (!Child_At(x, y) && !modal_child && enabled_) {
        hover_ = true;
        On_Mouse_Move(shift, x, y);
        if (!*alive) {
            return true;
        }
    }
    // Every child hears the move, not only the one under the pointer, so the children it has left
    // clear their hover.
    for (const auto& entry : Snapshot()) {
        if (!Still_Child(entry)) {
            continue;
        }
        if (modal_child && !entry.first->modal_) {
            entry.first->Clear_Hover_Tree();
            continue;
        }
        entry.first->MouseMove(shift, x, y);
        if (!*alive) {
            return true;
        }
    }
    return true;
}

void TDisplay_Class::MouseUp(uint8_t button, uint8_t shift, int x, int y, bool blocked) {
    context_.Log(kLog_Level, name_ + " - MouseUp");
    auto alive = alive_;
    pressed_ = false;
    const bool hit = Hit_Test(x, y);
    const bool modal_child = Has_Modal_Child();
    TDisplay_Class* target = hit ? Child_At(x, y) : nullptr;
    // This control is the target only when the point is on it, not on a child, no modal child
    // exists and it is enabled. Example: for a release on a button inside a panel, the panel's own
    // handler is told blocked and the button's is not.
    const bool own_blocked = !(hit && !target && !modal_child && enabled_);
    On_Mouse_Up(button, shift, x, y, blocked || own_blocked);
    if (!*alive) {
        return;
    }
    // Every child hears of the release so it can clear its pressed state, but only the topmost
    // child under the point (a modal one while there is one) is told it is the target.
    for (const auto& entry : Snapshot()) {
        if (!Still_Child(entry)) {
            continue;
        }
        const bool child_blocked = entry.first != target;
        entry.first->MouseUp(button, shift, x, y, blocked || child_blocked);
        if (!*alive) {
            return;
        }
    }
    m_Kill_Any_Dead_Controls();
}

bool TDisplay_Class::KeyDown(int key, uint8_t shift) {
    auto alive = alive_;
    const bool modal_child = Has_Modal_Child();
    bool handled = false;
    // This control hears the key before its children, unless a modal child shuts it out.
    if (!modal_child && enabled_) {
        handled = On_Key_Down(key, shift);
        if (!*alive) {
            return handled;
        }
    }
    // A handled key does not stop this loop: every visible child (only modal ones while one
    // exists) hears it until block_keys_ is set.
    if (!block_keys_ && enabled_) {
        for (const auto& entry : Snapshot()) {
            if (!Still_Child(entry)) {
                continue;
            }
            TDisplay_Class* c = entry.first;
            if ((modal_child && !c->modal_) || !c->visible_) {
                continue;
            }
            if (c->KeyDown(key, shift)) {
                handled = true;
            }
            if (!*alive) {
                return handled;
            }
            if (block_keys_) {
                break;
            }
        }
    }
    // Arrow, Tab and Enter move the focus only when no handler claimed the key.
    if (!handled && !block_keys_ && enabled_ && !modal_child && Navigates_Children()) {
        handled = Navigate(key, shift);
    }
    // The block lasts for one key only.
    block_keys_ = false;
    m_Kill_Any_Dead_Controls();
    return handled;
}

bool TDisplay_Class::MouseWheel(int steps, uint8_t shift, int x, int y) {
    auto alive = alive_;
    if (!Hit_Test(x, y)) {
        return false;
    }
    bool handled = false;
    // The wheel goes to the topmost child first and falls back to this control only when that
    // child did not handle it, so it bubbles up the tree.
    if (TDisplay_Class* child = Child_At(x, y)) {
        handled = child->MouseWheel(steps, shift, x, y);
        if (!*alive) {
            return handled;
        }
    }
    if (!handled && !Has_Modal_Child() && enabled_) {
        handled = On_Mouse_Wheel(steps, shift, x, y);
        if (!*alive) {
            return handled;
        }
    }
    m_Kill_Any_Dead_Controls();
    return handled;
}

bool TDisplay_Class::Text_Input(std::string_view text) {
    auto alive = alive_;
    const bool modal_child = Has_Modal_Child();
    bool handled = false;
    if (!modal_child && enabled_) {
        handled = On_Text_Input(text);
        if (!*alive) {
            return handled;
        }
    }
    // Unlike keys, text stops at the first child that accepts it; a disabled control neither takes
    // text nor passes it on.
    if (!handled && enabled_) {
        for (const auto& entry : Snapshot()) {
            if (!Still_Child(entry)) {
                continue;
            }
            TDisplay_Class* c = entry.first;
            if ((modal_child && !c->modal_) || !c->visible_) {
                continue;
            }
            // Typed text goes to one field only.
            handled = c->Text_Input(text);
            if (!*alive) {
                return handled;
            }
            if (handled) {
                break;
            }
        }
    }
    m_Kill_Any_Dead_Controls();
    return handled;
}

// --- Keyboard focus ------------------------------------------------------------------------------

TDisplay_Class* TDisplay_Class::Focused_Child() const {
    // An id that is no longer among the children also reads as no focus.
    if (focus_id_ == 0) {
        return nullptr;
    }
    for (TDisplay_Class* c : children_) {
        if (c->id_ == focus_id_) {
            return c;
        }
    }
    return nullptr;
}

// Only a child of this control, or null to clear the focus, is accepted. The old child's handler
// may free this control or move the focus again, so the new child is told only if both survived.
void TDisplay_Class::Set_Focused_Child(TDisplay_Class* child) {
    TDisplay_Class* old = Focused_Child();
    if (child && child->f_parent_ != this) {
        return;
    }
    if (old == child) {
        return;
    }
    focus_id_ = child ? child->id_ : 0;
    auto alive = alive_;
    if (old) {
        old->On_Focus_Changed(false);
    }
    if (*alive && child && Focused_Child() == child) {
        child->On_Focus_Changed(true);
    }
}

// Requires keyboard navigation to be on, so after a click no control reports focus, though
// focus_id_ is kept.
bool TDisplay_Class::Has_Keyboard_Focus() const {
    return context_.keyboard_navigation && f_parent_ && f_parent_->focus_id_ == id_ && visible_ && enabled_ &&
           !dead_;
}

bool TDisplay_Class::Navigate(int key, uint8_t shift) {
    int direction = 0;
    // Tab, Right and Down step forward; Shift+Tab, Left and Up step back; Enter only starts or
    // shows the focus. Any other key is left unhandled.
    switch (key) {
    case ui_key::Tab:
        direction = (shift & ui_shift::Shift) ? -1 : 1;
        break;
    case ui_key::Right:
    case ui_key::Down:
        direction = 1;
        break;
    case ui_key::Left:
    case ui_key::Up:
        direction = -1;
        break;
    case ui_key::Enter:
        direction = 0;
        break;
    default:
        return false;
    }
    std::vector<TDisplay_Class*> focusable;
    for (TDisplay_Class* c : children_) {
        if (c->visible_ && c->enabled_ && !c->dead_ && c->Is_Focusable()) {
            focusable.push_back(c);
        }
    }
    if (focusable.empty()) {
        return false;
    }
    // The focus moves in reading order: top to bottom, then left to right.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const TDisplay_Class* a, const TDisplay_Class* b) {
                         // Ties keep add order because the sort is stable. Example: children at
                         // (top 20, left 0) and (top 10, left 50) are visited second first.
                         return a->top_ != b->top_ ? a->top_ < b->top_ : a->left_ < b->left_;
                     });
    const int n = static_cast<int>(focusable.size());
    const auto it = std::find(focusable.begin(), focusable.end(), Focused_Child());
    const int current = it == focusable.end() ? -1 : static_cast<int>(it - focusable.begin());
    if (direction == 0) {
        // Enter with nothing focused shows where the focus starts; a second press acts on it.
        if (current >= 0 && context_.keyboard_navigation) {
            return false;
        }
        context_.keyboard_navigation = true;
        Set_Focused_Child(focusable[current >= 0 ? current : 0]);
        return true;
    }
    int next;
    if (current < 0) {
        // With nothing focused, forward starts at the first control and backward at the last.
        next = direction > 0 ? 0 : n - 1;
    } else if (!context_.keyboard_navigation) {
        next = current;  // the first key after using the mouse shows the focus where it was
    } else {
        // Wraps both ways: with 3 controls and the focus on index 0, Shift+Tab gives ((0 - 1) % 3
        // + 3) % 3 = 2.
        next = ((current + direction) % n + n) % n;
    }
    context_.keyboard_navigation = true;
    Set_Focused_Child(focusable[next]);
    return true;
}

// --- Drawing -------------------------------------------------------------------------------------

void TDisplay_Class::Run_Pass(TPass pass) {
    auto alive = alive_;
    // An invisible control skips its own pass and its children's, but dead children are still
    // swept.
    if (visible_) {
        switch (pass) {
        case TPass::Draw_2D:
            On_Draw();
            break;
        case TPass::Draw_3D:
            On_Draw_3D();
            break;
        case TPass::Overlay:
            On_Draw_3D_Overlay();
            break;
        }
        if (!*alive) {
            return;
        }
        // The focus frame sits 3 pixels outside the bounds, drawn after this control and before
        // its children.
        if (pass == TPass::Draw_2D && Has_Keyboard_Focus()) {
            context_.canvas.Frame_Rect(Make_Rect(left_ - 3, top_ - 3, left_ + width_ + 3, top_ + height_ + 3),
                                       kFocus_Color, 2);
        }
        const TSnapshot snapshot = Snapshot();
        // Ordinary children go first and on-top children second, so on-top children cover the rest
        // whatever their add order.
        for (bool on_top : {false, true}) {
            for (const auto& entry : snapshot) {
                if (!Still_Child(entry) || entry.first->dead_ || entry.first->on_top_ != on_top) {
                    continue;
                }
                entry.first->Run_Pass(pass);
                if (!*alive) {
                    return;
                }
            }
        }
    }
    m_Kill_Any_Dead_Controls();
}

void TDisplay_Class::Draw() {
    Run_Pass(TPass::Draw_2D);
}

void TDisplay_Class::Draw_3D() {
    Run_Pass(TPass::Draw_3D);
}

void TDisplay_Class::Draw_3D_Overlay() {
    Run_Pass(TPass::Overlay);
}

bool TDisplay_Class::Any_Wants_3D_Overlay() {
    if (Wants_3D_Overlay()) {
        return true;
    }
    // Visibility is not checked; only dead children are passed over.
    for (TDisplay_Class* c : children_) {
        if (!c->dead_ && c->Any_Wants_3D_Overlay()) {
            return true;
        }
    }
    return false;
}

void TDisplay_Class::Reposition() {
    context_.Log(kLog_Level, name_ + " - Reposition");
    auto alive = alive_;
    On_Reposition();
    // No sweep follows this walk; the alive flag is checked before each child because a handler
    // may free this control.
    for (const auto& entry : Snapshot()) {
        if (!*alive) {
            return;
        }
        if (Still_Child(entry)) {
            entry.first->Reposition();
        }
    }
}

void TDisplay_Class::TimerFired() {
    context_.Log(kLog_Level, name_ + " - TimerFired");
    auto alive = alive_;
    On_Timer();
    if (!*alive) {
        return;
    }
    // Each child in the snapshot gets its timer call whatever its siblings do, unless this control
    // is freed.
    for (const auto& entry : Snapshot()) {
        if (Still_Child(entry)) {
            entry.first->TimerFired();
        }
        if (!*alive) {
            return;
        }
    }
    m_Kill_Any_Dead_Controls();
}

void TDisplay_Class::Draw_Picture_Or_Frame(const TUI_Picture& picture, int x, int y, int width, int height,
                                           const TRect* source) {
    // Falls back to a filled, outlined rectangle both when the picture is not valid and when the
    // canvas fails to draw it.
    if (picture.Valid() && context_.canvas.Draw_Picture(picture, x, y, source)) {
        return;
    }
    const TRect r = Make_Rect(x, y, x + width, y + height);
    context_.canvas.Fill_Rect(r, kFrame_Fill);
    context_.canvas.Frame_Rect(r, kFrame_Edge, 1);
}
