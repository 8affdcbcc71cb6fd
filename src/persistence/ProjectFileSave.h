#pragma once
// The project saved as CDataCenter::SaveProject saves it, and the bytes it wrote handed to *written
// (when given and saved): what the window compares the file with before its next save there.

#include "ContentDigest.h"
#include "SaveResult.h"

#include <QString>

class CDataCenter;

SaveResult SaveProjectFile(CDataCenter& model, const QString& path, ContentDigest* written);
