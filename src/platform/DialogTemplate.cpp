/*
 * Parses dialog template source into a DialogTemplate and loads templates from the language pack.
 * DialogParser uses TemplateSource to split the text into lines. It reads the first line as the
 * "dialog" line and every later line as a "control" line, in order, and rejects any setting key
 * not in a fixed list. It records the source line of each control, then checks group box
 * references last. The type and flag tables map source words to enum values.
 */
#include "DialogTemplate.h"

#include "LanguagePack.h"

#include <QSet>

#include <array>
#include <utility>

namespace {

// Upper bounds passed to TemplateSource's Number and Setting for ids, grid indexes and spans, and
// size hints.
constexpr int kMaxControlId = 65535;
constexpr int kMaxGridIndex = 99;
constexpr int kMaxSize = 4000;
constexpr const char* kDialogKeyword = "dialog";
constexpr const char* kControlKeyword = "control";
constexpr const char* kDialogFolder = "lang/dialogs/";
constexpr const char* kDialogSuffix = ".dlg";
constexpr const char* kTableFlag = "table";

// Searched in both directions. ControlTypeFromName returns the first matching word, and
// ControlTypeName returns an empty string for a type that is not listed.
constexpr std::array<std::pair<ControlType, const char*>, 19> kTypeNames{{
    {ControlType::Static, "static"},
    {ControlType::Edit, "edit"},
    {ControlType::MultiLineEdit, "multiedit"},
    {ControlType::MenuEdit, "menuedit"},
    {ControlType::Button, "button"},
    {ControlType::CheckBox, "check"},
    {ControlType::Radio, "radio"},
    {ControlType::GroupBox, "group"},
    {ControlType::DropList, "droplist"},
    {ControlType::DropDown, "dropdown"},
    {ControlType::List, "list"},
    {ControlType::Tree, "tree"},
    {ControlType::Tab, "tab"},
    {ControlType::IPAddress, "ip"},
    {ControlType::Spin, "spin"},
    {ControlType::Progress, "progress"},
    {ControlType::Hyperlink, "hyperlink"},
    {ControlType::ColorStatic, "colorstatic"},
    {ControlType::Picture, "picture"},
}};

// flagFromName returns 0 for an unknown word, so no flag here may have the value 0.
constexpr std::array<std::pair<unsigned, const char*>, 6> kFlagNames{{
    {ControlFlag::Disabled, "disabled"},
    {ControlFlag::Hidden, "hidden"},
    {ControlFlag::ReadOnly, "readonly"},
    {ControlFlag::NumberOnly, "number"},
    {ControlFlag::Password, "password"},
    {ControlFlag::DefaultButton, "default"},
}};

// Settings the "dialog" line may carry. Any other key fails the parse.
const QStringList kDialogKeys{QStringLiteral("text"), QStringLiteral("string"), QStringLiteral("width"),
                              QStringLiteral("height")};
// Settings a "control" line may carry. row and col are also required by readPlacement.
const QStringList kControlKeys{QStringLiteral("text"), QStringLiteral("string"),  QStringLiteral("row"),
                               QStringLiteral("col"),  QStringLiteral("rowspan"), QStringLiteral("colspan"),
                               QStringLiteral("in"),   QStringLiteral("group"),   QStringLiteral("image"),
                               QStringLiteral("name")};

// Fails on the first key not in known, so a misspelt key such as "colspn" is reported instead of
// being ignored.
bool onlyKnownKeys(TemplateSource& source, const TemplateLine& line, const QStringList& known)
{
    for (auto it = line.settings.constBegin(); it != line.settings.constEnd(); ++it) {
        if (!known.contains(it.key()))
            return source.Fail(line, QStringLiteral("unknown setting '%1'").arg(it.key()));
    }
    return true;
}

class DialogParser {
public:
    DialogParser(const QString& sourceName, DialogTemplate& out) : source_(sourceName), out_(out) {}

    bool Parse(const QString& text)
    {
        QList<TemplateLine> lines;
        if (!source_.Split(text, lines))
            return false;
        // An empty source, or one whose first line is not "dialog", fails before anything is read.
        if (lines.isEmpty() || lines.first().keyword() != QLatin1String(kDialogKeyword))
            return source_.Fail(QStringLiteral("the first line must be 'dialog <id> ...'"));
        if (!readDialog(lines.first()))
            return false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].keyword() != QLatin1String(kControlKeyword))
                return source_.Fail(lines[i], QStringLiteral("unknown keyword '%1'").arg(lines[i].keyword()));
            if (!readControl(lines[i]))
                return false;
        }
        // Runs only after every control has been read, using the source lines kept in lines_.
        return checkGroupBoxes();
    }

    const QString& error() const { return source_.error(); }

