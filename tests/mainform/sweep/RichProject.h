#pragma once
// The rich project the page sweep is run on: the largest controller with every slot taken and
// every service filled (Modbus master and slave, DNP3 points, SNMP agent tags, TAVO, e-mail, SMS
// and trap alarms, data logging and high-speed logging). Its tags carry what a reader of the file
// gives them, so the file it writes is the file a save of it writes again.
// Its Modbus master devices are FullServiceModel's, which the master's pages would not write here:
// the serial devices name ports of slot 2, where this project has no serial module, so the page
// shows them with no port chosen (and refuses Add and Modify until one is); the commands on the
// coil and discrete-input functions (0-2) keep the register layout (a total of 16 for eight tags
// that take 32 coils each; "1.0.0" is also a bit tag of slot 1), so the command editor lays none
// of their tags out and refuses Modify with the total's range, not with the empty tag list.

#include <QString>

class CDataCenter;

// Builds it into an empty model; false when a template is missing.
bool BuildRichProject(CDataCenter& model);
// Builds it and saves it at the path; false when that fails.
bool WriteRichProject(const QString& path);
