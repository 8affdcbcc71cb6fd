// Every id the code names, and every text a template names, exists in the language pack.
#include "DialogTemplate.h"
#include "LanguagePack.h"
#include "MainFormIds.h"
#include "MenuMnemonics.h"
#include "MenuTemplate.h"
#include "MessageBoxService.h"
#include "PackImage.h"
#include "ToolbarTemplate.h"
#include "Validation.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Depth-first walk that appends each entry's string id before its children's, skipping 0 (a text
// with no pack string); an id used twice is appended twice, which only repeats its check.
void collectStringIds(const QList<MenuEntry>& entries, QList<unsigned>& ids)
{
    for (const MenuEntry& entry : entries) {
        if (entry.text.stringId != 0)
            ids.append(entry.text.stringId);
        collectStringIds(entry.children, ids);
    }
}

// An empty string, a template or menu that fails to load, or a null image counts as missing.
TEST(LanguagePackIdsTest, NamedStringsTemplatesAndMenusExist)
{
    for (unsigned id : kMainFormStringIds)
        EXPECT_FALSE(LanguagePack::String(id).isEmpty()) << "string " << id;
    // The validation messages' ids are checked too, apart from the main form's own list.
    for (unsigned id : {kStringLimitError, kStringRangeError, kStringInvalidItem, kStringItemError, kStringPatternError,
                        kStringEditRangeError})
        EXPECT_FALSE(LanguagePack::String(id).isEmpty()) << "string " << id;
    for (unsigned id : kMainFormTemplateIds)
        EXPECT_TRUE(LoadDialogTemplate(id).has_value()) << "template " << id;
    for (unsigned id : kMainFormMenuIds)
        EXPECT_TRUE(LoadMenuTemplate(id).has_value()) << "menu " << id;
    for (unsigned id : kMainFormImageIds)
        EXPECT_FALSE(LoadPackImage(id).isNull()) << "image " << id;
    // The frame icon is read from the pack's icons folder by its number; a missing or undecodable
    // file gives a null image.
    EXPECT_FALSE(QImage(LanguagePack::ResourcePath(QStringLiteral("lang/icons/%1.png").arg(kIconMainFrame))).isNull());
}

// Only Item entries give commands, but every entry's children are walked, so items nested in
// popups at any depth count.
QList<int> menuCommands(const QList<MenuEntry>& entries)
{
    QList<int> commands;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::Item)
            commands.append(entry.command);
        commands += menuCommands(entry.children);
    }
    return commands;
}

TEST(LanguagePackIdsTest, MainMenuAndToolbarCarryTheShellsCommands)
{
    const auto menu = LoadMenuTemplate(kMenuMainFrame);
    ASSERT_TRUE(menu.has_value());
    const QList<int> inMenu = menuCommands(menu->entries);
    // Shell commands that must each appear exactly once in the main menu; the device operation
    // commands are appended below.
    QList<int> named = {kCommandNewProject,
                        kCommandOpenProject,
                        kCommandSaveProject,
                        kCommandSaveProjectAs,
                        kCommandFileTransmission,
                        kCommandExportISaGRAF,
                        kCommandExportTagDefines,
                        kCommandAddModule,
                        kCommandRemoveModule,
                        kCommandPreferences,
                        kCommandNetworkInterface,
                        kCommandAppExit,
                        kCommandHelp,
                        kCommandISaGRAFHelp,
                        kCommandAbout};
    for (int command : kDeviceOperationCommands)
        named.append(command);
    // A count of 2 means the command sits in two places of the menu tree, and it fails as surely
    // as a count of 0.
    for (int command : named)
        EXPECT_EQ(inMenu.count(command), 1) << "command " << command;
    // The change-module item is added by the frame for 4100 series projects only.
    EXPECT_FALSE(inMenu.contains(kCommandChangeModule));
    // The launch window's new-project command is not a menu item.
    EXPECT_FALSE(inMenu.contains(kCommandNewProjectFromLaunch));

    QString error;
    const auto toolbar = LoadToolbarTemplate(kToolbarMainFrame, &error);
    ASSERT_TRUE(toolbar.has_value()) << error.toStdString();
    const QImage strip(ToolbarImagePath(kToolbarMainFrame));
    ASSERT_FALSE(strip.isNull());
    // The strip holds square tiles side by side: a 16-pixel-high strip for 10 buttons must be 160
    // wide. Separators take no tile, since ButtonCount counts buttons only.
    EXPECT_EQ(strip.width(), strip.height() * toolbar->ButtonCount()) << "one tile per button";
    for (int command : toolbar->commands) {
        // Separators carry no command; each real button must have a menu item whose text serves as
        // its tip.
        if (command != ToolbarTemplate::kSeparator) {
            EXPECT_TRUE(inMenu.contains(command)) << "toolbar command " << command << " has a menu text for its tip";
        }
    }
}

