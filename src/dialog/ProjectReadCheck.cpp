#include "ProjectReadCheck.h"

#include "CDataCenter.h"
#include "CProjectLoader.h"
#include "DefaultSettingsCheck.h"
#include "MessageBoxService.h"
#include "TextFormat.h"

#include <QFile>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>

namespace {

constexpr unsigned kStringNotWellFormed = 9949;

// The parser's words for a file that is no well-formed XML (the loader only traces them), such as
// one a broken send left cut off; empty when it parses.
QString parseFailure(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    pugi::xml_document document;
    // In place, as the loader parses: the offset is then the byte's own.
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), static_cast<size_t>(bytes.size()));
    if (parsed)
        return {};
    return FormatLangString(kStringNotWellFormed, QString::fromUtf8(parsed.description()),
                            QString::number(parsed.offset));
}

// What the loader would have shown while it reads the file: its words become the reason, and no
// question it might ask is taken as agreed to.
class CollectedBoxes : public IMessageBoxService {
public:
    CollectedBoxes() : previous_(SetMessageBoxService(this)) {}
    ~CollectedBoxes() override { SetMessageBoxService(previous_); }
    CollectedBoxes(const CollectedBoxes&) = delete;
    CollectedBoxes& operator=(const CollectedBoxes&) = delete;

    int Show(const QString& text, const QString&, unsigned) override
    {
        texts_.append(text);
        return IDCANCEL;
    }
    const QStringList& texts() const { return texts_; }

private:
    IMessageBoxService* previous_;
    QStringList texts_;
};

} // namespace

ProjectReadCheck ProjectReadCheck::Of(const QString& path)
{
    ProjectReadCheck check;
    // Without the settings file no project opens: that says nothing of the file read.
    if (const DefaultSettingsCheck settings; !settings.IsUsable()) {
        check.verdict = Verdict::NotChecked;
        check.reason = settings.RefusalMessage(DefaultSettingsCheck::Action::Open);
        return check;
    }
    const auto model = std::make_unique<CDataCenter>();
    CProjectLoader loader(*model);
    CollectedBoxes shown;
    if (loader.LoadProject(path, 0) >= 0)
        return check;
    check.verdict = Verdict::NotAProject;
    QStringList reasons = shown.texts();
    if (!loader.Refusal().isEmpty())
        reasons.append(loader.Refusal());
    if (reasons.isEmpty())
        reasons.append(parseFailure(path));
    reasons.removeAll(QString());
    check.reason = reasons.join(u'\n');
    return check;
}
