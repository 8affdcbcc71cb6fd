// Values the project file gained later (the SMTP servers, a DNP3 master's unsolicited time-out,
// the analog deadband mode and its fraction) are written only when they differ from their
// defaults, so files without them keep their bytes, and hostile values read as the defaults (a
// deadband past every 32-bit real as the largest one).
#include "ServiceFileTestSupport.h"

#include "ResultCodes.h"
#include "ServiceFileValues.h"

#include <limits>

namespace {

namespace Names = ServiceXml::ServiceConfiguration;
// Both paths are relative to the saved Dnp3Outstation element.
const QString kAnalogPoint = QStringLiteral("AnalogInput/Tag_0/EventCondition/AIDeadband");
const QString kFirstMasterAdvanced = QStringLiteral("Set_0/AdvancedSetting");

// The element at a path of direct children.
IXMLElement* At(IXMLElement* element, const QString& path)
{
    // Once a name is missing, element stays null for every later name. For example,
    // "Set_0/AdvancedSetting" with no Set_0 gives nullptr rather than a crash.
    for (const QString& name : path.split(u'/')) {
        element = element ? ServiceFile::DirectChild(element, name) : nullptr;
    }
    return element;
}

class OptionalServiceValues : public ServiceFileTest {
protected:
    void SetUp() override
    {
        ServiceFileTest::SetUp();
        // DNP3 support is switched on so the Dnp3Outstation element is saved. The one point added
        // here is the one kAnalogPoint reaches. Its DeadbandInteger of 30 is not the default.
        model.Dnp3Supported = 1;
        DNP3_POINT_SETTINGS point;
        point.ResourceID = QStringLiteral("0.1.2");
        point.DeadbandInteger = 30;
        model.Dnp3Groups[2].Points.append(point);
    }
    // Point() and Master() use front(), so they need the point added in SetUp and at least one
    // master in the model.
    DNP3_POINT_SETTINGS& Point() { return model.Dnp3Groups[2].Points.front(); }
    DNP3_MASTER_ITEM_SETTINGS& Master() { return model.Dnp3Outstation.Masters.front(); }

    CDataCenter model;
};

TEST_F(OptionalServiceValues, DefaultsAddNothingToTheFile)
{
    // The tests rely on the time-out starting at its default, which is why the unset file must
    // leave it out.
    ASSERT_EQ(Master().UnsolicitedTimeout, Master().UnsoliciteTimeoutValue.defaultValue);
    EXPECT_EQ(ChildNames(SavedServiceElement(model, Names::Alarm)), (QStringList{"Email", "SMS", "SNMPTrap"}));
    IXMLElement* dnp3 = SavedServiceElement(model, Names::Dnp3Outstation);
    EXPECT_FALSE(ChildNames(At(dnp3, kFirstMasterAdvanced)).contains("UnsolicitedTimeout"));
    IXMLElement* deadband = At(dnp3, kAnalogPoint);
    ASSERT_NE(deadband, nullptr);
    // An absent attribute is expected to read as "<missing>".
    EXPECT_EQ(AttributeOf(deadband, "DeviationType"), "<missing>");
    EXPECT_EQ(AttributeOf(deadband, "DeadbandFloat"), "<missing>");
}

TEST_F(OptionalServiceValues, SetValuesAreWrittenBesideTheirNeighbours)
{
    Master().UnsolicitedTimeout = 7;
    Point().DeviationType = 1;
    Point().DeadbandFloat = 0.1f;
    SMTP_SERVER_SETTINGS server;
    server.Name = QStringLiteral("Plant mail");
    model.SmtpServers.push_back(server);

    EXPECT_EQ(ChildNames(SavedServiceElement(model, Names::Alarm)),
              (QStringList{"Email", "SMS", "SNMPTrap", "SMTPServer"}));
    IXMLElement* dnp3 = SavedServiceElement(model, Names::Dnp3Outstation);
    const QStringList advanced = ChildNames(At(dnp3, kFirstMasterAdvanced));
    // The time-out must come directly before UnsolicitedHoldingTime, not at the end of the
    // element.
    EXPECT_EQ(advanced.indexOf("UnsolicitedTimeout") + 1, advanced.indexOf("UnsolicitedHoldingTime"));
    EXPECT_EQ(ResultOf(At(dnp3, kFirstMasterAdvanced), "UnsolicitedTimeout"), "7");
    EXPECT_EQ(AttributeOf(At(dnp3, kAnalogPoint), "DeviationType"), "1");
    EXPECT_EQ(AttributeOf(At(dnp3, kAnalogPoint), "DeadbandFloat"), "0.1") << "the shortest exact text";
}

TEST_F(OptionalServiceValues, HostileValuesReadAsDefaults)
{
    Master().UnsolicitedTimeout = 7;
    Point().DeviationType = 1;
    Point().DeadbandFloat = 2.5f;
    SMTP_SERVER_SETTINGS server;
    server.Name = QStringLiteral("Plant mail");
    server.Port = 2525;
    model.SmtpServers.push_back(server);
    // Saved with non-default values, so each hostile edit below finds its text and replaces it in
    // place.
    QByteArray file = ReadBytes(SaveServices(model, QStringLiteral("good.pelx")));
    struct Edit {
        const char* from;
        const char* to;
    };
    for (const Edit& edit :
         {Edit{"DeviationType=\"1\"", "DeviationType=\"7\""}, Edit{"DeadbandFloat=\"2.5\"", "DeadbandFloat=\"1e300\""},
          Edit{"<UnsolicitedTimeout Result=\"7\"", "<UnsolicitedTimeout Result=\"70000\""},
          Edit{"<Port Result=\"2525\"", "<Port Result=\"0\""}}) {
        // Stops the case if the saved text lacks this fragment, since a replace that found nothing
        // would leave the file valid.
        ASSERT_TRUE(file.contains(edit.from)) << edit.from;
        file.replace(edit.from, edit.to);
    }
    const QString path = PathOf(QStringLiteral("hostile.pelx"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    CDataCenter reopened;
    // DNP3 support is set before opening, as in SetUp, so the reader reads the DNP3 part back.
    FullServiceModel::PrepareForOpening(reopened);
    reopened.Dnp3Supported = 1;
    ASSERT_EQ(OpenServices(reopened, path), kS_OK);
    const DNP3_POINT_SETTINGS& point = reopened.Dnp3Groups[2].Points.front();
    // The out-of-range 7 reads back as 0.
    EXPECT_EQ(point.DeviationType, 0);
    // Past every 32-bit real: the largest one, as every real of the file is read (it was 0 here).
    EXPECT_EQ(point.DeadbandFloat, std::numeric_limits<float>::max());
    const DNP3_MASTER_ITEM_SETTINGS& master = reopened.Dnp3Outstation.Masters.front();
    EXPECT_EQ(master.UnsolicitedTimeout, master.UnsoliciteTimeoutValue.defaultValue);
    ASSERT_EQ(reopened.SmtpServers.size(), 1u);
    EXPECT_EQ(reopened.SmtpServers[0].Name, "Plant mail");
    // A port of 0 reads back as the port's default, while the server itself and its name are kept.
    EXPECT_EQ(reopened.SmtpServers[0].Port, reopened.SmtpServers[0].PortValue.defaultValue);
}

} // namespace
