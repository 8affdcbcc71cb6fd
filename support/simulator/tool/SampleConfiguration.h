#pragma once
// The sample project (samples/pump-station.pelx), built into the simulator program: the
// configuration a freshly started controller holds, as if it had been sent there last.

#include "SimByteWriter.h"

pelsim::Bytes SampleConfiguration();
