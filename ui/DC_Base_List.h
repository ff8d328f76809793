#pragma once
#include "ui/DC_Base_Button.h"

#include <functional>
#include <string>
#include <vector>

// A scrolling list of text rows with two scroll buttons ("Button Up", "Button Down") at its right
// edge. A click on a row selects it (playing "Select Item"); the mouse wheel scrolls a row per step;
// with the keyboard focus the arrow, page and Home/End keys move the selection. Rows are numbered
// from 1; row 0 means none.
class TDC_List : public TDisplay_Class {
public:
    using TSelect = std::function<void(const std::string& list_name, int row)>;
    using TMouse = std::function<void(const std::string& list_name, int x, int y)>;
    // Draws one row instead of the list: name, row, text, selected, row height, wrap width, and the
    // row's top-left corner.
    using TRow_Drawer = std::function<void(const std::string& list_name, int row, const std::string& text,
                                           bool selected, int row_height, int wrap_width, int x, int y)>;

    explicit TDC_List(TUI_Context& context);

    void Add_Item(const std::string& text);
    void Set_Items(std::vector<std::string> items);
    // Empties the list; the first visible row goes back to 1 and nothing is selected.
    void Clear_Items();
    const std::vector<std::string>& Items() const { return items_; }
    int Item_Count() const { return static_cast<int>(items_.size()); }

    // Rows are at least one pixel high.
    void Set_Row_Height(int height);
    int Row_Height() const { return row_height_; }
    int Visible_Rows() const;
    int First_Row() const { return first_; }
    // Scrolls so that the row is the first shown, within 1 ... the last page.
    void Set_First_Row(int row);
    int Selected() const { return selected_; }
    // Selects a row (0 = none; other numbers outside 1 ... count select nothing).
    void Set_Selected(int row);
    int Pressed_Row() const { return pressed_row_; }
    // The row under the point, or 0 when there is no item there.
    int Row_At(int x, int y) const;

    void Scroll_Up();
    void Scroll_Down();

    void Set_Font(int font) { font_ = font; }
    void Set_Colors(TUI_Color background, TUI_Color text, TUI_Color selected_text, TUI_Color highlight);
    void Set_Text_Offset(int offset) { text_offset_ = offset; }
    // 0 = the list's width - 8.
    void Set_Wrap_Width(int width) { wrap_width_ = width; }
    void Set_Wrap_Rows(bool wrap) { wrap_rows_ = wrap; }
    void Set_Show_Selection(bool show) { show_selection_ = show; }
    void Set_Show_Press_Highlight(bool show) { show_press_ = show; }
    void Set_Transparent(bool transparent) { transparent_ = transparent; }
    void Show_Scroll_Buttons(bool show);

    void Set_Select_Callback(TSelect callback) { on_select_ = std::move(callback); }
    void Set_Mouse_Down_Callback(TMouse callback) { on_mouse_down_ = std::move(callback); }
    void Set_Mouse_Move_Callback(TMouse callback) { on_mouse_move_ = std::move(callback); }
    void Set_Mouse_Up_Callback(TMouse callback) { on_mouse_up_ = std::move(callback); }
    void Set_Row_Drawer(TRow_Drawer drawer) { row_drawer_ = std::move(drawer); }

    TDC_Button& Button_Up() { return button_up_; }
    TDC_Button& Button_Down() { return button_down_; }

    void On_Draw() override;
    void On_Reposition() override;
    void On_Mouse_Down(uint8_t button, uint8_t shift, int x, int y) override;
    void On_Mouse_Move(uint8_t shift, int x, int y) override;
    void On_Mouse_Up(uint8_t button, uint8_t shift, int x, int y, bool blocked) override;
    bool On_Mouse_Wheel(int steps, uint8_t shift, int x, int y) override;
    bool On_Key_Down(int key, uint8_t shift) override;
    bool Is_Focusable() const override { return true; }
    // The scroll buttons are reached with the wheel and the keys, not by moving the focus.
    bool Navigates_Children() const override { return false; }

private:
    // The first row of the last page (at least 1).
    int Last_First() const;
    void Update_Scroll_Buttons();
    // Selects a row from the keyboard: scrolls it into view, plays "Select Item", tells the owner.
    void Choose(int row);

    std::vector<std::string> items_;
    int row_height_ = 22;
    int first_ = 1;
    int selected_ = 0;
    int pressed_row_ = 0;
    int font_ = 4;
    TUI_Color background_{0, 0, 0}, text_{255, 255, 255}, selected_text_{0, 255, 0}, highlight_{0, 0, 255};
    int text_offset_ = 0;
    int wrap_width_ = 0;
    bool wrap_rows_ = false;
    bool show_selection_ = true;
    bool show_press_ = true;
    bool transparent_ = false;
    TSelect on_select_;
    TMouse on_mouse_down_, on_mouse_move_, on_mouse_up_;
    TRow_Drawer row_drawer_;
    TDC_Button button_up_;
    TDC_Button button_down_;
};
