#pragma once
// The project saved as CDataCenter::SaveProject saves it, and the bytes it wrote handed to *written
// (when given and saved): what the window compares the file with before its next save there.
// Given the folder the file was opened or last saved in, the save writes into that very folder or
// nowhere (a share gone leaves its bare mount point at the path).

#include "ContentDigest.h"
#include "FolderIdentity.h"
#include "SaveResult.h"

#include <QString>

#include <optional>

class CDataCenter;

SaveResult SaveProjectFile(CDataCenter& model, const QString& path, ContentDigest* written,
                           const std::optional<FolderIdentity>& folder = std::nullopt);
