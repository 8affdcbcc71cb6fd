// The delete confirmation keeps "don't ask again" as the box stands when the user answers Yes:
// ticked and unticked again it asks next time; a No stores nothing.
#include "ConfirmDeleteDlg.h"
#include "ConfirmDeleteIds.h"
#include "ProfileValues.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace {

int storedDontAsk()
{
    return ReadProfileInt(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, -1);
}

TEST(KitDeleteTest, DontAskIsStoredAsTheBoxStandsOnYes)
{
    const struct {
        const char* label;
        int boxClicks;
        int answer;
        int stored;
    } cases[] = {
        {"untouched, Yes", 0, kButtonConfirmDeleteYes, 0},
        {"ticked, Yes", 1, kButtonConfirmDeleteYes, 1},
        {"ticked and unticked, Yes", 2, kButtonConfirmDeleteYes, 0},
        {"ticked, No", 1, kButtonConfirmDeleteNo, 0},
    };
    for (const auto& c : cases) {
        WriteProfileValue(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, QStringLiteral("0"));
        ConfirmDeleteDlg dialog;
        ASSERT_TRUE(dialog.Create()) << c.label;
        dialog.show();
        for (int click = 0; click < c.boxClicks; ++click)
            dialog.item<QAbstractButton>(kCheckConfirmDeleteDontAsk)->click();
        dialog.item<QAbstractButton>(c.answer)->click();
        EXPECT_EQ(dialog.result(), c.answer == kButtonConfirmDeleteYes ? IDYES : IDNO) << c.label;
        EXPECT_EQ(storedDontAsk(), c.stored) << c.label;
    }
    WriteProfileValue(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, QStringLiteral("0"));
}

} // namespace
