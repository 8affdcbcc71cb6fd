// Opening a project file: version check, placing the stored slots' templates, reading the groups.
#include "CProjectLoader.h"

#include "CDataCenter.h"
#include "CTemplatePlacer.h"
#include "CXMLParser.h"
#include "DefaultSettingsCheck.h"
#include "DeviceConfigurationNames.h"
#include "DeviceFileIO.h"
#include "DeviceFileNames.h"
#include "FileNumbers.h"
#include "ITemplatePlacerObserver.h"
#include "LanguagePack.h"
#include "LanguageStringIds.h"
#include "MessageBoxService.h"
#include "PassedOver.h"
#include "ProjectFileNames.h"
#include "ResultCodes.h"
#include "ScrambledValues.h"
#include "SlotElements.h"
#include "SystemInformationNames.h"
#include "TextConversion.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "TypeIds.h"
#include "UnreadGroup.h"

#include <QDir>

#include <algorithm>
#include <array>
#include <new>
#include <set>

namespace Name = ProjectFile::Name;
namespace Text = ProjectFile::Text;

namespace {

constexpr int kCpuSlot = 0;
constexpr int kCurrentVersion = 1;
constexpr int kOlderVersion = 0;
const QString& kProgramConfigVersion = DeviceFile::Name::ProjectFileVersion;

using VersionTriple = std::array<int, 3>; // major, minor, patch

// The text cut at its first two points; what follows the second point is the patch.
VersionTriple ParseVersionTriple(const QString& text)
{
    VersionTriple triple{0, 0, 0};
    const qsizetype firstPoint = text.indexOf(QLatin1Char('.'));
    triple[0] = ParseLeadingInt(QStringView(text).left(firstPoint < 0 ? text.size() : firstPoint));
    if (firstPoint < 0)
        return triple;
    const qsizetype secondPoint = text.indexOf(QLatin1Char('.'), firstPoint + 1);
    const qsizetype minorEnd = secondPoint < 0 ? text.size() : secondPoint;
    triple[1] = ParseLeadingInt(QStringView(text).mid(firstPoint + 1, minorEnd - firstPoint - 1));
    if (secondPoint >= 0)
        triple[2] = ParseLeadingInt(QStringView(text).mid(secondPoint + 1));
    return triple;
}

QString AttributeOr(IXMLElement* element, const QString& name, const QString& fallback)
{
    IXMLAttribute* attribute = element ? element->GetAttribute(name) : nullptr;
    return attribute ? attribute->GetValue() : fallback;
}

// A template is named by a file name inside RES: nothing that leads out of it or names a drive.
bool IsPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1Char(':')) && !name.contains(QLatin1String(".."));
}

// Why a file is refused, said after "cannot be loaded" (language-pack strings).
constexpr unsigned kStringCpuNotFirst = 59191;      // slot text, module
constexpr unsigned kStringNoSuchSlot = 59192;       // slot text, module
constexpr unsigned kStringSlotTwice = 59193;        // slot text, module
constexpr unsigned kStringSlotUnnamed = 59194;      // element path
constexpr unsigned kStringTemplateUnloaded = 59195; // slot text, module
constexpr unsigned kStringNoElement = 59196;        // element path
constexpr unsigned kStringNoSlots = 59197;          // element path
constexpr unsigned kStringSlotCount = 59198;        // count text, maximum, product
constexpr unsigned kStringGroupUnread = 59199;      // element path
constexpr unsigned kStringNoMemory = 59200;
constexpr unsigned kStringSlotNotTaken = 59201; // slot text, module

// One child of "DeviceConfiguration": the slot it fills (and its text in the file, which the
// refusal names) and the template of its module.
struct StoredSlot {
    int slot = 0;
    QString slotText;
    QString module;
};

// The refusal, or empty when the entry names both.
QString ReadStoredSlot(IXMLElement* entry, StoredSlot& out)
{
    IXMLAttribute* slot = entry->GetAttribute(Name::Result);
    IXMLAttribute* module = entry->GetAttribute(Name::SlotName);
    if (!slot || !module) {
        TraceLog("%s:%d %s lacks its slot number or module name", __FILE__, __LINE__, qUtf8Printable(entry->GetName()));
        return FormatLangString(kStringSlotUnnamed, entry->GetPath());
    }
    out.slotText = slot->GetValue();
    out.slot = FileNumber::Int(FileNumber::Where::Attribute(entry, Name::Result), out.slotText);
    out.module = module->GetValue();
    return {};
}

