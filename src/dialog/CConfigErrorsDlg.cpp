/*
 * A dialog that lists module and error-code pairs under a heading and closes on its OK button. Its
 * size is capped at kMostOfTheDialog percent, measured against the parent, or against itself when
 * it has no parent.
 */
#include "CConfigErrorsDlg.h"

#include "CListCtrlEx.h"
#include "ColumnWidthFit.h"
#include "DeviceDialogIds.h"
#include "FieldNames.h"
#include "LanguagePack.h"
#include "MessageBoxService.h"
#include "ScreenFit.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int kMostOfTheDialog = 90; // percent of the screen

} // namespace

CConfigErrorsDlg::CConfigErrorsDlg(const QString& heading, const std::vector<std::pair<QString, std::uint32_t>>& errors,
                                   QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromLatin1(kProgramCaption));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(heading, this);
    // Plain text, so markup characters in the heading show as typed.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    list_ = new CListCtrlEx(this);
    list_->InsertColumn(0, LoadLangString(kStringModuleColumn), 0);
    list_->InsertColumn(1, LoadLangString(kStringErrorCodeColumn), 0);
    QList<QStringList> rows;
    // One row per pair with the code in decimal, added to the list in a single AppendItems call.
    for (const auto& [module, code] : errors)
        rows.append({module, QString::number(code)});
    list_->AppendItems(rows);
    // The module column gets twice the share of the error-code column.
    FitColumnsToWidth(*list_, {{.share = 2}, {.share = 1}});
    layout->addWidget(list_);
    TieFieldName(*label, *list_); // the heading names the list for screen readers
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // The list scrolls rather than the box growing past the screen.
    const QWidget& onScreen = parent ? *parent : *this;
    setMaximumSize(ScreenShareWidth(onScreen, kMostOfTheDialog), ScreenShareHeight(onScreen, kMostOfTheDialog));
}
