/*
 * Keeps a vector of item strings plus three row numbers (first shown, selected, pressed), all
 * counted from 1, and turns them into pixels using row_height_. The two scroll buttons are members
 * of the list and also children in its tree; their callbacks call Scroll_Up and Scroll_Down. Every
 * change to the items, the height or the first row is followed by Update_Scroll_Buttons, which
 * enables each button only while scrolling that way is possible. Mouse-up and keyboard selection
 * both play "Select Item" and call on_select_, but only Choose skips a row that is already
 * selected.
 */
#include "ui/DC_Base_List.h"

#include "ui/Display_Fonts.h"
#include "ui/UI_Keys.h"

#include <algorithm>

TDC_List::TDC_List(TUI_Context& context)
    : TDisplay_Class(context), button_up_(context), button_down_(context) {
    button_up_.Set_Style(3);
    button_up_.Set_Image(0);
    button_up_.Set_Name("Button Up");
    button_up_.Set_Callback([this](const std::string&) { Scroll_Up(); });
    button_up_.Set_Visible(true);
    button_down_.Set_Style(3);
    button_down_.Set_Image(1);
    button_down_.Set_Name("Button Down");
    button_down_.Set_Callback([this](const std::string&) { Scroll_Down(); });
    button_down_.Set_Visible(true);
    // Both buttons start disabled: with no height and no items, neither scroll test passes.
    Add_Child_Control(&button_up_);
    Add_Child_Control(&button_down_);
    Update_Scroll_Buttons();
}

void TDC_List::Add_Item(const std::string& text) {
    items_.push_back(text);
    Update_Scroll_Buttons();
}

void TDC_List::Set_Items(std::vector<std::string> items) {
    items_ = std::move(items);
    // A selection that still falls within the new items is kept; past the new end it becomes 0.
    // The first row is clamped to the new last page.
    if (selected_ > Item_Count()) {
        selected_ = 0;
    }
    first_ = std::clamp(first_, 1, Last_First());
    Update_Scroll_Buttons();
}

void TDC_List::Clear_Items() {
    items_.clear();
    first_ = 1;
    selected_ = 0;
    pressed_row_ = 0;
    Update_Scroll_Buttons();
}

void TDC_List::Set_Row_Height(int height) {
    row_height_ = std::max(1, height);
    Update_Scroll_Buttons();
}

int TDC_List::Visible_Rows() const {
    // Only whole rows count: a height of 100 with 22-pixel rows gives 4. row_height_ starts at 22
    // and Set_Row_Height keeps it at least 1, so the division is never by zero.
    return height_ / row_height_;
}

int TDC_List::Last_First() const {
    // With 10 items and 4 visible rows the last page starts at row 7. With fewer items than rows
    // it starts at 1.
    return std::max(1, Item_Count() - Visible_Rows() + 1);
}

void TDC_List::Set_First_Row(int row) {
    first_ = std::clamp(row, 1, Last_First());
    Update_Scroll_Buttons();
}

void TDC_List::Set_Selected(int row) {
    selected_ = row >= 1 && row <= Item_Count() ? row : 0;
}

// Only y decides the row; x is not used. With top 100, rows of 22 and first row 3, y = 150 gives
// offset 2, which is row 5.
int TDC_List::Row_At(int, int y) const {
    if (y < top_) {
        return 0;
    }
    const int offset = (y - top_) / row_height_;
    const int row = offset + first_;
    // Only the rows drawn can be hit (the list's bottom edge may lie in the row after the last).
    return offset < Visible_Rows() && row >= 1 && row <= Item_Count() ? row : 0;
}

void TDC_List::Scroll_Up() {
    // Moves back a whole page, stopping at row 1.
    first_ = std::max(1, first_ - Visible_Rows());
    Update_Scroll_Buttons();
}

void TDC_List::Scroll_Down() {
    const int visible = Visible_Rows();
    first_ += visible;
    // If a whole page ahead would leave empty rows, the list goes back to the last full page. With
    // 10 items and 4 rows, first row 5 becomes 9 and is then pulled back to 7. The max covers
    // lists shorter than a page.
    if (Item_Count() + 1 < first_ + visible) {
        first_ = Item_Count() - visible + 1;
    }
    first_ = std::max(1, first_);
    Update_Scroll_Buttons();
}

void TDC_List::Update_Scroll_Buttons() {
    button_up_.Set_Enabled(first_ >= 2);
    button_down_.Set_Enabled(first_ < Item_Count() - Visible_Rows() + 1);
}

void TDC_List::Set_Colors(TUI_Color background, TUI_Color text, TUI_Color selected_text,
                          TUI_Color highlight) {
    background_ = background;
    text_ = text;
    selected_text_ = selected_text;
    highlight_ = highlight;
}

void TDC_List::Show_Scroll_Buttons(bool show) {
    button_up_.Set_Visible(show);
    button_down_.Set_Visible(show);
}

void TDC_List::On_Reposition() {
    // The buttons sit 32 pixels in from the right edge, one at the top and one at the bottom. The
    // first row is clamped again because a new height changes the number of visible rows.
    button_up_.Place("Button Up", left_ + width_ - 32, top_ + 2);
    button_down_.Place("Button Down", left_ + width_ - 32, top_ + height_ - 32);
    first_ = std::clamp(first_, 1, Last_First());
    Update_Scroll_Buttons();
}