// Each popup's items, then those of the popups inside it.
void expectOwnMnemonicsInPopups(const QList<MenuEntry>& entries, const QString& where)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind != MenuEntry::Kind::Popup)
            continue;
        // The label grows from the file name through each enclosing popup's resolved text, so a
        // failure names file / outer popup / inner popup.
        const QString popup = where + QStringLiteral(" / ") + entry.text.Resolve();
        QStringList texts;
        for (const MenuEntry& child : entry.children) {
            if (child.kind != MenuEntry::Kind::Separator)
                texts.append(child.text.Resolve());
        }
        // Each call gets one popup's direct items with separators left out, so the check spans
        // siblings only, never a sub-popup's items.
        ExpectOwnMnemonics(texts, popup);
        expectOwnMnemonicsInPopups(entry.children, popup);
    }
}

// Items the frame trims at start-up are counted too: they keep their letters should they come back.
TEST(LanguagePackIdsTest, EveryItemOfAMenuHasAMnemonicOfItsOwn)
{
    // Each file of the menus folder is loaded by the id in its name; an empty folder fails rather
    // than passing with nothing checked.
    const QDir dir(LanguagePack::ResourcePath(QStringLiteral("lang/menus")));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // completeBaseName drops only the last suffix, and toUInt yields 0 for a name that is not
        // a number.
        const auto menu = LoadMenuTemplate(QFileInfo(file).completeBaseName().toUInt());
        ASSERT_TRUE(menu.has_value()) << file.toStdString();
        expectOwnMnemonicsInPopups(menu->entries, file);
    }
}

// The first line must be "toolbar <id>", "#" lines are skipped, and "separator" takes no word
// after it. In the first case ButtonCount counts the two buttons but not the separator.
TEST(LanguagePackIdsTest, ToolbarSourcesAreCheckedLineByLine)
{
    const struct {
        const char* label;
        const char* text;
        bool ok;
        int buttons;
    } cases[] = {
        {"buttons and separators", "toolbar 7\nbutton 1\nseparator\n# note\nbutton 2\n", true, 2},
        {"empty toolbar", "toolbar 7\n", true, 0},
        {"no header", "button 1\n", false, 0},
        {"bad id", "toolbar 7\nbutton x\n", false, 0},
        {"unknown keyword", "toolbar 7\nitem 1\n", false, 0},
        {"extra word", "toolbar 7\nseparator 3\n", false, 0},
    };
    for (const auto& c : cases) {
        ToolbarTemplate parsed;
        QString error;
        const bool ok =
            ParseToolbarTemplate(QString::fromLatin1(c.text), QStringLiteral("test.toolbar"), parsed, error);
        EXPECT_EQ(ok, c.ok) << c.label;
        if (ok) {
            EXPECT_EQ(parsed.ButtonCount(), c.buttons) << c.label;
        } else {
            // A rejected source's error must name the source passed in, here "test.toolbar".
            EXPECT_TRUE(error.contains(QStringLiteral("test.toolbar"))) << c.label << ": " << error.toStdString();
        }
    }
}

