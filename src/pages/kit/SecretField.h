#pragma once
// Passwords and PINs are kept in their single-byte form, which holds characters 1-255 only: a
// page that takes one refuses any other character before it is stored.

#include <QString>

inline constexpr unsigned kStringSecretCharacter = 9980; // label, character, its code

// The message line that names the first character of the secret its stored form cannot keep;
// empty when every character fits.
QString SecretCharacterLine(const QString& secret, const QString& label);
