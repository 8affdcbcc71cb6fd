#pragma once
// A new project of one controller model as the page sweep meets it: built from the shipped
// product template with every free slot holding a module of its series (as the add-module
// command places them), written by the program's own project writer under the file's name.

#include <QString>
#include <QStringList>

// One model of each series and variant: 4100, 4200, 2300 and 2301, C and IEC.
QStringList SweptControllerModels();

// Builds the project of the model and saves it at the path; false when a template is missing or
// the save fails.
bool WriteNewProject(const QString& modelName, const QString& path);
