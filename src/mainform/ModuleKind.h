#pragma once
// What kind of module a model number is, as its module template names it in its heading comment:
// "41M-2116-T: 16-channel digital input, 24 VDC". Lists the user chooses a module from show it.

#include <QString>

// The kind the module's template names; empty when there is no template or it names none.
QString ModuleKindOf(const QString& module);
// The module's entry in a list to choose from: its model number with its kind (string 9953), or
// the model number alone when the kind is not known.
QString ModuleChoiceText(const QString& module);
