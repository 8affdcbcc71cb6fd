// Every digits-only field of the templates (the number flag), in the window the program builds
// for it and with the length its page gives it: a key or a paste past that length and a drop of
// what is no number are refused with a notice at the field and leave it as it was; a pasted
// number loses the blanks and line end around it; a drop onto a field without the focus speaks
// as a keystroke does.
#include "../channel/ChannelPageFixture.h"
#include "../protocol/ModbusPageSupport.h"
#include "CDialogBase.h"
#include "CExternalDeviceSettingDlg.h"
#include "CResourceCreateMultiTagDlg.h"
#include "CResourceInternalVariable.h"
#include "DialogTemplate.h"
#include "InputNotice.h"
#include "LanguagePack.h"
#include "ListSweepFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using FieldKey = std::pair<unsigned, int>; // template id, control id

// Every control of the language pack's templates that has the number flag.
std::set<FieldKey> digitsOnlyFieldsOfTheTemplates()
{
    std::set<FieldKey> fields;
    const QDir folder(LanguagePack::ResourcePath(QStringLiteral("lang/dialogs")));
    for (const QString& file : folder.entryList(QDir::Files)) {
        const unsigned templateId = QFileInfo(file).completeBaseName().toUInt();
        const std::optional<DialogTemplate> parsed = LoadDialogTemplate(templateId);
        if (!parsed) {
            ADD_FAILURE() << "template " << file.toStdString() << " does not load";
            continue;
        }
        for (const ControlTemplate& control : parsed->controls) {
            if (control.has(ControlFlag::NumberOnly))
                fields.insert({templateId, control.id});
        }
    }
    return fields;
}

// A page of the page table shown over the harness project, and the dialog it opens where that
// dialog holds digits-only fields; the page's tabs are inside the page.
struct Window {
    const char* name;
    int formId;
    std::function<void(CDataCenter&)> prepare;
    std::function<std::unique_ptr<CDialogBase>(CPropertyUIDialog&, CDataCenter&)> openDialog;
    std::function<TreeNodeInfo()> node = nullptr; // a module's page: its slot's node
};

bool buildEveryModule(CDataCenter& model)
{
    return ChannelFixture::BuildEveryModuleProject(model);
}

const Window kWindows[] = {
    {"Internal Variables", 1500, nullptr,
     [](CPropertyUIDialog& page, CDataCenter&) -> std::unique_ptr<CDialogBase> {
         return std::make_unique<CResourceCreateMultiTagDlg>(dynamic_cast<CResourceInternalVariable&>(page));
     }},
    {"Modbus Master", 105, [](CDataCenter& model) { EXPECT_TRUE(ModbusPageSupport::AddEthernetMeter(model)); },
     [](CPropertyUIDialog& page, CDataCenter& model) -> std::unique_ptr<CDialogBase> {
         return std::make_unique<CExternalDeviceSettingDlg>(model, 0, &page);
     }},
    {"Modbus Slave", 117, nullptr, nullptr},
    {"TAVO Tags", 132, nullptr, nullptr},
    {"Time", 133, nullptr, nullptr},
    {"SMTP Servers", 125, nullptr, nullptr},
    {"Cellular", 207, nullptr, nullptr},
    {"Data Logging", 114, nullptr, nullptr},
    {"High-Speed Data Logging", 136, nullptr, nullptr},
    {"Digital Input", 201, [](CDataCenter& model) { EXPECT_TRUE(buildEveryModule(model)); }, nullptr,
     [] { return ChannelFixture::NodeOf(ChannelFixture::kDI, 16, 6); }},
    {"Digital Input/Output", 203, [](CDataCenter& model) { EXPECT_TRUE(buildEveryModule(model)); }, nullptr,
     [] { return ChannelFixture::NodeOf(ChannelFixture::kDIO, 16, 9); }},
};

// The window's digits-only fields by template and control id: the built controls of the window
// and of every template built inside it (tabs).
std::map<FieldKey, QLineEdit*> digitsOnlyFieldsIn(QWidget& window)
{
    std::map<FieldKey, QLineEdit*> fields;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* widget : widgets) {
        const auto* controls = dynamic_cast<const DialogControls*>(widget);
        const DialogTemplate* built = controls ? controls->dialogTemplate() : nullptr;
        if (!built)
            continue;
        for (const ControlTemplate& control : built->controls) {
            if (control.has(ControlFlag::NumberOnly))
                fields[{controls->templateId(), control.id}] = qobject_cast<QLineEdit*>(controls->control(control.id));
        }
    }
    return fields;
}

// The tab the field is on brought to the front and its window made the active one. A field its
// page enables only after a choice elsewhere (a check box, a radio button, a port) is enabled
// here directly: what is swept is the field's own rule.
bool bringForward(QLineEdit& field)
{
    for (QWidget* child = &field; child->parentWidget(); child = child->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
            stack->setCurrentWidget(child);
    }
    QWidget* window = field.window();
    window->show();
    window->activateWindow();
    for (int tries = 0; tries < 50 && !window->isActiveWindow(); ++tries)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    for (QWidget* widget = &field; widget != window; widget = widget->parentWidget())
        widget->setEnabled(true);
    return window->isActiveWindow() && field.isVisible() && field.isEnabled();
}

const QString kOnlyNumber = QStringLiteral("You can only type a number here.");

QString tooManyDigits(int limit)
{
    return QStringLiteral("You can type at most %1 digits here.").arg(limit);
}

enum class Entry { Key, Paste, Drop };