QString SlotRefusal(unsigned id, const StoredSlot& stored)
{
    TraceLog("%s:%d slot %s of %s cannot be placed here", __FILE__, __LINE__, qUtf8Printable(stored.slotText),
             qUtf8Printable(stored.module));
    return FormatLangString(id, stored.slotText, stored.module);
}

QString TemplateRefusal(const StoredSlot& stored)
{
    return FormatLangString(kStringTemplateUnloaded, stored.slotText, stored.module);
}

// Module slots are 1 to the controller's slot count, and the power slot of the 4100 series.
bool IsModuleSlot(const CDataCenter& model, int slot)
{
    const bool inController =
        (slot >= 1 && slot <= model.MaxSlotCount) || (slot == CTemplatePlacer::kPowerSlot && model.IsSeries4100());
    return inController && static_cast<size_t>(slot) < model.Slots.size();
}

// The file's slots in its order, each with a usable template name: the CPU slot first, then
// module slots of this controller, none twice.
class SlotOrderCheck {
public:
    explicit SlotOrderCheck(const CDataCenter& model) : model_(model) {}

    // The refusal, or empty when the slot may be placed.
    QString Accept(const StoredSlot& stored)
    {
        if (seen_.empty() && stored.slot != kCpuSlot)
            return SlotRefusal(kStringCpuNotFirst, stored);
        if (!seen_.empty() && !IsModuleSlot(model_, stored.slot))
            return SlotRefusal(seen_.contains(stored.slot) ? kStringSlotTwice : kStringNoSuchSlot, stored);
        if (!seen_.insert(stored.slot).second)
            return SlotRefusal(kStringSlotTwice, stored);
        if (!IsPlainFileName(stored.module)) {
            const bool isProduct = stored.slot == kCpuSlot;
            ShowMessageBox(
                FormatLangString(kStringFileNotLoaded,
                                 QDir::toNativeSeparators(CTemplatePlacer::TemplatePath(isProduct, stored.module))));
            return TemplateRefusal(stored);
        }
        return {};
    }

    bool CpuPlaced() const { return !seen_.empty(); }

private:
    const CDataCenter& model_;
    std::set<int> seen_;
};

// The refusal, or empty when the product is placed.
QString PlaceProduct(CDataCenter& model, CTemplatePlacer& placer, IXMLElement* root, const StoredSlot& stored)
{
    const QString& modelName = stored.module;
    if (!placer.LoadResXml(true, modelName))
        return TemplateRefusal(stored);
    const CTemplatePlacer::ProductAttributes product =
        placer.ReadProductAttributes(CTemplatePlacer::TemplateName(true, modelName));
    model.SetSeries4100(product.series4100);
    model.SetCPU35Mode(product.cpu35);
    model.SetMaxSlotCount(product.maxSlotCount);
    model.SetIECMode(product.iec);
    model.SetHSPA(product.hspa);
    model.PortTrunkMode = 0;
    // A 4100-series project keeps the slot count chosen when it was made, which the product must
    // hold: every slot loop of the program runs up to it.
    IXMLAttribute* chosenSlotCount = root->GetAttribute(Name::MaxSlotCount);
    if (model.IsSeries4100() && chosenSlotCount) {
        const int chosen =
            FileNumber::Int(FileNumber::Where::Attribute(root, Name::MaxSlotCount), chosenSlotCount->GetValue());
        if (chosen < 0 || chosen > product.maxSlotCount) {
            TraceLog("%s:%d slot count %d is not one %s holds", __FILE__, __LINE__, chosen, qUtf8Printable(modelName));
            placer.ReleaseTemplate();
            return FormatLangString(kStringSlotCount, chosenSlotCount->GetValue(), product.maxSlotCount, modelName);
        }
        model.SetMaxSlotCount(chosen);
    }
    const bool placed = placer.PlaceTemplate(true, product.productText, kCpuSlot);
    model.SetSlotUsed(kCpuSlot, 1);
    model.SetModType(product.productText);
    placer.ReleaseTemplate();
    return placed ? QString() : TemplateRefusal(stored);
}