void TDC_List::On_Mouse_Down(uint8_t, uint8_t, int x, int y) {
    // On_Draw uses this row for the press highlight.
    pressed_row_ = Row_At(x, y);
    if (on_mouse_down_) {
        on_mouse_down_(Name(), x, y);
    }
}

void TDC_List::On_Mouse_Move(uint8_t, int x, int y) {
    if (on_mouse_move_) {
        on_mouse_move_(Name(), x, y);
    }
}

void TDC_List::On_Mouse_Up(uint8_t, uint8_t, int x, int y, bool blocked) {
    pressed_row_ = 0;
    if (blocked || !Hit_Test(x, y)) {
        return;
    }
    const int row = Row_At(x, y);
    // The name and the mouse-up callback are copied before any callback runs. Both callbacks
    // therefore get the same name and handler even if on_select changes the list.
    const std::string name = Name();
    TMouse on_up = on_mouse_up_;
    if (row != 0) {
        // A click selects the row and calls on_select even if that row is already selected.
        selected_ = row;
        context_.sound.Play_Interface_Sound("Select Item");
        if (on_select_) {
            TSelect on_select = on_select_;
            on_select(name, row);
        }
    }
    if (on_up) {
        on_up(name, x, y);
    }
}

bool TDC_List::On_Mouse_Wheel(int steps, uint8_t, int, int) {
    // A positive step (away from the player) lowers the first row, scrolling toward the top.
    // Set_First_Row clamps the result, and the wheel always counts as used.
    Set_First_Row(first_ - steps);
    return true;
}

void TDC_List::Choose(int row) {
    // The caller ensures there are items, so the clamp range is never empty. A row below the page
    // is brought into view at the bottom: with first row 3 and 4 visible rows, row 8 makes row 5
    // the first.
    row = std::clamp(row, 1, Item_Count());
    if (row < first_) {
        Set_First_Row(row);
    } else if (row >= first_ + Visible_Rows()) {
        Set_First_Row(row - Visible_Rows() + 1);
    }
    if (row == selected_) {
        return;
    }
    selected_ = row;
    context_.sound.Play_Interface_Sound("Select Item");
    if (on_select_) {
        TSelect on_select = on_select_;
        on_select(Name(), row);
    }
}

bool TDC_List::On_Key_Down(int key, uint8_t) {
    if (!Has_Keyboard_Focus() || items_.empty()) {
        return false;
    }
    const int page = std::max(1, Visible_Rows());
    const int current = selected_;
    switch (key) {
    case ui_key::Up:
        // With nothing selected, every movement key picks the first visible row. Page keys move by
        // at least one row even when no whole row fits.
        Choose(current == 0 ? first_ : current - 1);
        return true;
    case ui_key::Down:
        Choose(current == 0 ? first_ : current + 1);
        return true;
    case ui_key::Page_Up:
        Choose(current == 0 ? first_ : current - page);
        return true;
    case ui_key::Page_Down:
        Choose(current == 0 ? first_ : current + page);
        return true;
    case ui_key::Home:
        Choose(1);
        return true;
    case ui_key::End:
        Choose(Item_Count());
        return true;
    default:
        return false;
    }
}

void TDC_List::On_Draw() {
    TUI_Canvas& canvas = context_.canvas;
    // The buttons are refreshed every frame, so a size change made without On_Reposition still
    // updates them.
    Update_Scroll_Buttons();
    if (!transparent_) {
        canvas.Fill_Rect(Make_Rect(left_, top_, left_ + width_, top_ + height_), background_);
    }
    // pressed_row_ >= first_ also excludes 0, because first_ is at least 1. The band is drawn only
    // while the pointer is over the list and only if it fits fully inside.
    if (hover_ && pressed_ && pressed_row_ >= first_ && show_press_) {
        const int band_top = top_ + (pressed_row_ - first_) * row_height_;
        if (band_top + row_height_ <= top_ + height_) {
            canvas.Fill_Rect(Make_Rect(left_, band_top, left_ + width_, band_top + row_height_), highlight_);
        }
    }
    const int wrap = wrap_width_ > 0 ? wrap_width_ : width_ - 8;
    int y = top_ + 4;
    for (int row = first_; row < first_ + Visible_Rows() && row <= Item_Count(); ++row) {
        if (y > top_ + height_) {
            break;
        }
        const std::string& text = items_[row - 1];
        const bool selected = row == selected_;
        if (row_drawer_) {
            // y - 4 is the row's top, because rows are laid out from 4 pixels below the list's
            // top.
            row_drawer_(Name(), row, text, selected, row_height_, wrap, left_, y - 4);
        } else {
            Select_Font(canvas, font_);
            canvas.Set_Current_Color(selected && show_selection_ ? selected_text_ : text_);
            if (wrap_rows_) {
                Draw_Wrapped_Text(canvas, left_ + 4, y - text_offset_, false, 0, text, row_height_, wrap);
            } else {
                Draw_Text(canvas, left_ + 4, y - text_offset_, text);
            }
        }
        y += row_height_;
    }
}
