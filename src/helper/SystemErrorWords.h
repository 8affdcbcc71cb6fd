#pragma once
// The system's error number in words the user can act on ("the disk is full", "you may not write
// in the folder ..."), in the user's language. Every failed save, export and open says its reason
// through this one rule. Where it helps, the words name the folder or the character concerned,
// found by looking at the path when the words are made.

#include <QString>

// Whether the error came while reading a file or while writing one (a save makes a new name in the
// file's folder, so a refusal to write is the folder's).
enum class FileUse { Read, Write };

// Empty for 0.
QString SystemErrorWords(int error, FileUse use, const QString& path);

// Ids of the words, for the callers that say the same outside an error number.
inline constexpr unsigned kStringOldFileKept = 9552;
inline constexpr unsigned kStringPathOverSystemLimit = 9537;
inline constexpr unsigned kStringFileModeReadOnly = 9553;
