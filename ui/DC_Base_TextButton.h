#pragma once
#include "ui/DC_Base_Button.h"

#include <string>

// A picture button with a caption drawn centred over it in font 3, one pixel further right and
// down while pressed.
class TDC_Text_Button : public TDC_Button {
public:
    explicit TDC_Text_Button(TUI_Context& context);

    void Set_Caption(const std::string& caption) { caption_ = caption; }
    const std::string& Caption() const { return caption_; }
    // Moves the caption down (or up, negative) from the centre.
    void Set_Caption_Offset(int offset) { caption_offset_ = offset; }

    void On_Draw() override;

private:
    std::string caption_;
    int caption_offset_ = 0;
};
