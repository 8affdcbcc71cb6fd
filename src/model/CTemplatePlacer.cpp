// Placing templates: loading them, the new-project command, a product into slot 0 and modules
// into the other slots.
#include "CTemplatePlacer.h"

#include "CDataCenter.h"
#include "ConfigFiles.h"
#include "LanguageStringIds.h"
#include "MessageBoxService.h"
#include "SlotRecord.h"
#include "TemplateAttributes.h"
#include "TemplateVocabulary.h"
#include "TextFormat.h"
#include "TraceLog.h"
#include "TypeIds.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

// Product templates are read from RES/<name>.xml and module templates from RES/Slot/<name>.xml.
const QString kResourceFolder = QStringLiteral("RES");
const QString kModuleFolder = QStringLiteral("Slot");
const QString kTemplateExtension = QStringLiteral(".xml");

namespace ProductAttribute = TemplateAttribute;

// FormatText fills these printf-style fields with the slot word, the slot number and the module
// name.
const QString kSlotLabelFormat = QStringLiteral("%s %d: %s");
const QString kPowerSlotLabelFormat = QStringLiteral("%s 0(PWR): %s");

// isPowerModule compares names exactly against this list. Only these modules get the power-slot
// label.
const std::array<QString, 3> kPowerModules{QStringLiteral("ulTEK 4100-PK1-15W-T"),
                                           QStringLiteral("ulTEK 4100-PK1-30W-T"),
                                           QStringLiteral("ulTEK 4100-PK2-50W-T")};
// Slot counts of the 4100 series that take a second power module, in their last slot.
constexpr std::array<int, 2> kSecondPowerSlotCounts{9, 12};

bool isPowerModule(const QString& name)
{
    return std::find(kPowerModules.begin(), kPowerModules.end(), name) != kPowerModules.end();
}

// A template name is a file name: no folder parts, so no path outside RES can be named.
bool isPlainFileName(const QString& name)
{
    // Rejects empty names, "." and "..", and any name containing either kind of path separator.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QDir templateFolder(bool isProduct)
{
    QString relative = kResourceFolder;
    if (!isProduct)
        relative += QLatin1Char('/') + kModuleFolder;
    // The folder is resolved against ProgramDirectory, not the working directory.
    return QDir(QDir(ProgramDirectory()).filePath(relative));
}

bool namesModule(const QString& name)
{
    // Both an empty name and the kNoModule choice mean no module was chosen.
    return !name.isEmpty() && name != QLatin1String(NewProjectChoice::kNoModule);
}

} // namespace

QString CTemplatePlacer::PortTrunkNodeText(int portTrunkMode)
{
    // A nonzero mode gives the trunk text.
    return portTrunkMode ? QStringLiteral("2 Wire Trunk") : QStringLiteral("2 Wire");
}

// parser_ may be null. LoadResXml checks it before each load.
CTemplatePlacer::CTemplatePlacer(CDataCenter& model, ITemplatePlacerObserver* observer)
    : model_(model), observer_(observer), parser_(MakeXMLParser())
{}

CTemplatePlacer::~CTemplatePlacer()
{
    // Any document still loaded is handed back to the parser.
    ReleaseTemplate();
}

QString CTemplatePlacer::TemplatePath(bool isProduct, const QString& name)
{
    // Joined as text: a name that is no plain file name still names a path under RES, refused.
    return templateFolder(isProduct).path() + QLatin1Char('/') + TemplateName(isProduct, name) + kTemplateExtension;
}

// An exact file match, or a name that is not a plain file name, comes back unchanged. Otherwise
// the first file in entryList order whose stem matches ignoring case gives its spelling. Example:
// "abc" with ABC.xml present returns "ABC". With no match, the name is returned unchanged and the
// load then fails.
QString CTemplatePlacer::TemplateName(bool isProduct, const QString& name)
{
    const QDir folder = templateFolder(isProduct);
    if (!isPlainFileName(name) || folder.exists(name + kTemplateExtension))
        return name;
    // Files name their templates as the products are spelt; project files need not.
    const QStringList files = folder.entryList({QLatin1Char('*') + kTemplateExtension}, QDir::Files);
    for (const QString& file : files) {
        const QString spelling = file.chopped(kTemplateExtension.size());
        if (spelling.compare(name, Qt::CaseInsensitive) == 0)
            return spelling;
    }
    return name;
}

QString CTemplatePlacer::SlotLabel(const QString& moduleName, int slot)
{
    const QString slotWord = LoadLangString(kStringSlotWord);
    // The power label needs both slot 0 and a listed power module. Any other module in slot 0 gets
    // the numbered label.
    if (slot == kPowerSlot && isPowerModule(moduleName))
        return FormatText(kPowerSlotLabelFormat, {slotWord, moduleName});
    return FormatText(kSlotLabelFormat, {slotWord, slot, moduleName});
}

