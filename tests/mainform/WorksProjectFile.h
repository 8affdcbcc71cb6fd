/*
 * Builds a fresh project through a template placer on a local data centre, adds each listed module
 * into its slot, and saves it. Every step is an EXPECT, so a failing step is reported while the
 * rest still run.
 */
#pragma once
// A 4200 project named "Works" with the given modules, saved where the test says.

#include "CDataCenter.h"
#include "CTemplatePlacer.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

inline void SaveWorksProject(const QString& path, std::initializer_list<std::pair<int, const char*>> modulesBySlot)
{
    CDataCenter model;
    CTemplatePlacer placer(model);
    NewProjectChoice choice;
    choice.ProjectName = QStringLiteral("Works");
    choice.ModelName = QStringLiteral("ulTEK 4200-2-C-T");
    EXPECT_TRUE(placer.BuildNewProject(choice));
    for (const auto& [slot, module] : modulesBySlot)
        EXPECT_TRUE(placer.AddModuleFromTemplate(QString::fromLatin1(module), slot)) << module;
    EXPECT_TRUE(model.SaveProject(path));
}
