/*
 * Draws a full-window error screen and asks the frame to close on the first real key press or
 * click. Draw_2D lays out the title, then as many whole wrapped lines as fit above a reserved
 * footer, a count of the rest, and the closing hint. It keeps no layout state, so every frame is
 * laid out again from title_ and lines_ at the current output size.
 */
#include "engine/Message_Screen.h"

#include "engine/FrmMain.h"
#include "device/WDX.h"

#include <algorithm>

namespace {

// The text cut at blanks into pieces no wider than width (a word wider than that stands alone);
// the pieces after the first start with indent.
std::vector<std::string> Wrapped(const TWDirectX& device, int font, const std::string& text, int width,
                                 const std::string& indent = "    ") {
    // The fit test is skipped while the current piece is empty, so a word wider than width still
    // becomes a piece of its own.
    std::vector<std::string> pieces;
    std::string current;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        const std::string tried = current.empty() ? word : current + " " + word;
        if (!current.empty() && device.Text_Width(font, tried) > width) {
            pieces.push_back(current);
            current = indent + word;
        } else {
            current = tried;
        }
        // Stepping past the space (or past the end) moves on to the next word; the loop ends when
        // at passes text.size().
        at = end + 1;
    }
    // An empty text still yields one empty piece, so callers always get at least one line to lay
    // out.
    if (!current.empty() || pieces.empty()) {
        pieces.push_back(current);
    }
    return pieces;
}

// A lone Shift, Ctrl or Alt press does not close the screen.
bool Is_Modifier_Key(int key) {
    constexpr int kShift = 16, kControl = 17, kAlt = 18;
    return key == kShift || key == kControl || key == kAlt;
}

}  // namespace

TMessage_Screen::TMessage_Screen(TFrm_Main& frame, std::string title, std::vector<std::string> lines)
    : frame_(frame), title_(std::move(title)), lines_(std::move(lines)) {}

void TMessage_Screen::Draw_2D() {
    TWDirectX& d = frame_.Device();
    const int width = d.Output_Width();
    const int height = d.Output_Height();
    d.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(14, 22, 36));
    constexpr int kMargin = 24;
    const TDX_Rect edge{0, 0, width, 4};
    d.Fill(TWDirectX::kBack_Surface, TWDirectX::Color_Match(220, 90, 60), &edge);

    int y = kMargin;
    // The title wraps with no indent, and each of its pieces advances y by at least 18 pixels.
    for (const std::string& piece : Wrapped(d, kFont_Header, title_, width - 2 * kMargin, "")) {
        d.Text_Out(TWDirectX::kBack_Surface, kMargin, y, kFont_Header, RGB_Color(255, 200, 60), piece);
        y += std::max(d.Text_Height(kFont_Header, piece), 16) + 2;
    }
    y += 12;

    const std::string closing = "Press any key or click to quit.";
    const int line_height = std::max(d.Text_Height(kFont_Small, "Ag"), 12) + 3;
    // Two line heights are kept free at the bottom: one for the "... and N more" line and one for
    // the closing hint.
    const int last_y = height - kMargin - 2 * line_height;  // room for the count and the closing line
    size_t shown = 0;
    for (const std::string& line : lines_) {
        const std::vector<std::string> pieces = Wrapped(d, kFont_Small, line, width - 2 * kMargin);
        // A message is drawn whole or not at all. Drawing stops at the first message that does not
        // fit, so later messages are counted even if they are short.
        if (y + static_cast<int>(pieces.size()) * line_height > last_y) {
            break;
        }
        for (const std::string& piece : pieces) {
            d.Text_Out(TWDirectX::kBack_Surface, kMargin, y, kFont_Small, RGB_Color(230, 236, 250), piece);
            y += line_height;
        }
        ++shown;
    }
    if (shown < lines_.size()) {
        d.Text_Out(TWDirectX::kBack_Surface, kMargin, y, kFont_Small, RGB_Color(180, 220, 255),
                   "... and " + std::to_string(lines_.size() - shown) +
                       " more (the terminal and the log have them all).");
    }
    d.Text_Out(TWDirectX::kBack_Surface, kMargin, height - kMargin - line_height, kFont_Small,
               RGB_Color(180, 220, 255), closing);
}

bool TMessage_Screen::Input(const TWindow_Event& event) {
    // Only a fresh key-down counts; auto-repeats and key-up events are ignored.
    const bool key = event.kind == TWindow_Event::Key_Down && !event.repeat && !Is_Modifier_Key(event.key);
    if (key || event.kind == TWindow_Event::Mouse_Down) {
        frame_.Request_Close();
        return true;
    }
    return false;
}