private:
    bool readDialog(const TemplateLine& line)
    {
        if (line.words.size() < 2)
            return source_.Fail(line, QStringLiteral("expected 'dialog <id>' and settings"));
        // words[0] is "dialog" and words[1] the id. Every later word must be "table", so a
        // repeated "table" just sets the flag again.
        for (qsizetype i = 2; i < line.words.size(); ++i) {
            if (line.words[i] != QLatin1String(kTableFlag))
                return source_.Fail(line, QStringLiteral("unknown flag '%1'").arg(line.words[i]));
            out_.tableOfFields = true;
        }
        const auto id = source_.Number(line, 1, "the template id", 1, kMaxControlId);
        if (!id || !onlyKnownKeys(source_, line, kDialogKeys))
            return false;
        const auto caption = ReadTemplateText(source_, line);
        // The -1 default makes sizeHint invalid when a side is missing. For example, width=600
        // with no height gives QSize(600, -1).
        const auto width = source_.Setting(line, QStringLiteral("width"), -1, 1, kMaxSize);
        const auto height = source_.Setting(line, QStringLiteral("height"), -1, 1, kMaxSize);
        if (!caption || !width || !height)
            return false;
        out_.id = static_cast<unsigned>(*id);
        out_.caption = *caption;
        out_.sizeHint = QSize(*width, *height);
        return true;
    }

    bool readControl(const TemplateLine& line)
    {
        if (line.words.size() < 3)
            return source_.Fail(line, QStringLiteral("expected 'control <id> <type>' and settings"));
        ControlTemplate control;
        // The range starts at kNoControlId, so 0 passes it and is rejected just below. Valid ids
        // are -1 and 1 to 65535, and 0 stays the id DialogControls treats as no control.
        const auto id = source_.Number(line, 1, "the control id", kNoControlId, kMaxControlId);
        if (!id || !onlyKnownKeys(source_, line, kControlKeys))
            return false;
        if (*id == 0)
            return source_.Fail(line, QStringLiteral("the control id must be -1 or from 1 to %1").arg(kMaxControlId));
        control.id = *id;
        const auto type = ControlTypeFromName(line.words[2]);
        if (!type)
            return source_.Fail(line, QStringLiteral("unknown control type '%1'").arg(line.words[2]));
        control.type = *type;
        // Flags are the words after "control <id> <type>", ORed together, so a repeated flag
        // changes nothing.
        if (!readFlags(line, control) || !readPlacement(line, control))
            return false;
        const auto text = ReadTemplateText(source_, line);
        // group= and image= default to 0, meaning no radio group and no picture.
        const auto radioGroup = source_.Setting(line, QStringLiteral("group"), 0, 0, kMaxControlId);
        const auto image = source_.Setting(line, QStringLiteral("image"), 0, 0, kMaxControlId);
        if (!text || !radioGroup || !image)
            return false;
        control.text = *text;
        control.radioGroup = *radioGroup;
        control.imageId = static_cast<unsigned>(*image);
        control.name = line.settings.value(QStringLiteral("name"));
        // Any number of controls may use -1, but every other id must be unique within the
        // template.
        if (control.id != kNoControlId) {
            if (ids_.contains(control.id))
                return source_.Fail(line, QStringLiteral("control id %1 used twice").arg(control.id));
            ids_.insert(control.id);
        }
        // Kept index for index with out_.controls, so checkGroupBoxes can name the source line of
        // a bad control.
        lines_.append(line.number);
        out_.controls.append(control);
        return true;
    }

    bool readPlacement(const TemplateLine& line, ControlTemplate& control)
    {
        // Presence is checked first because Setting's default of 0 would otherwise hide a missing
        // row or column.
        if (!line.settings.contains(QStringLiteral("row")) || !line.settings.contains(QStringLiteral("col")))
            return source_.Fail(line, QStringLiteral("row= and col= are required"));
        const auto row = source_.Setting(line, QStringLiteral("row"), 0, 0, kMaxGridIndex);
        const auto column = source_.Setting(line, QStringLiteral("col"), 0, 0, kMaxGridIndex);
        const auto rowSpan = source_.Setting(line, QStringLiteral("rowspan"), 1, 1, kMaxGridIndex);
        const auto columnSpan = source_.Setting(line, QStringLiteral("colspan"), 1, 1, kMaxGridIndex);
        // The default 0 means the dialog's own grid. An explicit value has a minimum of 1.
        const auto groupBox = source_.Setting(line, QStringLiteral("in"), 0, 1, kMaxControlId);
        if (!row || !column || !rowSpan || !columnSpan || !groupBox)
            return false;
        control.row = *row;
        control.column = *column;
        control.rowSpan = *rowSpan;
        control.columnSpan = *columnSpan;
        control.groupBoxId = *groupBox;
        return true;
    }

    bool readFlags(const TemplateLine& line, ControlTemplate& control)
    {
        for (qsizetype i = 3; i < line.words.size(); ++i) {
            // An unknown word yields 0 and fails the parse.
            const unsigned flag = flagFromName(line.words[i]);
            if (flag == 0)
                return source_.Fail(line, QStringLiteral("unknown flag '%1'").arg(line.words[i]));
            control.flags |= flag;
        }
        return true;
    }

    static unsigned flagFromName(const QString& name)
    {
        for (const auto& [flag, word] : kFlagNames) {
            if (name == QLatin1String(word))
                return flag;
        }
        return 0;
    }

    // A control placed in a group box must name an earlier group box of this template.
    bool checkGroupBoxes()
    {
        // Only group boxes seen so far count, so a control must come after its group box. For
        // example, a control with in=5 placed above "control 5 group" fails. A group box with id
        // -1 can never be named.
        QSet<int> groupBoxes;
        for (qsizetype i = 0; i < out_.controls.size(); ++i) {
            const ControlTemplate& control = out_.controls[i];
            if (control.groupBoxId != 0 && !groupBoxes.contains(control.groupBoxId)) {
                // A line carrying only its number is enough for Fail to name the source line.
                TemplateLine line;
                line.number = lines_[i];
                return source_.Fail(line, QStringLiteral("in=%1 names no group box above").arg(control.groupBoxId));
            }
            if (control.type == ControlType::GroupBox && control.id != kNoControlId)
                groupBoxes.insert(control.id);
        }
        return true;
    }

    TemplateSource source_;
    DialogTemplate& out_;
    QSet<int> ids_;
    QList<int> lines_; // source line of each control
};

} // namespace

