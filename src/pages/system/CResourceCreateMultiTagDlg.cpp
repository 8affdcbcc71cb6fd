#include "CResourceCreateMultiTagDlg.h"

#include "CDataCenter.h"
#include "CResourceInternalVariable.h"
#include "LanguagePack.h"
#include "Validation.h"
#include "ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

using namespace MultiTagIds;

namespace {

// A letter, then word characters: up to 31 characters in all.
const QString kNamePattern = QStringLiteral("^[A-Za-z]\\w");
constexpr quint16 kNameMaxLength = 31;
// Each number field takes one digit more than its range needs, so a number past the range is
// named by the range check (1000 as a quantity) rather than cut to fit (100).
constexpr int kStartDigits = 5;
constexpr int kQuantityDigits = 4;

} // namespace

CResourceCreateMultiTagDlg::CResourceCreateMultiTagDlg(CResourceInternalVariable& page)
    : CDialogBase(kTemplate, &page), page_(page)
{}

bool CResourceCreateMultiTagDlg::OnInitDialog()
{
    const std::pair<int, int> limits[] = {{kEditPrefix, kPartLimit},
                                          {kEditSuffix, kPartLimit},
                                          {kEditQuantity, kQuantityDigits},
                                          {kEditStart, kStartDigits}};
    for (const auto& [id, limit] : limits) {
        if (auto* edit = item<QLineEdit>(id))
            edit->setMaxLength(limit);
    }
    // The batch the page's fields were typed for: its data type, name, quantity and start.
    if (auto* combo = item<QComboBox>(kComboDataType)) {
        combo->addItems(page_.DataTypeNames());
        combo->setCurrentIndex(combo->count() > 0 ? std::clamp(page_.SelectedDataTypeIndex(), 0, combo->count() - 1)
                                                  : -1);
    }
    const CResourceInternalVariable::TypedBatch typed = page_.GetTypedBatch();
    setItemText(kEditPrefix, typed.name);
    setItemText(kEditQuantity, typed.quantity);
    setItemText(kEditStart, typed.start);
    onChanged(kComboDataType, [this] { OnDataTypeChanged(); });
    typed_.Watch();
    return true;
}

void CResourceCreateMultiTagDlg::OnDataTypeChanged()
{
    const auto* combo = item<QComboBox>(kComboDataType);
    page_.SelectDataType(combo ? std::max(combo->currentIndex(), 0) : 0);
    setItemText(kEditPrefix, page_.GetDefaultName());
}

ValidationReport CResourceCreateMultiTagDlg::InputErrors() const
{
    const QString prefix = itemText(kEditPrefix);
    const QString suffix = itemText(kEditSuffix);
    ValidationReport report;
    QString message;
    const QString name = prefix + suffix;
    // The lines about the name go to the field it starts in: the pattern rules its first character.
    QWidget* nameStart = control(prefix.isEmpty() ? kEditSuffix : kEditPrefix);
    if (!name.isEmpty() && !ValidateInputData(QStringLiteral("Name"), name, kNameMaxLength, kNamePattern, message))
        report.Add(message, nameStart);
    if (prefix.size() + suffix.size() > kNamePartsLimit)
        report.Add(LoadLangString(kStringNamesTooLong), nameStart);
    const QString start = itemText(kEditStart);
    if (start.isEmpty())
        report.Add(QStringLiteral("Start Number is empty!"), control(kEditStart));
    else if (CheckEditRange(start, 0, kStartMaximum, message, QStringLiteral("Start")) != kS_OK)
        report.Add(message, control(kEditStart));
    if (CheckEditRange(itemText(kEditQuantity), kQuantityMinimum, kQuantityMaximum, message,
                       QStringLiteral("Quantity")) != kS_OK)
        report.Add(message, control(kEditQuantity));
    return report;
}

QStringList CResourceCreateMultiTagDlg::BatchNames() const
{
    const QString prefix = itemText(kEditPrefix);
    const QString suffix = itemText(kEditSuffix);
    const int start = itemText(kEditStart).toInt();
    const int quantity = itemText(kEditQuantity).toInt();
    QStringList names;
    for (int j = 0; j < quantity; ++j)
        names << prefix + QString::number(start + j) + suffix;
    return names;
}

void CResourceCreateMultiTagDlg::OnCreate()
{
    if (InputErrors().ShowIfAny())
        return;
    const CDataCenter* model = page_.GetDataCenter();
    if (!model)
        return;
    const QStringList names = BatchNames();
    const bool allFree = std::all_of(names.begin(), names.end(),
                                     [model](const QString& name) { return model->IsTagNameFree(name) != 0; });
    if (!allFree) {
        // The names are the prefix's: a taken one is mended there first.
        ShowFieldRefusal(LoadLangString(kStringNameTaken), control(kEditPrefix));
        return;
    }
    for (const QString& name : names)
        page_.AddVariable(name);
    EndDialog(IDOK);
}