struct Case {
    std::string name;
    QString before; // the field's text, set as its page sets it
    bool selectAll; // otherwise the cursor at the end
    Entry entry;
    QString input;
    QString after;
    QString notice; // empty: none shown
};

// The cases at the field's length limit, one step past it, and with a copied cell's blanks.
std::vector<Case> casesAt(int limit)
{
    const QString full(limit, u'9');
    const QString oneTooMany(limit + 1, u'1');
    const QString lastDigitFree = full.left(limit - 1);
    return {
        {"a key past the limit", full, false, Entry::Key, "7", full, tooManyDigits(limit)},
        {"a key over the selected full field", full, true, Entry::Key, "7", "7", {}},
        {"a paste with a line end", "5", true, Entry::Paste, "502\n", "502", {}},
        {"a paste with CR LF", "5", true, Entry::Paste, "502\r\n", "502", {}},
        {"a paste with a leading blank", "5", true, Entry::Paste, " 502", "502", {}},
        {"a paste between a tab and a blank", "5", true, Entry::Paste, "\t502 ", "502", {}},
        {"a paste of the limit's length with a line end", "5", true, Entry::Paste, full + u'\n', full, {}},
        {"a paste one digit past the limit", "5", true, Entry::Paste, oneTooMany, "5", tooManyDigits(limit)},
        {"a paste at the cursor one digit past the limit", lastDigitFree, false, Entry::Paste, "12", lastDigitFree,
         tooManyDigits(limit)},
        {"a paste of blanks only", "5", true, Entry::Paste, " \n", "5", kOnlyNumber},
        {"a paste of digits and a letter", "5", true, Entry::Paste, "1a", "5", kOnlyNumber},
        {"a drop of 7a", "5", false, Entry::Drop, "7a", "5", kOnlyNumber},
        {"a drop of 42", "", false, Entry::Drop, "42", "42", {}},
        {"a drop of a number with a line end", "", false, Entry::Drop, "42\n", "42", {}},
        {"a drop onto the full field", full, false, Entry::Drop, "4", full, tooManyDigits(limit)},
    };
}

// A drag of the text from elsewhere let go over the middle of the field.
void dropOnto(QLineEdit& field, const QString& text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(field.width() / 2, field.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &drop);
}

void enter(QLineEdit& field, const Case& c)
{
    switch (c.entry) {
    case Entry::Key:
        TypeText(field, c.input);
        break;
    case Entry::Paste:
        QApplication::clipboard()->setText(c.input);
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        break;
    case Entry::Drop:
        dropOnto(field, c.input);
        break;
    }
}

void runCase(QLineEdit& field, const Case& c)
{
    SCOPED_TRACE(c.name);
    field.setText(c.before);
    if (c.selectAll)
        field.selectAll();
    if (InputNotice* old = InputNotice::Of(field))
        old->hide();
    if (c.entry == Entry::Drop) {
        field.clearFocus();
        ASSERT_FALSE(field.hasFocus());
    } else {
        field.setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(field.hasFocus());
    }

    enter(field, c);

    EXPECT_EQ(field.text().size(), c.after.size());
    EXPECT_EQ(field.text(), c.after);
    const InputNotice* notice = InputNotice::Of(field);
    const bool shown = notice && notice->isVisible();
    EXPECT_EQ(shown ? notice->text() : QString(), c.notice);
    if (shown) {
        const QRect at(field.mapToGlobal(QPoint(0, 0)), field.size());
        EXPECT_LE(std::abs(notice->geometry().top() - at.bottom()), 2) << "below the field";
        EXPECT_EQ(notice->geometry().left(), at.left());
    }
}

using TableHarness = ListSweep::TablePageHarness;

TEST(DigitsOnlyFieldsSweepTest, EveryDigitsOnlyFieldRefusesWhatItCannotHoldWithANoticeAndTrimsAPastedNumber)
{
    const std::set<FieldKey> templateFields = digitsOnlyFieldsOfTheTemplates();
    ASSERT_FALSE(templateFields.empty());
    std::set<FieldKey> swept;
    for (const Window& kind : kWindows) {
        SCOPED_TRACE(kind.name);
        TableHarness harness(kind.formId);
        if (kind.prepare)
            kind.prepare(harness.model());
        harness.Show(kind.node ? kind.node() : NodeFor(kind.formId, QString::fromUtf8(kind.name)));
        std::unique_ptr<CDialogBase> dialog;
        if (kind.openDialog) {
            dialog = kind.openDialog(harness.page(), harness.model());
            ASSERT_TRUE(dialog->Create());
        }
        std::map<FieldKey, QLineEdit*> fields = digitsOnlyFieldsIn(harness.page());
        if (dialog)
            fields.merge(digitsOnlyFieldsIn(*dialog));
        for (const auto& [key, field] : fields) {
            SCOPED_TRACE("template " + std::to_string(key.first) + ", control " + std::to_string(key.second));
            ASSERT_NE(field, nullptr) << "not an edit";
            ASSERT_TRUE(bringForward(*field)) << "the field cannot be reached";
            for (const Case& c : casesAt(field->maxLength()))
                runCase(*field, c);
            swept.insert(key);
        }
    }
    std::vector<FieldKey> unswept;
    std::set_difference(templateFields.begin(), templateFields.end(), swept.begin(), swept.end(),
                        std::back_inserter(unswept));
    for (const FieldKey& key : unswept)
        ADD_FAILURE() << "no window of the sweep holds template " << key.first << ", control " << key.second;
}

} // namespace