bool CTemplatePlacer::LoadResXml(bool isProduct, const QString& name)
{
    // The previous document is released first, so after any failure document_ is null.
    ReleaseTemplate();
    if (!parser_) {
        TraceLog("%s:%d no template parser", __FILE__, __LINE__);
        return false;
    }
    const QString path = TemplatePath(isProduct, name);
    IXMLElement* root = nullptr;
    // Names that are not plain file names never reach the parser. They fail as kXMLBadArgument
    // with the same log entry and message box.
    const int result = isPlainFileName(name) ? parser_->Load(path, &root) : kXMLBadArgument;
    if (result != kXMLOk || !root) {
        TraceLog("%s:%d template %s not loaded: %d", __FILE__, __LINE__, qUtf8Printable(path), result);
        ShowMessageBox(FormatLangString(kStringFileNotLoaded, QDir::toNativeSeparators(path)));
        return false;
    }
    // document_ is kept until ReleaseTemplate hands it back.
    document_ = root;
    return true;
}

void CTemplatePlacer::ReleaseTemplate()
{
    if (document_ && parser_)
        parser_->Release(document_);
    document_ = nullptr;
}

CTemplatePlacer::ProductAttributes CTemplatePlacer::ReadProductAttributes(const QString& modelName) const
{
    using TemplateAttributes::Int;
    ProductAttributes product;
    product.productText = modelName;
    // Without a document or a first child, only productText is set, and every other field keeps
    // its default.
    IXMLElement* element = document_ ? document_->FirstChild() : nullptr;
    if (!element)
        return product;
    product.maxSlotCount = Int(element, ProductAttribute::MaxSlotCount).value_or(0);
    product.iec = Int(element, ProductAttribute::IEC).value_or(0);
    product.hspa = Int(element, ProductAttribute::HSPA).value_or(0);
    // CPU35 is read only when the Series4100 attribute is present.
    if (const std::optional<int> series4100 = Int(element, ProductAttribute::Series4100)) {
        product.series4100 = *series4100;
        product.cpu35 = Int(element, ProductAttribute::CPU35).value_or(0);
    }
    // The template's Result attribute, when present, replaces the model name as the product text.
    product.productText = TemplateAttributes::Text(element, ProductAttribute::Result).value_or(modelName);
    product.apid = TemplateAttributes::Text(element, TemplateAttribute::Apid).value_or(QString());
    return product;
}

void CTemplatePlacer::StoreProductAttributes(const ProductAttributes& product)
{
    model_.SetSeries4100(product.series4100);
    model_.SetCPU35Mode(product.cpu35);
    // The template's slot count is stored first. For the 4100 series, a slot count chosen for the
    // new project then overrides it.
    model_.SetMaxSlotCount(product.maxSlotCount);
    model_.SetIECMode(product.iec);
    model_.SetHSPA(product.hspa);
    if (!model_.IsSeries4100())
        return;
    if (newProjectSlotCount_ > 0)
        model_.SetMaxSlotCount(newProjectSlotCount_);
    else
        TraceLog("%s:%d no slot count chosen, the template's %d stands", __FILE__, __LINE__, product.maxSlotCount);
}

bool CTemplatePlacer::BuildNewProject(const NewProjectChoice& choice)
{
    // Both resets run before anything is loaded. The slot count is stored before
    // InitProjectFromProduct because StoreProductAttributes reads it.
    model_.ResetProjectData();
    model_.ResetProductAttributes();
    model_.SetModuleInfo({choice.ModelName, QString()});
    SetNewProjectSlotCount(choice.SlotCount);
    if (!InitProjectFromProduct(choice.ModelName)) {
        model_.ResetProjectData(); // no half-made project stays behind
        model_.ResetProductAttributes();
        return false;
    }
    // Support flags are set from whether the placed product defines a resource name for each
    // service.
    model_.SetRESTfulSupported(model_.GetResourceName(ServiceId::RESTfulApi).isEmpty() ? 0 : 1);
    model_.SetDnp3Supported(model_.GetResourceName(ServiceId::Dnp3Outstation).isEmpty() ? 0 : 1);
    model_.ProjectName = choice.ProjectName;
    model_.AddServiceResources();
    model_.CreateStatusTags(1);
    if (model_.IsSeries4100())
        AddPowerModules(choice);
    return true;
}

void CTemplatePlacer::AddPowerModules(const NewProjectChoice& choice)
{
    // Failures of AddModuleFromTemplate are not reported back to BuildNewProject.
    if (namesModule(choice.PowerModule))
        AddModuleFromTemplate(choice.PowerModule, kPowerSlot);
    else
        TraceLog("%s:%d no power module chosen", __FILE__, __LINE__);
    const int slotCount = model_.MaxSlotCount;
    const bool takesSecond = std::find(kSecondPowerSlotCounts.begin(), kSecondPowerSlotCounts.end(), slotCount) !=
                             kSecondPowerSlotCounts.end();
    // The second power module goes into the slot numbered by the slot count, and only for the
    // counts in kSecondPowerSlotCounts. Example: 12 slots puts it in slot 12.
    if (takesSecond && namesModule(choice.SecondPowerModule))
        AddModuleFromTemplate(choice.SecondPowerModule, slotCount);
}

