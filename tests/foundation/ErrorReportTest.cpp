/*
 * Checks how Show_Error_List reaches a reporter. The default reporter prints a header line, then
 * each error indented by four spaces, to stderr. It hands the same lines unindented to its log
 * hook. TScoped_Error_Reporter objects nest, and the innermost one receives the calls until its
 * scope ends.
 */
#include "foundation/ErrorReport.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorReport, TheDefaultReporterWritesToStderrAndTheLogHook) {
    std::vector<std::string> logged;
    Default_Error_Reporter().Set_Log_Hook([&logged](std::string_view line) { logged.emplace_back(line); });
    testing::internal::CaptureStderr();
    Show_Error_List({"Could not find field \"Radius\" in record 2.", "Cannot find *BEGIN*"},
                    "HUD Settings File Errors: ", "data/HUDSettings.txt");
    const std::string err = testing::internal::GetCapturedStderr();
    // The hook is removed before the checks, so the lambda, which refers to the local vector, is
    // not called after the test ends.
    Default_Error_Reporter().Set_Log_Hook({});
    EXPECT_EQ(err, "Errors: HUD Settings File Errors: data/HUDSettings.txt\n"
                   "    Could not find field \"Radius\" in record 2.\n"
                   "    Cannot find *BEGIN*\n");
    EXPECT_EQ(logged, (std::vector<std::string>{"Errors: HUD Settings File Errors: data/HUDSettings.txt",
                                                "Could not find field \"Radius\" in record 2.",
                                                "Cannot find *BEGIN*"}));
}

TEST(ErrorReport, AnInstalledReporterReceivesTheCallsUntilItIsRemoved) {
    TRecording_Error_Reporter outer, inner;
    {
        TScoped_Error_Reporter a(outer);
        {
            TScoped_Error_Reporter b(inner);
            Show_Error_List({"one"}, "Errors creating module:", "");
        }
        Show_Error_List({"two"}, "Ai Script Errors:", "ai.txt");
    }
    // Each report went to the reporter installed at that moment: inner first, then outer once b
    // was gone.
    ASSERT_EQ(inner.reports.size(), 1u);
    EXPECT_EQ(inner.reports[0].header, "Errors creating module:");
    EXPECT_EQ(inner.reports[0].file_name, "");
    ASSERT_EQ(outer.reports.size(), 1u);
    EXPECT_EQ(outer.reports[0].errors, (std::vector<std::string>{"two"}));
    // With nothing installed the default reporter is back.
    EXPECT_EQ(Set_Error_Reporter(nullptr), nullptr);
}

}  // namespace
