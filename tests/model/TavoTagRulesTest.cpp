// The TAVO push rules: addresses that cannot be pushed on change, the settings of a newly pushed
// tag, and replacing the whole push configuration with its tag uses.
#include "TavoTagRules.h"
#include "TagEngineFixture.h"

#include <gtest/gtest.h>

using namespace TagFixture;
using namespace TavoTagRules;

namespace {

// Passed as the default interval; expected records that fall back to interval updates carry it as
// period 60.
constexpr quint32 kDefaultInterval = 60;
// Given by address and name; the address matches the trigger tag that the fixture below appends.
const ControlTag kTrigger{QStringLiteral("0.0.116.3"), QStringLiteral("Trigger")};

// Every tag is named T; a direction of 1 turns the access field to 0, as the last case of the
// new-tag test shows.
TagRecord tagAt(const QString& address, int direction = 0)
{
    TagRecord tag = MakeTag(QStringLiteral("T"), address);
    tag.Direction = direction;
    return tag;
}

// Builds push settings in parameter order: interval flag, period, unit, on-change flag, control
// flag, access, then the control tag's name and address.
TagRecordExtra settings(qint32 interval, quint32 period, qint32 unit, qint32 onChange, qint32 control, qint32 access,
                        const QString& controlName = {}, const QString& controlId = {})
{
    return {interval, period, unit, onChange, control, access, controlName, controlId};
}

} // namespace

