// An element no writer of ours puts amid a numbered list: the open reads every item around it,
// so the next save loses none of them.
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"

namespace {

constexpr int kPointsPerGroup = 4;
constexpr int kTavoServers = 3;
const QString kModel = QStringLiteral("ulTEK 2301-C-T");

class ForeignListElement : public ProjectFrameTest {
protected:
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, kModel);
        ASSERT_TRUE(model.Dnp3Supported) << "the model must offer DNP3";
        ASSERT_FALSE(model.Tags.empty());
        AddPoints(model);
        AddMasters(model);
        AddTavoServers(model);
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // Points naming the project's own tags, as the DNP3 page makes them.
    static void AddPoints(CDataCenter& model)
    {
        size_t tag = 0;
        for (Dnp3PointGroup& group : model.Dnp3Groups) {
            for (int i = 0; i < kPointsPerGroup; ++i, ++tag) {
                const TagRecord& named = model.Tags[tag % model.Tags.size()];
                DNP3_POINT_SETTINGS point;
                point.Name = named.TagName;
                point.ResourceID = named.ResID;
                point.Class = 1 + i % 3;
                group.Points.append(point);
            }
        }
    }

    static void AddMasters(CDataCenter& model)
    {
        QVector<DNP3_MASTER_ITEM_SETTINGS>& masters = model.Dnp3Outstation.Masters;
        ASSERT_FALSE(masters.isEmpty());
        while (masters.size() < 3)
            masters.append(masters.front());
        for (qsizetype i = 0; i < masters.size(); ++i)
            masters[i].Name = QStringLiteral("Master %1").arg(i);
    }

    static void AddTavoServers(CDataCenter& model)
    {
        for (int i = 0; i < kTavoServers; ++i) {
            TAVO_SERVER_ITEM_SETTINGS server;
            server.Index = i;
            server.Name = QStringLiteral("Server %1").arg(i);
            server.IpAddress = QStringLiteral("127.0.0.%1").arg(i + 1);
            model.Tavo.Servers.append(server);
        }
    }

    // The saved text with a foreign element put before the item, the first one after the list's
    // start tag, itself the first after the service's.
    QByteArray WithForeignBefore(const QByteArray& service, const QByteArray& list, const QByteArray& item) const
    {
        QByteArray text = saved_;
        qsizetype at = text.indexOf("<" + service);
        for (const QByteArray& next : {"<" + list, "<" + item + ">"})
            at = at < 0 ? -1 : text.indexOf(next, at);
        EXPECT_GE(at, 0) << service.toStdString() << " " << list.toStdString() << " " << item.toStdString();
        return at < 0 ? text : text.insert(at, "<Foreign Result=\"1\"><Tag_9 /><Set_9 /></Foreign>");
    }

    QByteArray saved_;
};

TEST_F(ForeignListElement, EveryItemAroundItIsReadAndSavedAgain)
{
    const QByteArray dnp3 = "DNP3_Outstation ";
    const QByteArray tavo = "TAVO ";
    const struct {
        const char* label;
        QByteArray service;
        QByteArray list;
        QByteArray item;
    } cases[] = {
        {"DNP3 binary inputs", dnp3, "BinaryInput>", "Tag_2"},
        {"DNP3 binary outputs", dnp3, "BinaryOutput>", "Tag_1"},
        {"DNP3 analog inputs", dnp3, "AnalogInput>", "Tag_3"},
        {"DNP3 analog outputs", dnp3, "AnalogOutput>", "Tag_2"},
        {"DNP3 counters", dnp3, "Counter>", "Tag_2"},
        {"DNP3 masters", dnp3, "Set_0>", "Set_1"},
        {"TAVO servers", tavo, "Set_0>", "Set_2"},
    };
    for (const auto& c : cases) {
        const QByteArray hostile = WithForeignBefore(c.service, c.list, c.item);
        ASSERT_NE(hostile, saved_) << c.label;
        CDataCenter model;
        ASSERT_EQ(OpenText(model, hostile, 0), kS_OK) << c.label;
        EXPECT_TRUE(SavedText(model, QStringLiteral("resaved.pelx")) == saved_) << c.label;
    }
}

} // namespace
