#pragma once
// Small campaigns for tests, made from the shipped one. Uses the campaign layer: only the tests of
// campaign/ and the layers above include it.
#include "campaign/Campaign_Content.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace campaign_fixture {

inline const std::filesystem::path kShipped = std::filesystem::path(ORVANE_SOURCE_DATA_DIR) / "Campaigns" / "lantern_concord";

// The text with every "from" replaced by "to".
inline std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The lines of a text (without their line ends), and the text of lines (with CR LF ends).
inline std::vector<std::string> Lines_Of(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The text of a class data file cut after its first records (an empty line ends a record).
inline std::string First_Records(const std::string& text, int records) {
    std::vector<std::string> lines = Lines_Of(text);
    size_t at = 0;
    while (at < lines.size() && lines[at].find("*BEGIN*") == std::string::npos) {
        ++at;
    }
    for (int n = 0; n < records && at < lines.size(); ++n) {
        ++at;
        while (at < lines.size() && !lines[at].empty()) {
            ++at;
        }
    }
    lines.resize(std::min(at, lines.size()));
    lines.push_back("");
    lines.push_back("*END*");
    return Joined(lines);
}

// A small campaign made from the shipped one: its first three layouts, and in the second flavour
// its weapons, one AI type and one ship class renamed, so the two campaigns can be told apart.
inline void Write_Small_Campaign(const std::filesystem::path& folder, bool second) {
    std::filesystem::create_directories(folder);
    for (const TCampaign_File& file : Campaign_Files()) {
        std::string text = fs_util::Read_File(kShipped / file.name).value_or("");
        ASSERT_FALSE(text.empty()) << file.name;
        if (file.part == TCampaign_Part::Component_Layouts) {
            text = First_Records(text, 3);
        }
        if (second) {
            text = Replaced(text, "Pulse Driver", "Ion Lance");
            text = Replaced(text, "Skirmisher", "Duelist");
            text = Replaced(text, "Ship Class Name := Wren Courier", "Ship Class Name := Wren Packet");
        }
        ASSERT_TRUE(fs_util::Write_File(folder / file.name, text)) << file.name;
    }
}

}  // namespace campaign_fixture