TEST(TavoTagRulesTest, OnChangeIsForbiddenByThePartBehindTheSecondPoint)
{
    // The cases vary one part at a time around forbidden addresses: another last part or an added
    // sixth part is allowed, and the empty and two-part addresses are allowed.
    const struct {
        const char* address;
        bool forbidden;
    } cases[] = {
        {"0.1013.0.4.0", true},    {"1.2.0.10.7", true}, {"0.1013.0.4.2", false},
        {"0.4.0", false}, // behind its second point lies "0"
        {"0.1013.0.4.0.1", false}, {"", false},          {"0.4", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsOnChangeForbidden(QString::fromUtf8(c.address)), c.forbidden) << c.address;
}

TEST(TavoTagRulesTest, NewTagsTakeTheDefaultUpdateKind)
{
    const QString plain = QStringLiteral("1.2.0");
    // IsOnChangeForbidden accepts the first address and rejects the second, so asking for
    // on-change on the second shows the fallback.
    const QString system = QStringLiteral("0.1013.0.4.0");
    // Each case hands a tag, an update kind and a control tag to NewPushedTagSettings with the
    // default of 60. For example, an interval update yields settings(1, 60, 0, 0, 0, 1): interval
    // on, period 60, access 1.
    const struct {
        const char* name;
        TagRecord tag;
        int type;
        // A control tag with an empty name, as one case has, still sets the control flag but
        // leaves both name and address empty.
        ControlTag control;
        TagRecordExtra expected;
    } cases[] = {
        {"interval", tagAt(plain), kUpdateByInterval, kTrigger, settings(1, 60, 0, 0, 0, 1)},
        {"unknown type is interval", tagAt(plain), 7, kTrigger, settings(1, 60, 0, 0, 0, 1)},
        {"on change", tagAt(plain), kUpdateOnChange, kTrigger, settings(0, 0, 0, 1, 0, 1)},
        {"on change on a system address falls back to interval", tagAt(system), kUpdateOnChange, kTrigger,
         settings(1, 60, 0, 0, 0, 1)},
        {"control tag", tagAt(plain), kUpdateByControlTag, kTrigger,
         settings(0, 0, 0, 0, 1, 1, QStringLiteral("Trigger"), QStringLiteral("0.0.116.3"))},
        {"control tag that does not exist",
         tagAt(plain),
         kUpdateByControlTag,
         {QStringLiteral("0.0.116.3"), {}},
         settings(0, 0, 0, 0, 1, 1)},
        {"a locked direction pushes one way", tagAt(plain, 1), kUpdateByInterval, kTrigger,
         settings(1, 60, 0, 0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewPushedTagSettings(c.tag, c.type, kDefaultInterval, c.control), c.expected) << c.name;
}

TEST(TavoTagRulesTest, OnlyAForbiddenOnChangeIsDropped)
{
    const struct {
        const char* name;
        TagRecordExtra before;
        bool forbidden;
        TagRecordExtra after;
    } cases[] = {
        {"allowed", settings(0, 0, 0, 1, 0, 1), false, settings(0, 0, 0, 1, 0, 1)},
        {"only kind", settings(0, 0, 2, 1, 0, 1), true, settings(1, 60, 0, 0, 0, 1)},
        {"interval kept", settings(1, 5, 2, 1, 0, 1), true, settings(1, 5, 2, 0, 0, 1)},
        {"control kept", settings(0, 0, 0, 1, 1, 0, "C", "0.0.116.3"), true,
         settings(0, 0, 0, 0, 1, 0, "C", "0.0.116.3")},
    };
    // The on-change flag is cleared only when the address is forbidden. If that leaves no update
    // kind, as in "only kind", interval is switched on with period 60 and the unit reset from 2 to
    // 0; otherwise the interval or control settings stay as they were.
    for (const auto& c : cases) {
        TagRecordExtra result = c.before;
        DropForbiddenOnChange(result, c.forbidden, kDefaultInterval);
        EXPECT_EQ(result, c.after) << c.name;
    }
}

// Each test starts from four tags: the trigger at position 0, then A, B and C at 1.0.0 to 1.0.2,
// so positions index Tags directly.
class ReplaceTavoPushedTagsTest : public testing::Test {
protected:
    void SetUp() override
    {
        model.AppendTag(MakeTag("Trigger", "0.0.116.3", ServiceId::Tavo));
        model.AppendTag(MakeTag("A", "1.0.0"));
        model.AppendTag(MakeTag("B", "1.0.1"));
        model.AppendTag(MakeTag("C", "1.0.2"));
    }
    // Builds an entry of the push list; its address picks the table tag that takes extra as its
    // Tavo settings.
    TagRecord pushed(const char* address, TagRecordExtra extra)
    {
        TagRecord tag = MakeTag("X", address);
        tag.Tavo = std::move(extra);
        return tag;
    }
    const TagRecord& tag(size_t position) { return model.Tags[position]; }

    CDataCenter model;
    // One setup follows the trigger by name and address; the other updates by interval with period
    // 5 and access 0.
    const TagRecordExtra byControl = settings(0, 0, 0, 0, 1, 1, "Trigger", "0.0.116.3");
    const TagRecordExtra byInterval = settings(1, 5, 1, 0, 0, 0);
};

TEST_F(ReplaceTavoPushedTagsTest, TheListedTagsArePushedWithExactlyTheirUses)
{
    // B is left out, so it stays unpushed, and 9.9.9 matches no tag.
    model.ReplaceTavoPushedTags({pushed("1.0.0", byControl), pushed("1.0.2", byInterval), pushed("9.9.9", byInterval)});
    EXPECT_EQ(tag(1).PublishToTavo, 1);
    EXPECT_EQ(tag(1).Tavo, byControl);
    EXPECT_EQ(tag(2).PublishToTavo, 0);
    EXPECT_EQ(tag(3).Tavo, byInterval);
    // Each pushed tag gets one TavoTagLink use, and the trigger gets a TavoControlTagLink use
    // carrying its follower's position, 1 for A.
    EXPECT_EQ(tag(1).RelatedServices, Links({{ServiceId::TavoTagLink, 0}}));
    EXPECT_EQ(tag(3).RelatedServices, Links({{ServiceId::TavoTagLink, 0}}));
    EXPECT_EQ(tag(0).RelatedServices, Links({{ServiceId::TavoControlTagLink, 1}}));

    // Replaced again: A leaves, B follows the trigger; the trigger's use follows the position.
    model.ReplaceTavoPushedTags({pushed("1.0.1", byControl), pushed("1.0.2", byInterval)});
    // A has left the list, so its push flag, settings and uses are all cleared.
    EXPECT_EQ(tag(1).PublishToTavo, 0);
    EXPECT_EQ(tag(1).Tavo, TagRecordExtra{});
    EXPECT_TRUE(tag(1).RelatedServices.empty());
    EXPECT_EQ(tag(2).RelatedServices, Links({{ServiceId::TavoTagLink, 0}}));
    EXPECT_EQ(tag(3).RelatedServices, Links({{ServiceId::TavoTagLink, 0}}));
    EXPECT_EQ(tag(0).RelatedServices, Links({{ServiceId::TavoControlTagLink, 2}}));
}

TEST_F(ReplaceTavoPushedTagsTest, PushingTheSameTagsAgainKeepsEveryUseWhereItStands)
{
    const std::vector<TagRecord> same{pushed("1.0.0", byControl), pushed("1.0.1", byInterval)};
    model.ReplaceTavoPushedTags(same);
    // Uses another service took later: they stand after the TAVO ones.
    const TagServiceLink later = MakeIntPair(ServiceId::ModbusSlave, 0);
    for (const char* address : {"0.0.116.3", "1.0.0", "1.0.1"})
        model.AddTagServiceUse(address, later);
    std::vector<std::vector<TagServiceLink>> before;
    for (const TagRecord& tag : model.Tags)
        before.push_back(tag.RelatedServices);

    // An identical list leaves every use list exactly as it was, including the later ModbusSlave
    // uses and their order.
    model.ReplaceTavoPushedTags(same);
    for (size_t position = 0; position < model.Tags.size(); ++position)
        EXPECT_EQ(tag(position).RelatedServices, before[position]) << position;

    // B now follows the trigger instead: only the uses that change move.
    model.ReplaceTavoPushedTags({pushed("1.0.0", byInterval), pushed("1.0.1", byControl)});
    // A keeps its TAVO use ahead of the later one because only its settings changed.
    EXPECT_EQ(tag(1).RelatedServices, Links({{ServiceId::TavoTagLink, 0}, later}));
    // The trigger's use for A is removed, and the use for B at position 2 is appended after the
    // later one.
    EXPECT_EQ(tag(0).RelatedServices, Links({later, {ServiceId::TavoControlTagLink, 2}}));
}

TEST_F(ReplaceTavoPushedTagsTest, AnEmptyListClearsEveryPushAndEveryTavoUseStaleOnesIncluded)
{
    model.ReplaceTavoPushedTags({pushed("1.0.0", byControl), pushed("1.0.1", byInterval)});
    // As a file can leave them: uses of a tag no longer pushed, beside another service's use.
    model.AddTagServiceUse("1.0.2", {ServiceId::TavoTagLink, 0});
    model.AddTagServiceUse("0.0.116.3", {ServiceId::TavoControlTagLink, 3});
    model.AddTagServiceUse("1.0.2", {ServiceId::SnmpAgentLink2, 0});

    // The empty list also clears the TavoTagLink on C and the trigger's use at position 3, even
    // though no push created them.
    model.ReplaceTavoPushedTags({});
    for (size_t position = 0; position < model.Tags.size(); ++position) {
        EXPECT_EQ(tag(position).PublishToTavo, 0) << position;
        EXPECT_EQ(tag(position).Tavo, TagRecordExtra{}) << position;
    }
    EXPECT_TRUE(tag(0).RelatedServices.empty());
    EXPECT_EQ(tag(3).RelatedServices, Links({{ServiceId::SnmpAgentLink2, 0}})) << "other services keep theirs";
}
