// The project file written whole from the model, telling the bytes written.
#include "ProjectFileSave.h"

#include "CDataCenter.h"
#include "CXMLParser.h"
#include "DefaultSettingsCheck.h"
#include "DeviceFileNames.h"
#include "ProjectFileNames.h"
#include "ScrambledValues.h"
#include "TextConversion.h"
#include "TraceLog.h"

namespace Name = ProjectFile::Name;

SaveResult SaveProjectFile(CDataCenter& model, const QString& path, ContentDigest* written,
                           const std::optional<FolderIdentity>& folder)
{
    // Without the defaults the resource elements would be left out of the file.
    if (!DefaultSettingsCheck().IsUsable()) {
        TraceLog("%s:%d %s not saved: no usable defaults file", __FILE__, __LINE__, qUtf8Printable(path));
        return SaveResult::Failed(QStringLiteral("no usable defaults file"));
    }
    // The concrete parser: it tells the bytes it wrote.
    CXMLParser parser;
    IXMLElement* root = parser.CreateRoot(Name::Project);
    root->SetAttribute(Name::Result, model.ProjectName);
    root->SetAttribute(Name::ConfigVersion, DeviceFile::Name::ProjectFileVersion);
    root->SetAttribute(Name::MaxSlotCount, IntToWString(model.MaxSlotCount));
    // The XML layer writes a temporary file beside the target and renames it over the target
    // only once every byte is written. The tag table is written as it is built, so that a big
    // one is never held twice. Passwords are kept in it, so a new file is the user's alone.
    const ScrambledValues::FileScope secrets;
    constexpr int flags = kXMLSaveDefault | kXMLSavePrivate;
    int result = folder ? parser.BeginSaveIn(path, flags, root, *folder) : parser.BeginSave(path, flags, root);
    if (result == kXMLOk) {
        IXMLElement* product = root->AddChild(Name::Product);
        model.SaveSystemInformation(product);
        model.SaveTagConfiguration(product);
        model.SaveServiceConfiguration(product);
        model.SaveDeviceConfiguration(product);
        // A password the file cannot keep leaves the old file as it was: the save is not ended.
        result = secrets.Problem().isEmpty() ? parser.EndSave(root) : kXMLFileError;
    }
    SaveResult outcome =
        secrets.Problem().isEmpty()
            ? parser.SaveOutcome(root)
            : SaveResult::Refused(secrets.Problem(), QStringLiteral("a password the file cannot keep"));
    if (written)
        *written = parser.WrittenContent(root);
    parser.Release(root);
    if (result != kXMLOk) {
        TraceLog("%s:%d project %s not saved: %d", __FILE__, __LINE__, qUtf8Printable(path), result);
        if (outcome.Ok())
            return SaveResult::Failed(QStringLiteral("XML result %1").arg(result));
    }
    return outcome;
}