bool CTemplatePlacer::InitProjectFromProduct(const QString& modelName)
{
    if (!LoadResXml(true, modelName))
        return false;
    const ProductAttributes product = ReadProductAttributes(modelName);
    StoreProductAttributes(product);
    // Product placement runs after the attributes are stored, and its result is not checked. Slot
    // 0 is then regenerated and marked used before the document is released.
    PlaceTemplate(true, product.productText, 0);
    model_.RegenerateSlotTags(0);
    model_.SetSlotUsed(0, 1);
    model_.SetModType(product.productText);
    ReleaseTemplate();
    if (observer_)
        observer_->TemplatePlaced(true);
    return true;
}

bool CTemplatePlacer::AddModuleFromTemplate(const QString& moduleName, int slot)
{
    if (!LoadResXml(false, moduleName))
        return false;
    // On a refused slot, the loaded document is released so it does not linger until the next
    // load.
    if (!PlaceTemplate(false, moduleName, slot)) {
        ReleaseTemplate();
        return false;
    }
    model_.RegenerateSlotTags(slot);
    // The power slot is not marked used.
    if (slot != kPowerSlot)
        model_.SetSlotUsed(slot, 1);
    ReleaseTemplate();
    if (observer_) {
        observer_->TemplatePlaced(false);
        if (IsPortTrunkModule(moduleName))
            observer_->SetPortTrunkNodeText(PortTrunkNodeText(model_.PortTrunkMode));
    }
    // cellularFlag_ is cleared at the start of PlaceTemplate, so this message shows only when the
    // flag was set again during this placement.
    if (cellularFlag_)
        ShowMessageBox(LoadLangString(kStringCellularAdded));
    return true;
}

bool CTemplatePlacer::CanTakeModule(int slot) const
{
    // Module slots are 1 to MaxSlotCount, plus the power slot on the 4100 series. Every slot must
    // also lie within Slots.
    const bool inController =
        (slot >= 1 && slot <= model_.MaxSlotCount) || (slot == kPowerSlot && model_.IsSeries4100());
    if (!inController || slot >= static_cast<int>(model_.Slots.size())) {
        TraceLog("%s:%d slot %d is no module slot of this controller", __FILE__, __LINE__, slot);
        return false;
    }
    // A slot is taken if it has a name or holds a module.
    if (!model_.GetSlotName(slot).isEmpty() || model_.SlotHasModule(slot)) {
        TraceLog("%s:%d slot %d already holds %s", __FILE__, __LINE__, slot, qUtf8Printable(model_.GetSlotName(slot)));
        return false;
    }
    return true;
}

bool CTemplatePlacer::PlaceTemplate(bool isProduct, const QString& name, int slot)
{
    // Products skip the slot check. Modules are refused when CanTakeModule fails, before any state
    // changes.
    if (!document_) {
        TraceLog("%s:%d no template loaded to place %s", __FILE__, __LINE__, qUtf8Printable(name));
        return false;
    }
    if (!isProduct && !CanTakeModule(slot))
        return false;
    currentTemplateName_ = name;
    currentSlot_ = slot;
    cellularFlag_ = false;
    // Products sit at the top level. Modules go under the DeviceConfiguration node with a slot
    // label, and the nodes are re-sorted after each insert.
    NodeHandle parent = ITemplatePlacerObserver::kTopLevel;
    QString label = name;
    if (isProduct) {
        productText_ = name;
    } else {
        if (observer_)
            parent = observer_->FindTopNodeByElementName(TemplateElement::DeviceConfiguration);
        label = SlotLabel(name, slot);
        // A port-trunk module at its pair position switches the model to trunk mode. Nothing here
        // switches it back.
        if (IsTwoWireTrunkPosition(name, slot))
            model_.PortTrunkMode = 1;
    }
    InsertTemplateNode(parent, isProduct, label, slot);
    if (observer_)
        observer_->SortSlotNodes(parent);
    return true;
}

bool CTemplatePlacer::IsTwoWireTrunkPosition(const QString& moduleName, int slot) const
{
    if (!IsPortTrunkModule(moduleName))
        return false;
    // A switch module sits in the last slot but one and keeps the last free, so the port-trunk pair
    // the add-module dialog offers moves down by one.
    const int last = model_.MaxSlotCount;
    const bool switchPlaced = model_.IsSlotUsed(last - 1) && IsSwitchModule(model_.GetSlotName(last - 1));
    // Example: with 8 slots and no switch in slot 7, the pair starts at slot 6. With a switch in
    // slot 7, it starts at slot 5.
    const int lowerOfPair = last - (switchPlaced ? 1 : 0) - 2;
    // A slot also qualifies when the slot before it already holds a port-trunk module.
    return slot == lowerOfPair || IsPortTrunkModule(model_.GetSlotName(slot - 1));
}
