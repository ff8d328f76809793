#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh empty folder under the system's temporary folder, named after the running test and
// removed with everything in it at the end of the test. Tests never touch the real home.
class TTest_Folder {
public:
    TTest_Folder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        path_ =
            std::filesystem::temp_directory_path() / ("orvane-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TTest_Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TTest_Folder(const TTest_Folder&) = delete;
    TTest_Folder& operator=(const TTest_Folder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};
