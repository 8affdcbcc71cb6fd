// Real numbers of a file saved twice: a value beyond what the pages offer (a file from elsewhere)
// was cut to six digits by the first save, and a value made from it changed with the second.
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"
#include "TextConversion.h"

#include <pugixml.hpp>

#include <sstream>
#include <string>

namespace {

const QString kModel = QStringLiteral("ulTEK 4100-CPU35-C-T"); // every kind of channel module

// Values a float holds that six digits do not give back, and the ends of its range.
const char* const kValues[] = {"1234567",       "0.1234567",     "-16777215", "123456.789",
                               "3.4028235e+38", "1.1754944e-38", "1e-45"};

class RealValueResave : public ProjectFrameTest {
protected:
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, kModel);
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // The saved text with the value's "Result" set; empty when the file has no such value.
    QByteArray WithValue(const char* xpath, const char* value) const
    {
        pugi::xml_document document;
        if (!document.load_buffer(saved_.constData(), static_cast<size_t>(saved_.size())))
            return {};
        pugi::xml_attribute result = document.select_node(xpath).node().attribute("Result");
        if (!result)
            return {};
        result.set_value(value);
        std::ostringstream out;
        document.save(out);
        return QByteArray::fromStdString(out.str());
    }

    // Opens the text and saves it; empty when either fails.
    QByteArray Resaved(const QByteArray& text, const QString& name)
    {
        CDataCenter model;
        if (OpenText(model, text, 0) != kS_OK)
            return {};
        return SavedText(model, name);
    }

    static QString ValueIn(const QByteArray& text, const char* xpath)
    {
        pugi::xml_document document;
        document.load_buffer(text.constData(), static_cast<size_t>(text.size()));
        return QString::fromUtf8(document.select_node(xpath).node().attribute("Result").value());
    }

    QByteArray saved_;
};

TEST_F(RealValueResave, TheSecondSaveWritesTheBytesOfTheFirst)
{
    const struct {
        const char* label;
        const char* value; // XPath of the value element
        bool exact;        // kept as read, not at the page's decimals
    } fields[] = {
        {"first-on time", "(//Setting/DI/Set_0/FirstOnTime)[1]", true},
        {"thermocouple offset", "(//Setting/TC/Set_0/Offset)[1]", true},
        {"RTD offset", "(//Setting/RTD/Set_0/Offset)[1]", true},
        {"analog output offset", "(//Setting/AO/Set_0/Offset)[1]", false},
        {"analog output initial value", "(//Setting/AO/Set_0/InitialValue)[1]", false},
        {"analog output frequency", "(//Setting/AO/Set_0/Frequency)[1]", false},
        {"digital output frequency", "(//Setting/DIO/Set_0/Frequency)[1]", false},
        {"digital output duty cycle", "(//Setting/DIO/Set_0/DutyCycle)[1]", false},
    };
    for (const auto& field : fields) {
        for (const char* value : kValues) {
            const std::string label = std::string(field.label) + " " + value;
            const QByteArray edited = WithValue(field.value, value);
            ASSERT_FALSE(edited.isEmpty()) << label;
            const QByteArray first = Resaved(edited, QStringLiteral("first.pelx"));
            ASSERT_FALSE(first.isEmpty()) << label;
            EXPECT_TRUE(Resaved(first, QStringLiteral("second.pelx")) == first) << label;
            if (field.exact) {
                const float written = static_cast<float>(ParseLeadingDouble(ValueIn(first, field.value)));
                EXPECT_EQ(written, static_cast<float>(ParseLeadingDouble(QString::fromLatin1(value)))) << label;
            }
        }
    }
}

} // namespace