// The refusal, or empty when the module is placed.
QString PlaceModule(CDataCenter& model, CTemplatePlacer& placer, const StoredSlot& stored)
{
    if (!placer.LoadResXml(false, stored.module))
        return TemplateRefusal(stored);
    const bool placed = placer.PlaceTemplate(false, CTemplatePlacer::TemplateName(false, stored.module), stored.slot);
    placer.ReleaseTemplate();
    if (!placed)
        return SlotRefusal(kStringSlotNotTaken, stored);
    if (stored.slot != CTemplatePlacer::kPowerSlot)
        model.SetSlotUsed(stored.slot, 1);
    return {};
}

// The model drops the tag uses that name no entry of their service's list; each is named in the
// open's notice: the uses a tag held before and holds no more.
void DropServiceUsesOutsideLists(CDataCenter& model)
{
    std::vector<std::vector<TagServiceLink>> before;
    before.reserve(model.Tags.size());
    for (const TagRecord& tag : model.Tags)
        before.push_back(tag.RelatedServices);
    if (model.DropServiceUsesOutsideLists() == 0)
        return;
    for (size_t i = 0; i < before.size(); ++i) {
        const TagRecord& tag = model.Tags[i];
        for (const TagServiceLink& use : before[i]) {
            if (std::find(tag.RelatedServices.begin(), tag.RelatedServices.end(), use) == tag.RelatedServices.end())
                PassedOver::UseOutsideList(tag.TagName, use.ServiceId, use.ItemIndex);
        }
    }
}

} // namespace

CProjectLoader::CProjectLoader(CDataCenter& model, ITemplatePlacerObserver* observer)
    : model_(model), observer_(observer)
{}

int CProjectLoader::IsToolVersionCurrent(IXMLElement* root)
{
    IXMLElement* toolVersion = root ? root->FindChild(DeviceFile::Name::CfgToolVersion) : nullptr;
    IXMLAttribute* result = toolVersion ? toolVersion->GetAttribute(Name::Result) : nullptr;
    return result && result->GetValue().compare(kProgramConfigVersion, Qt::CaseInsensitive) == 0 ? 1 : 0;
}

int CProjectLoader::IsConfigVersionCurrent(const CDataCenter& model)
{
    return model.ConfigVersion.compare(kProgramConfigVersion, Qt::CaseInsensitive) == 0 ? 1 : 0;
}

int CProjectLoader::CompareConfigVersion(const QString& programVersion, const QString& fileVersion)
{
    if (programVersion.compare(fileVersion, Qt::CaseInsensitive) == 0)
        return kFileVersionEqual;
    return ParseVersionTriple(programVersion) > ParseVersionTriple(fileVersion) ? kFileVersionOlder : kFileVersionNewer;
}

int CProjectLoader::LoadProject(const QString& path, int prompt)
{
    ResetModel();
    refusal_.clear();
    passedOverNotice_.clear();
    contentRead_ = {};
    // Without the defaults the project would be assembled with parts missing or changed.
    if (!DefaultSettingsCheck().IsUsable()) {
        TraceLog("%s:%d project %s not opened: no usable defaults file", __FILE__, __LINE__, qUtf8Printable(path));
        return kE_FAIL;
    }
    // A file too big for memory fails the open like any other unreadable file.
    try {
        return LoadRegularFile(path, prompt);
    } catch (const std::bad_alloc&) {
        TraceLog("%s:%d project %s does not fit in memory", __FILE__, __LINE__, qUtf8Printable(path));
        ResetModel();
        refusal_ = LoadLangString(kStringNoMemory);
        return kE_FAIL;
    }
}

void CProjectLoader::TellPassedOver() const
{
    if (!passedOverNotice_.isEmpty())
        ShowMessageBox(passedOverNotice_, MB_OK | MB_ICONWARNING);
}

int CProjectLoader::LoadRegularFile(const QString& path, int prompt)
{
    // The concrete parser: it tells the bytes it read, which the open hands over.
    CXMLParser parser;
    IXMLElement* root = nullptr;
    ContentDigest read;
    const int loaded = parser.LoadTelling(path, &root, read);
    refusal_ = parser.LoadRefusal();
    if (loaded != kXMLOk || !root) {
        TraceLog("%s:%d project %s not loaded: %d", __FILE__, __LINE__, qUtf8Printable(path), loaded);
        return kE_FAIL;
    }
    const PassedOver::FileScope passedOver;
    const int result = Open(root, prompt);
    parser.Release(root);
    if (result != kS_OK) {
        TraceLog("%s:%d project %s not opened", __FILE__, __LINE__, qUtf8Printable(path));
        ResetModel();
        return kE_FAIL;
    }
    FinishOpen();
    passedOverNotice_ = PassedOver::Notice(path, passedOver.Notes());
    contentRead_ = read;
    return kS_OK;
}

