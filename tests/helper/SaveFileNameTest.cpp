// The name a save chooser writes: the extension of the filter chosen, the name as typed under
// "All files", and the names refused.
#include "SaveFileName.h"

#include "QtTextPrinters.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kProjects = "Pelandrix projects (*.pelx);;All files (*)";
constexpr const char* kLogs = "Log files (*.txt);;All files (*)";
constexpr const char* kHeaders = "C header files (*.h);;All files (*)";

// Only the filter's own extension, in any case, counts as one: a dot elsewhere in the name is part
// of the name ("Reservoir v2.1 final" was written without ".pelx" and Open did not list it).
TEST(SaveFileNameTest, TheFiltersFirstExtensionCompletesANameNotEndingInIt)
{
    const struct {
        const char* path;
        const char* filter;
        const char* expected;
    } table[] = {
        {"/p/Plant4100", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.pelx"},
        {"/p/Plant4100.pelx", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.pelx"},
        {"/p/Plant4100.PeLX", "Pelandrix projects (*.pelx);;All files (*)", "/p/Plant4100.PeLX"},
        {"/p/Reservoir v2.1 final", "Pelandrix projects (*.pelx);;All files (*)", "/p/Reservoir v2.1 final.pelx"},
        {"/p/Plant.v2", "Pelandrix projects (*.pelx)", "/p/Plant.v2.pelx"},
        {"/p/Plant.pelx.bak", "Pelandrix projects (*.pelx)", "/p/Plant.pelx.bak.pelx"},
        {"/p/Pump log v1.2", "Log files (*.txt);;All files (*)", "/p/Pump log v1.2.txt"},
        {"/p/Pump log.TXT", "Log files (*.txt);;All files (*)", "/p/Pump log.TXT"},
        {"/p/tags.v2", "C header files (*.h);;All files (*)", "/p/tags.v2.h"},
        {"/p/tags.H", "C header files (*.h);;All files (*)", "/p/tags.H"},
        {"/p/Info 3.1", "Device Info Files (*.xml)", "/p/Info 3.1.xml"},
        {"/p.d/log", "Log files (*.txt *.log)", "/p.d/log.txt"}, // a dot in a folder is no extension
        {"/p/log", "All files (*)", "/p/log"},
        {"/p/log", "", "/p/log"},
        {"", "Log files (*.txt)", ""}, // cancelled stays cancelled
    };
    for (const auto& c : table)
        EXPECT_EQ(WithFilterExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.expected))
            << c.path << " | " << c.filter;
}

// The filter the user chose, not the list's first, says which extension is added.
TEST(SaveFileNameTest, TheChosenFilterSaysWhatIsAdded)
{
    const struct {
        const char* typed;
        const char* filters;
        const char* chosen;
        const char* expected;
    } table[] = {
        {"/p/defs.hpp", kHeaders, "All files (*)", "/p/defs.hpp"},
        {"/p/defs.hpp", kHeaders, "C header files (*.h)", "/p/defs.hpp.h"},
        {"/p/defs.hpp", kHeaders, "", "/p/defs.hpp.h"}, // none named: the first, as the chooser opens
        {"/p/mylog.log", kLogs, "All files (*)", "/p/mylog.log"},
        {"/p/mylog", kLogs, "All files (*)", "/p/mylog"},
        {"/p/mylog", kLogs, "Log files (*.txt)", "/p/mylog.txt"},
        {"/p/Plant.xml", kProjects, "All files (*)", "/p/Plant.xml"},
        {"/p/.hidden", kProjects, "All files (*)", "/p/.hidden"}, // a dot file the list does not name
        {"/p/Plant", kProjects, "Pelandrix projects (*.pelx)", "/p/Plant.pelx"},
        {"/p/config.pelx", "all (*)", "all (*)", "/p/config.pelx"},
    };
    for (const auto& c : table) {
        const SavedFileName saved =
            NameSavedUnder(QString::fromUtf8(c.typed), QString::fromUtf8(c.filters), QString::fromUtf8(c.chosen));
        EXPECT_EQ(saved.path, QString::fromUtf8(c.expected)) << c.typed << " | " << c.chosen;
        EXPECT_EQ(saved.refusal, 0u) << c.typed << " | " << c.chosen;
    }
}

// A file that would be hidden, or whose ending other systems drop, is refused under every filter.
TEST(SaveFileNameTest, ANameThatIsOnlyAnExtensionOrEndsInADotOrABlankIsRefused)
{
    const struct {
        const char* typed;
        const char* filters;
        const char* chosen;
        unsigned refusal;
    } table[] = {
        {"/p/.pelx", kProjects, "", kStringSaveNameOnlyExtension},
        {"/p/.PELX", kProjects, "All files (*)", kStringSaveNameOnlyExtension},
        {"/p/.txt", kLogs, "", kStringSaveNameOnlyExtension},
        {"/p/.h", kHeaders, "All files (*)", kStringSaveNameOnlyExtension},
        {"/p/.xml", "Device Info Files (*.xml)", "", kStringSaveNameOnlyExtension},
        {"/p/.log", "Log files (*.txt *.log)", "", kStringSaveNameOnlyExtension},
        {"/p/name.", kProjects, "", kStringSaveNameEndsInDot},
        {"/p/name.", kProjects, "All files (*)", kStringSaveNameEndsInDot},
        {"/p/.", kLogs, "", kStringSaveNameEndsInDot},
        {"/p/name.pelx.", kProjects, "", kStringSaveNameEndsInDot},
        {"/p/config.", "all (*)", "all (*)", kStringSaveNameEndsInDot},
        {"/p/trail ", kProjects, "", kStringSaveNameEndsInBlank},
        {"/p/trail ", kHeaders, "All files (*)", kStringSaveNameEndsInBlank},
        {"/p/trail\t", kLogs, "", kStringSaveNameEndsInBlank},
        {"/p/trail.pelx ", kProjects, "", kStringSaveNameEndsInBlank},
        {"/p/   ", kProjects, "", kStringSaveNameEndsInBlank},
    };
    for (const auto& c : table) {
        const SavedFileName saved =
            NameSavedUnder(QString::fromUtf8(c.typed), QString::fromUtf8(c.filters), QString::fromUtf8(c.chosen));
        EXPECT_EQ(saved.refusal, c.refusal) << '"' << c.typed << "\" | " << c.chosen;
        EXPECT_TRUE(saved.path.isEmpty()) << '"' << c.typed << "\" | " << c.chosen;
    }
    // Names that only look odd are taken.
    for (const char* typed : {"/p/ lead", "/p/a .pelx", "/p/x.pelx", "/p/.pelx2"}) {
        const SavedFileName saved = NameSavedUnder(QString::fromUtf8(typed), QString::fromUtf8(kProjects), QString());
        EXPECT_EQ(saved.refusal, 0u) << typed;
        EXPECT_FALSE(saved.path.isEmpty()) << typed;
    }
    EXPECT_EQ(NameSavedUnder(QString(), QString::fromUtf8(kProjects), QString()).path, QString()) << "cancelled";
}

} // namespace
