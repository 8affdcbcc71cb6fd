#include "RichProject.h"

#include "CDataCenter.h"
#include "FilledProject.h"
#include "FullServiceModel.h"
#include "TypeIds.h"

#include <QFileInfo>

namespace {

// The services' made-up tags name no channel of the project, so a reader would find no type for
// them: they become user registers of the value type they claim (signed 32-bit), whose fields a
// reader takes from the register type alone.
constexpr int kMadeUpTagType = RegisterType::Base + 4;
const QString kMadeUpTagAlias = QStringLiteral("IR_LONG");

bool isMadeUp(const TagRecord& tag)
{
    for (int i = 0; i < FullServiceModel::kTagCount; ++i) {
        if (tag.TagName == FullServiceModel::TagName(i) && tag.ResID == FullServiceModel::TagAddress(i))
            return true;
    }
    return false;
}

// Every tag gets the fields a reader of the file derives from its type and address, keeping its
// uses and its TAVO settings: the file written is then the file a save of it writes again.
void giveTagsTheirReadFields(CDataCenter& model)
{
    for (size_t position = 0; position < model.Tags.size(); ++position) {
        TagRecord tag = model.Tags[position];
        const bool madeUp = isMadeUp(tag);
        const int type = madeUp ? kMadeUpTagType : tag.ChannelTypeId;
        int code = 0, second = 0, direction = 0;
        model.LookupTagDefinitionFields(tag.ResID, type, code, second, direction);
        const TagRecord kept = tag;
        tag.Construct(kept.TagName, kept.SecondText, madeUp ? kMadeUpTagAlias : kept.ChannelTypeAlias, type, kept.ResID,
                      direction, code, second);
        tag.RelatedServices = kept.RelatedServices;
        tag.PublishToTavo = kept.PublishToTavo;
        tag.Tavo = kept.Tavo;
        model.Tags.Replace(position, std::move(tag));
    }
}

// The pushed tags take their TAVO uses as the TAVO tags page gives them.
void pushTavoTagsAsThePageDoes(CDataCenter& model)
{
    std::vector<TagRecord> pushed;
    for (const TagRecord& tag : model.Tags) {
        if (tag.PublishToTavo)
            pushed.push_back(tag);
    }
    model.ReplaceTavoPushedTags(pushed);
}

} // namespace

bool BuildRichProject(CDataCenter& model)
{
    if (!FilledProject::BuildLargestProject(model))
        return false;
    FullServiceModel::FillEveryService(model);
    giveTagsTheirReadFields(model);
    pushTavoTagsAsThePageDoes(model);
    return true;
}

bool WriteRichProject(const QString& path)
{
    CDataCenter model;
    if (!BuildRichProject(model))
        return false;
    model.ProjectName = QFileInfo(path).completeBaseName(); // as Save As names it
    return model.SaveProject(path);
}