int CProjectLoader::Open(IXMLElement* root, int prompt)
{
    if (!AcceptConfigVersion(root, prompt))
        return kE_FAIL;
    model_.ProjectName = AttributeOr(root, Name::Result, Name::DefaultProjectName);
    if (!PlaceTemplates(root))
        return kE_FAIL;
    model_.SetRESTfulSupported(model_.GetResourceName(ServiceId::RESTfulApi).isEmpty() ? 0 : 1);
    model_.SetDnp3Supported(model_.GetResourceName(ServiceId::Dnp3Outstation).isEmpty() ? 0 : 1);
    model_.AddServiceResources();
    model_.CreateStatusTags(0);
    const ScrambledValues::FileScope secrets;
    const UnreadGroup unread;
    int result = model_.ReadProduct(root);
    if (result != kS_OK)
        refusal_ = FormatLangString(kStringGroupUnread, unread.Path());
    // A password that cannot be read is never taken as another one or as none.
    if (!secrets.Problem().isEmpty()) {
        refusal_ = secrets.Problem();
        result = kE_FAIL;
    }
    model_.MergePendingTags();
    DropServiceUsesOutsideLists(model_);
    model_.SyncModbusSlaveTagTypes();
    return result;
}

bool CProjectLoader::AcceptConfigVersion(IXMLElement* root, int prompt)
{
    model_.ConfigVersion = AttributeOr(root, Name::ConfigVersion, QString());
    if (prompt && !IsToolVersionCurrent(root))
        ShowMessageBox(LoadLangString(kStringToolVersionNotice), MB_OK | MB_ICONINFORMATION);
    switch (CompareConfigVersion(kProgramConfigVersion, model_.ConfigVersion)) {
    case kFileVersionEqual:
        model_.CurrentConfigVersion = kCurrentVersion;
        return true;
    case kFileVersionOlder:
        if (prompt && ShowMessageBox(LoadLangString(kStringConvertOlderFile), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        model_.CurrentConfigVersion = kOlderVersion;
        return true;
    default:
        TraceLog("%s:%d configuration version %s is not this program's", __FILE__, __LINE__,
                 qUtf8Printable(model_.ConfigVersion));
        ShowMessageBox(Text::NewerConfigVersion, MB_OK | MB_ICONERROR);
        return false;
    }
}

bool CProjectLoader::PlaceTemplates(IXMLElement* root)
{
    IXMLElement* product = root->FindChild(Name::Product);
    IXMLElement* devices = product ? product->FindChild(DeviceFile::Name::DeviceConfiguration) : nullptr;
    if (!devices) {
        TraceLog("%s:%d the file holds no device configuration", __FILE__, __LINE__);
        refusal_ = FormatLangString(kStringNoElement, root->GetPath() + u'/' + Name::Product + u'/' +
                                                          DeviceFile::Name::DeviceConfiguration);
        return false;
    }
    CTemplatePlacer placer(model_, observer_);
    SlotOrderCheck order(model_);
    for (IXMLElement* entry : DeviceFile::SlotElementsOf(devices)) {
        StoredSlot stored;
        refusal_ = ReadStoredSlot(entry, stored);
        if (refusal_.isEmpty())
            refusal_ = order.Accept(stored);
        if (refusal_.isEmpty())
            refusal_ = stored.slot == kCpuSlot ? PlaceProduct(model_, placer, root, stored)
                                               : PlaceModule(model_, placer, stored);
        if (!refusal_.isEmpty())
            return false;
    }
    if (!order.CpuPlaced()) {
        TraceLog("%s:%d the device configuration names no CPU slot", __FILE__, __LINE__);
        refusal_ = FormatLangString(kStringNoSlots, devices->GetPath());
    }
    return order.CpuPlaced();
}

void CProjectLoader::FinishOpen()
{
    if (!observer_)
        return;
    // The pages take the read model, the tree its display preference and the port labels.
    observer_->TemplatePlaced(true);
    observer_->SetPortTrunkNodeText(CTemplatePlacer::PortTrunkNodeText(model_.PortTrunkMode));
}

void CProjectLoader::ResetModel()
{
    model_.ResetProjectData();
    model_.ResetProductAttributes();
    model_.ConfigVersion.clear();
    model_.CfgToolVersion.clear();
    model_.CurrentConfigVersion = kCurrentVersion;
}