std::optional<ControlType> ControlTypeFromName(const QString& name)
{
    for (const auto& [type, word] : kTypeNames) {
        if (name == QLatin1String(word))
            return type;
    }
    return std::nullopt;
}

QString ControlTypeName(ControlType type)
{
    for (const auto& [known, word] : kTypeNames) {
        if (known == type)
            return QString::fromLatin1(word);
    }
    return {};
}

const ControlTemplate* DialogTemplate::control(int controlId) const
{
    for (const ControlTemplate& c : controls) {
        // kNoControlId never matches, so asking for -1 gives nullptr even though several controls
        // may carry it. Otherwise the first control with the id is returned.
        if (c.id == controlId && controlId != kNoControlId)
            return &c;
    }
    return nullptr;
}

bool ParseDialogTemplate(const QString& text, const QString& sourceName, DialogTemplate& out, QString& error)
{
    // Parses into a local template, so out is left unchanged when parsing fails.
    DialogTemplate parsed;
    DialogParser parser(sourceName, parsed);
    if (!parser.Parse(text)) {
        error = parser.error();
        return false;
    }
    out = std::move(parsed);
    return true;
}

QString DialogTemplatePath(unsigned templateId)
{
    // For example, id 135 gives "lang/dialogs/135.dlg", which LanguagePack::ResourcePath resolves.
    return LanguagePack::ResourcePath(QLatin1String(kDialogFolder) + QString::number(templateId) +
                                      QLatin1String(kDialogSuffix));
}

std::optional<DialogTemplate> LoadDialogTemplate(unsigned templateId, QString* error)
{
    // Reading, parsing and error reporting go through LoadPackTemplate with this path and
    // ParseDialogTemplate.
    return LoadPackTemplate<DialogTemplate>("dialog template", templateId, DialogTemplatePath(templateId),
                                            ParseDialogTemplate, error);
}
