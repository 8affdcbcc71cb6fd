// The children of "DeviceConfiguration" as a person or another tool leaves them: a slot element
// in small letters lost its module and changed the module's tags (data type 0 to 999, direction
// 0 to 1) with exit 0. A child carrying a module is the slot its "Result" names; any other child
// is passed over, said after the open, and no tag is changed by it.
#include "ProjectFrameFixture.h"

#include "CTemplatePlacer.h"
#include "ResultCodes.h"

namespace {

// The fuzz seed's project: a 4200 controller with a digital I/O and an analog input module.
const QString kModel = QStringLiteral("ulTEK 4200-2-IEC-T");
const QString kDigitalModule = QStringLiteral("42M-2816");
const QString kAnalogModule = QStringLiteral("42M-5470");

class SlotElementTest : public ProjectFrameTest {
protected:
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        NewProjectChoice choice;
        choice.ProjectName = QStringLiteral("Seed");
        choice.ModelName = kModel;
        CTemplatePlacer placer(model);
        ASSERT_TRUE(placer.BuildNewProject(choice));
        ASSERT_TRUE(placer.AddModuleFromTemplate(kDigitalModule, 1));
        ASSERT_TRUE(placer.AddModuleFromTemplate(kAnalogModule, 2));
        saved_ = SavedText(model, QStringLiteral("seed.pelx"));
        ASSERT_TRUE(saved_.contains("<Slot_1 Result=\"1\" Name=\"42M-2816\""));
        ASSERT_TRUE(saved_.contains("<DataType Result=\"0\" />"));
    }

    // Opens the text; the loader's notice of what it passed over goes to notice.
    int Open(CDataCenter& model, const QByteArray& text, QString& notice)
    {
        const QString path = Path(QStringLiteral("edited.pelx"));
        WriteBytes(path, text);
        CProjectLoader loader(model);
        const int opened = loader.LoadProject(path, 0);
        notice = loader.PassedOverNotice();
        return opened;
    }

    static QByteArray TagConfiguration(const QByteArray& text)
    {
        const qsizetype start = text.indexOf("<TagConfiguration>");
        const qsizetype end = text.indexOf("</TagConfiguration>");
        return start < 0 || end < start ? QByteArray() : text.mid(start, end - start);
    }

    QString Heading() const
    {
        return QStringLiteral("The project file %1 is open; some of its parts were read as each line says:\n")
            .arg(Path(QStringLiteral("edited.pelx")));
    }

    QByteArray saved_;
};

TEST_F(SlotElementTest, ASlotElementInOtherLettersIsTheSlotItsResultNames)
{
    for (const QByteArray& name : {QByteArray("slot_1"), QByteArray("SLOT_1"), QByteArray("Module")}) {
        QByteArray text = saved_;
        text.replace("<Slot_1 ", "<" + name + " ").replace("</Slot_1>", "</" + name + ">");
        CDataCenter model;
        QString notice;
        ASSERT_EQ(Open(model, text, notice), kS_OK) << name.toStdString();
        EXPECT_EQ(model.GetSlotName(1), kDigitalModule) << name.toStdString();
        EXPECT_EQ(model.GetSlotName(2), kAnalogModule) << name.toStdString();
        EXPECT_TRUE(notice.isEmpty()) << notice.toStdString();
        EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == saved_) << name.toStdString();
    }
}

TEST_F(SlotElementTest, AForeignChildIsPassedOverAndSaidAndNoTagChanges)
{
    QByteArray lostModule = saved_;
    lostModule.replace("<Slot_1 Result=\"1\" Name=\"42M-2816\"", "<Rack_1 Result=\"1\"")
        .replace("</Slot_1>", "</Rack_1>");
    QByteArray comment = saved_;
    comment.replace("<Slot_1 ", "<Comment Result=\"checked by hand\" /><Slot_1 ");
    const struct {
        const char* label;
        QByteArray text;
        const char* passedOver;
        bool moduleKept;
    } cases[] = {
        {"a comment among the slots", comment, "Comment", true},
        {"a slot without its module's name", lostModule, "Rack_1", false},
    };
    for (const auto& c : cases) {
        CDataCenter model;
        QString notice;
        ASSERT_EQ(Open(model, c.text, notice), kS_OK) << c.label;
        EXPECT_EQ(notice, Heading() + QStringLiteral("- <%1> in Project/Product/DeviceConfiguration is no item of "
                                                     "that list and was passed over.")
                                          .arg(QLatin1String(c.passedOver)))
            << c.label;
        EXPECT_EQ(model.GetSlotName(1), c.moduleKept ? kDigitalModule : QString()) << c.label;
        EXPECT_EQ(model.GetSlotName(2), kAnalogModule) << c.label;
        const QByteArray resaved = SavedText(model, QStringLiteral("resaved.pelx"));
        // Every tag keeps its values, those of the module that is gone too.
        EXPECT_TRUE(TagConfiguration(resaved) == TagConfiguration(saved_)) << c.label;
        EXPECT_TRUE(resaved.contains("<CoilTagQuantity Result=\"")) << c.label;
        if (c.moduleKept) {
            EXPECT_TRUE(resaved == saved_) << c.label;
        } else {
            EXPECT_FALSE(resaved.contains("Name=\"42M-2816\"")) << c.label;
        }
    }
}

} // namespace
