// A password is stored in one form, one byte per character, in files of every version: "9FE0" is
// "Ã¼" and was read as "ü" where its bytes spell UTF-8. A stored value that is no scrambled form
// is refused by name, and a password the file cannot keep is not saved.
#include "ProjectFrameFixture.h"

#include "ResultCodes.h"

namespace {

const QString kTypedPassword = QStringLiteral("Ã¼"); // as typed on the SMTP Servers page

class StoredSecretForm : public ProjectFrameTest {
protected:
    void SetUp() override
    {
        ProjectFrameTest::SetUp();
        CDataCenter model;
        BuildProject(model, QStringLiteral("ulTEK 2300-C-T"));
        SMTP_SERVER_SETTINGS server;
        server.Name = QStringLiteral("Mail");
        server.Account = QStringLiteral("plant");
        server.Password = kTypedPassword;
        model.SmtpServers.push_back(server);
        saved_ = SavedText(model, QStringLiteral("saved.pelx"));
        ASSERT_FALSE(saved_.isEmpty());
    }

    // The saved file as one of that configuration version whose server password holds the hex.
    QByteArray FileWith(const char* version, const char* hex) const
    {
        QByteArray text = WithAttribute(saved_, "Project", "ConfigVersion", version);
        const QByteArray stored = "<Password Result=\"9FE0\"";
        EXPECT_EQ(text.count(stored), 1);
        return text.replace(stored, "<Password Result=\"" + QByteArray(hex) + "\"");
    }

    // Opens the text; the refusal of the load in *refusal.
    int Open(CDataCenter& model, const QByteArray& text, QString* refusal = nullptr)
    {
        const QString path = Path(QStringLiteral("opened%1.pelx").arg(++opened_));
        WriteBytes(path, text);
        CProjectLoader loader(model);
        const int result = loader.LoadProject(path, 0);
        if (refusal)
            *refusal = loader.Refusal();
        return result;
    }

    QByteArray saved_;
    int opened_ = 0;
};

TEST_F(StoredSecretForm, EveryVersionKeepsOneBytePerCharacter)
{
    EXPECT_TRUE(saved_.contains("ConfigVersion=\"1.9.0\""));
    EXPECT_TRUE(saved_.contains("<Password Result=\"9FE0\""));
    const struct {
        const char* version;
        const char* hex;
        QString password;
    } cases[] = {
        {"1.9.0", "9FE0", kTypedPassword}, // its bytes spell "ü" in UTF-8
        {"1.8.2", "9FE0", kTypedPassword}, // an older file: the same form
        {"1.9.0", "0C3D9FC3", QStringLiteral("PaÃ\u009F")}, // "Paß" in UTF-8
        {"1.9.0", "0C3D83", QStringLiteral("Paß")},
        {"1.8.2", "A0", QStringLiteral("ü")},
        {"1.9.0", "", QString()},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.version) + " " + c.hex;
        CDataCenter model;
        ASSERT_EQ(Open(model, FileWith(c.version, c.hex)), kS_OK) << label;
        ASSERT_EQ(model.SmtpServers.size(), 1u) << label;
        EXPECT_EQ(model.SmtpServers[0].Password, c.password) << label;
        const QByteArray resaved = SavedText(model, QStringLiteral("resaved.pelx"));
        EXPECT_TRUE(resaved.contains("ConfigVersion=\"1.9.0\"")) << label;
        EXPECT_TRUE(resaved.contains("<Password Result=\"" + QByteArray(c.hex) + "\"")) << label;
    }
}

TEST_F(StoredSecretForm, AValueThatIsNoStoredFormIsRefusedByName)
{
    // Not hex, an odd digit, a blank, the zero character ('\' is stored as 00, never as 5C).
    for (const char* hex : {"ZZ", "123", "9FE", "9F E0", "5C"}) {
        for (const char* version : {"1.9.0", "1.8.2"}) {
            const std::string label = std::string(version) + " " + hex;
            CDataCenter model;
            QString refusal;
            EXPECT_EQ(Open(model, FileWith(version, hex), &refusal), kE_FAIL) << label;
            EXPECT_TRUE(refusal.contains(QStringLiteral("Set_0/Password holds \"%1\"").arg(QLatin1String(hex))))
                << label << ": " << refusal.toStdString();
            EXPECT_TRUE(model.SmtpServers.empty()) << label;
        }
    }
}

// The one-byte form has no room for "€": the save is refused by name and the file stays as it was.
TEST_F(StoredSecretForm, APasswordWithoutSingleByteFormIsNotSaved)
{
    CDataCenter model;
    ASSERT_EQ(Open(model, saved_), kS_OK);
    ASSERT_EQ(model.SmtpServers.size(), 1u);
    model.SmtpServers[0].Password = QStringLiteral("€");
    const QString path = Path(QStringLiteral("kept.pelx"));
    WriteBytes(path, saved_);
    const SaveResult saved = model.SaveProject(path);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.Reason().contains(QStringLiteral("Set_0/Password: the character \"€\" (U+20AC)")))
        << saved.Reason().toStdString();
    EXPECT_EQ(ReadBytes(path), saved_);
}

} // namespace
