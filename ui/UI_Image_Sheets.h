#pragma once
#include "ui/UI_Canvas.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

class TPath_Settings;

// Where the interface finds its pictures: the button sheets of the five button styles and the
// backgrounds its windows load by file name from the interface folder "Images\UI\". The display
// object provides this once it exists; until then, and in tests, TUI_Image_Sheets loads the files
// itself.
class IUI_Image_Sheets {
public:
    virtual ~IUI_Image_Sheets() = default;
    // The sheet of button style 1 ... 5; an invalid picture when the style is unknown or its file
    // is missing. The sheet stays owned by the provider.
    virtual TUI_Picture Button_Sheet(int style) = 0;
    // Loads a picture of the interface folder by its file name ("Dlg_Difficulty.bmp"); the caller
    // releases it with Release_Interface_Picture. An invalid picture when it is missing (logged once
    // per name).
    virtual TUI_Picture Load_Interface_Picture(const std::string& file_name) = 0;
    virtual void Release_Interface_Picture(const TUI_Picture& picture) = 0;
};

// The interface folders to search, first searched first: the campaign's "Images\UI\" (when a
// campaign is set), then the program's.
std::vector<std::filesystem::path> Interface_Picture_Folders(const TPath_Settings& paths);

// The file of each button style's sheet ("ButtonsMetal.bmp" ...); empty for an unknown style.
std::string Button_Sheet_File(int style);

// Loads interface pictures through a canvas from a list of folders, the first that holds the file
// winning (a campaign's "Images\UI\" before the program's), names matched without regard to case.
// Button sheets are loaded on first use and kept; a picture that cannot be loaded is reported once
// through the log (the debug log's display object section unless another is given) and then drawn
// as a plain frame by its users.
class TUI_Image_Sheets : public IUI_Image_Sheets {
public:
    using TLog = std::function<void(const std::string&)>;

    TUI_Image_Sheets(TUI_Canvas& canvas, std::vector<std::filesystem::path> folders, TLog log = {});
    ~TUI_Image_Sheets() override;
    TUI_Image_Sheets(const TUI_Image_Sheets&) = delete;
    TUI_Image_Sheets& operator=(const TUI_Image_Sheets&) = delete;

    TUI_Picture Button_Sheet(int style) override;
    TUI_Picture Load_Interface_Picture(const std::string& file_name) override;
    void Release_Interface_Picture(const TUI_Picture& picture) override;

    // Releases the kept sheets, so the next use loads them again (after a campaign brought its own).
    void Reload();
    // The folder list, first searched first.
    void Set_Folders(std::vector<std::filesystem::path> folders);

private:
    TUI_Picture Load(const std::string& file_name);

    TUI_Canvas& canvas_;
    std::vector<std::filesystem::path> folders_;
    TLog log_;
    std::map<int, TUI_Picture> sheets_;
    std::set<int> missing_sheets_;
    std::set<std::string> reported_;
};
