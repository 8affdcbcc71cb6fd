/*
 * Builds the refusal line naming a secret's first character without a single-byte form, or returns
 * empty when every character fits.
 */
#include "SecretField.h"

#include "Scramble.h"
#include "TextFormat.h"

QString SecretCharacterLine(const QString& secret, const QString& label)
{
    const std::optional<char32_t> character = FirstCharacterWithoutSingleByteForm(secret);
    if (!character)
        return {};
    return FormatLangString(kStringSecretCharacter, label, QString::fromUcs4(&*character, 1), quint32(*character)) +
           QStringLiteral("\r\n");
}
