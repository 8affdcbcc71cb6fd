#pragma once
// Words from outside the program (a controller's module name or version, a resource or file name)
// set among the program's own words. A direction control in such a word (an override, embedding,
// isolate or mark) or a right-to-left letter would otherwise reorder the text around it: after a
// name that starts with U+202E, "PID:0" reads "0:DIP" and the version "1.0" reads "0.1".

#include <QString>
#include <QStringView>

// The word isolated from the text around it (U+2068 ... U+2069, each of its lines), with every
// direction control that does not pair up inside it shown as a visible mark ("[U+202E]"). A word
// that cannot change any direction (no such control, no right-to-left letter) is returned as it is.
QString IsolatedWord(QStringView word);

// The text with each direction control that does not pair up within its line, and each mark that
// stands outside an isolate, shown as a visible mark. What a widget shows of a text that may hold
// outside words: one set in without IsolatedWord still cannot turn the rest of its line.
QString WithDirectionControlsShown(QStringView text);
