/*
 * Shows and writes the Profile.ini preferences. The display type is read at construction and shown
 * as one of two radio buttons. OK writes it back as 0 or 1, writes each checked reset, and keeps
 * in NotRemembered a message naming the file when any write fails.
 */
#include "CPreferenceDlg.h"

#include "ConfigFiles.h"
#include "DialogProfileKeys.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "ProfileValues.h"
#include "ProjectDialogIds.h"
#include "TextFormat.h"

namespace {

constexpr QStringView kResetFormat = u"Reset \"%s\"";
constexpr int kDisplayTypeDefault = 0;
constexpr int kDisplayTypeOther = 1;

} // namespace

CPreferenceDlg::CPreferenceDlg(QWidget* parent)
    : CDialogBase(kTemplatePreference, parent),
      displayType_(ReadProfileInt(kProfilePreferenceSection, kProfileCfgDisplayTypeKey, kProfileCfgDisplayTypeDefault))
{}

bool CPreferenceDlg::OnInitDialog()
{
    // Any stored value above 0 picks the Other button: a stored 3 shows Other, and OK then writes
    // back 1.
    const int chosen = displayType_ > kDisplayTypeDefault ? kRadioDisplayTypeOther : kRadioDisplayTypeDefault;
    checkItem(chosen, true);
    // The keys open on the choice made, as Tab into a group of radio buttons lands on its checked one.
    if (QWidget* radio = control(chosen))
        radio->setFocus(Qt::TabFocusReason);
    setItemText(kCheckResetShowSplash, FormatText(kResetFormat, {LoadLangString(kStringSplashToggle)}));
    typed_.Watch();
    return true;
}

void CPreferenceDlg::OnOK()
{
    bool written = true;
    if (isItemChecked(kCheckResetConfirmDelete))
        written = WriteProfileValue(kProfileConfirmDeleteSection, kProfileDontAskStatusKey, QString::number(0));
    displayType_ = isItemChecked(kRadioDisplayTypeDefault) ? kDisplayTypeDefault : kDisplayTypeOther;
    // The write comes before "&& written", so it runs even after an earlier failure, and one
    // failure keeps written false.
    written =
        WriteProfileValue(kProfilePreferenceSection, kProfileCfgDisplayTypeKey, QString::number(displayType_)) && written;
    if (isItemChecked(kCheckResetShowSplash))
        written = WriteProfileValue(kProfilePreferenceSection, kProfileShowSplashKey, QString::number(1)) && written;
    // Stays empty when every write succeeded, so the caller tells the user nothing.
    notRemembered_ = written ? QString() : FormatLangString(kStringNotRemembered, GetProfilePath());
    EndDialog(IDOK);
}