TEST(LanguagePackIdsTest, NamedControlsAndCommandsAreInTheirTemplates)
{
    const struct {
        unsigned templateId;
        int controlId;
        ControlType type;
    } controls[] = {
        {kTemplateLogForm, kListLog, ControlType::List},
        {kTemplateDeviceForm, kTreeDevices, ControlType::Tree},
        {kTemplateAbout, kStaticAboutVersion, ControlType::Static},
        {kTemplateAbout, kLinkAboutSupport, ControlType::Hyperlink},
        {kTemplateAbout, IDOK, ControlType::Button},
        {kTemplateLaunch, kButtonLaunchNew, ControlType::Button},
        {kTemplateLaunch, kButtonLaunchOpen, ControlType::Button},
        {kTemplateLaunch, kButtonLaunchHelp, ControlType::Button},
        {kTemplateLaunch, kButtonLaunchClose, ControlType::Button},
        {kTemplateLaunch, kButtonLaunchSplashToggle, ControlType::CheckBox},
    };
    // ASSERT stops at the first missing template or control, since the type check would otherwise
    // read through a null pointer.
    for (const auto& c : controls) {
        const auto parsed = LoadDialogTemplate(c.templateId);
        ASSERT_TRUE(parsed.has_value()) << c.templateId;
        const ControlTemplate* control = parsed->control(c.controlId);
        ASSERT_NE(control, nullptr) << c.templateId << ": control " << c.controlId;
        EXPECT_EQ(control->type, c.type) << c.templateId << ": control " << c.controlId;
    }

    const auto menu = LoadMenuTemplate(kMenuLogPopup);
    ASSERT_TRUE(menu.has_value());
    ASSERT_FALSE(menu->entries.isEmpty());
    QList<int> commands;
    // Only the direct children of the log menu's first entry are searched, so both commands must
    // sit at that level.
    for (const MenuEntry& entry : menu->entries.first().children)
        commands.append(entry.command);
    EXPECT_TRUE(commands.contains(kCommandClearLog));
    EXPECT_TRUE(commands.contains(kCommandSaveLog));
}

// Dialog templates give their caption's and controls' string ids, while menus give every entry's
// at any depth. ASSERT ends the test at the first file that fails to parse and reports the
// parser's error.
TEST(LanguagePackIdsTest, EveryTemplateOfThePackLoadsAndItsStringsExist)
{
    const struct {
        const char* folder;
        bool dialogs;
    } folders[] = {{"lang/dialogs", true}, {"lang/menus", false}};
    for (const auto& f : folders) {
        const QDir dir(LanguagePack::ResourcePath(QString::fromLatin1(f.folder)));
        const QStringList files = dir.entryList(QDir::Files);
        EXPECT_FALSE(files.isEmpty()) << f.folder;
        for (const QString& file : files) {
            // As above, the name before its last suffix is the id, and a non-numeric name gives 0.
            const unsigned id = QFileInfo(file).completeBaseName().toUInt();
            QString error;
            QList<unsigned> stringIds;
            if (f.dialogs) {
                const auto parsed = LoadDialogTemplate(id, &error);
                ASSERT_TRUE(parsed.has_value()) << error.toStdString();
                if (parsed->caption.stringId != 0)
                    stringIds.append(parsed->caption.stringId);
                for (const ControlTemplate& control : parsed->controls) {
                    if (control.text.stringId != 0)
                        stringIds.append(control.text.stringId);
                }
            } else {
                const auto parsed = LoadMenuTemplate(id, &error);
                ASSERT_TRUE(parsed.has_value()) << error.toStdString();
                collectStringIds(parsed->entries, stringIds);
            }
            for (unsigned stringId : stringIds)
                EXPECT_FALSE(LanguagePack::String(stringId).isEmpty()) << file.toStdString() << ": string " << stringId;
        }
    }
}

} // namespace
