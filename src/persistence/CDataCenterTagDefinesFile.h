#pragma once
// The C header of tag defines: one "#define RTU_<name> <quoted name>" line per tag.

#include <QString>
#include <QStringList>

// The line of one tag, CR LF included, with the macro "RTU_<macroName>". '"', '\' and control
// characters are escaped inside the quoted name.
QString MakeTagDefineLine(const QString& tagName, const QString& macroName);
// The same with the macro made of the tag name alone (TagMacroName).
QString MakeTagDefineLine(const QString& tagName);
// The tag name with every character that cannot stand in a macro name made '_'.
QString TagMacroName(const QString& tagName);
// The macro names of one header's tags, in their order. Names that differ only in characters
// made '_' ("Pump-1", "Pump.1") would define one macro twice with two values: a name already
// fit for a macro keeps it, and each other one that meets a macro taken gets the first free
// "_2", "_3" ... after it. A name met twice keeps its one macro (the two lines are the same).
QStringList TagMacroNames(const QStringList& tagNames);
