/*
 * Routes error reports to the installed reporter or, when none is installed, to a stderr reporter
 * created on first use. The installed pointer is a plain global with no lock.
 */
#include "foundation/ErrorReport.h"

#include <cstdio>

namespace {

TError_Reporter* g_installed_reporter = nullptr;  // null: the default reporter

}  // namespace

void TStderr_Error_Reporter::Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                                             std::string_view file_name) {
    // Example: header "Debug Settings File Errors: " and file "a.txt" give "Errors: Debug Settings
    // File Errors: a.txt".
    std::string heading = "Errors: ";
    heading.append(header);
    heading.append(file_name);
    std::string text = heading + "\n";
    for (const std::string& line : errors) {
        text += "    " + line + "\n";
    }
    // The whole report goes out in one write and is flushed before the hook sees any line.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    if (log_hook_) {
        // The hook gets the heading and each line without indentation or line ends.
        log_hook_(heading);
        for (const std::string& line : errors) {
            log_hook_(line);
        }
    }
}

TStderr_Error_Reporter& Default_Error_Reporter() {
    static TStderr_Error_Reporter reporter;
    return reporter;
}

TError_Reporter* Set_Error_Reporter(TError_Reporter* reporter) {
    // The previous reporter is returned so TScoped_Error_Reporter can put it back; null stands for
    // the default.
    TError_Reporter* previous = g_installed_reporter;
    g_installed_reporter = reporter;
    return previous;
}

void Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                     std::string_view file_name) {
    TError_Reporter& reporter = g_installed_reporter ? *g_installed_reporter : Default_Error_Reporter();
    reporter.Show_Error_List(errors, header, file_name);
}
