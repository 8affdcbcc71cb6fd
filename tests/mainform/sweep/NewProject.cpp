/*
 * Lists the swept controller models and writes one project per model. The filled project is built
 * into a fresh data centre, named after the target file and saved.
 */
#include "NewProject.h"

#include "CDataCenter.h"
#include "FilledProject.h"

#include <QFileInfo>

namespace {

constexpr int kSlotCount4100 = 8;

} // namespace

QStringList SweptControllerModels()
{
    return {
        QStringLiteral("ulTEK 4100-CPU15-C-T"), QStringLiteral("ulTEK 4100-CPU35-IEC-T"),
        QStringLiteral("ulTEK 4200-5-C-T"),     QStringLiteral("ulTEK 4200-9-IEC-T"),
        QStringLiteral("ulTEK 2300-C-T"),       QStringLiteral("ulTEK 2300-IEC-T"),
        QStringLiteral("ulTEK 2301-HSPA-C-T"),  QStringLiteral("ulTEK 2301-IEC-T"),
    };
}

bool WriteNewProject(const QString& modelName, const QString& path)
{
    CDataCenter model;
    int cursor = 0;
    // The same slot count is passed whatever the model; the cursor starts at zero for each
    // project.
    if (!FilledProject::BuildFilledProject(model, FilledProject::ChoiceFor(modelName, kSlotCount4100), cursor))
        return false;
    // completeBaseName keeps all but the last suffix, e.g. "a.b.proj" gives "a.b".
    model.ProjectName = QFileInfo(path).completeBaseName(); // as Save As names it
    return model.SaveProject(path).Ok();
}
