#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The error report: how the game shows the error lines of a data file (or of any step that
// collects them) to the player. The game installs a modal window captioned "Errors"; until then,
// and in headless runs, the default reporter writes the report to stderr and to a log hook.

// Shows one error report: the heading is header immediately followed by file_name (headers end in
// ": " or ":"; file_name may be empty), then one error line per line.
class TError_Reporter {
public:
    virtual ~TError_Reporter() = default;
    virtual void Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                                 std::string_view file_name) = 0;
};

// The default reporter: writes "Errors: <heading>" and the error lines, indented, to stderr, and
// hands the same lines to the log hook when one is set (the debug log installs itself there).
class TStderr_Error_Reporter : public TError_Reporter {
public:
    using Log_Hook = std::function<void(std::string_view line)>;
    void Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                         std::string_view file_name) override;
    // Sets the hook that receives each line of every report; an empty hook removes it.
    void Set_Log_Hook(Log_Hook hook) { log_hook_ = std::move(hook); }

private:
    Log_Hook log_hook_;
};

// Keeps every report it is asked to show, for tests.
class TRecording_Error_Reporter : public TError_Reporter {
public:
    struct Report {
        std::vector<std::string> errors;
        std::string header;
        std::string file_name;
    };
    void Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                         std::string_view file_name) override {
        reports.push_back({errors, std::string(header), std::string(file_name)});
    }
    std::vector<Report> reports;
};

// Shows an error report through the installed reporter and returns when the player has closed it.
void Show_Error_List(const std::vector<std::string>& errors, std::string_view header,
                     std::string_view file_name);

// Installs the reporter that Show_Error_List uses (not owned; it must outlive its use) and returns
// the one it replaces. Null puts back the default reporter.
TError_Reporter* Set_Error_Reporter(TError_Reporter* reporter);

// The default reporter, to set its log hook.
TStderr_Error_Reporter& Default_Error_Reporter();

// Installs a reporter for the life of a scope (a test, a headless run) and puts the previous back.
class TScoped_Error_Reporter {
public:
    explicit TScoped_Error_Reporter(TError_Reporter& reporter) : previous_(Set_Error_Reporter(&reporter)) {}
    ~TScoped_Error_Reporter() { Set_Error_Reporter(previous_); }
    TScoped_Error_Reporter(const TScoped_Error_Reporter&) = delete;
    TScoped_Error_Reporter& operator=(const TScoped_Error_Reporter&) = delete;

private:
    TError_Reporter* previous_;
};
