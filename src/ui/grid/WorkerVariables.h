#pragma once

#include "document/expression/OperationalResult.h"
#include "grid/message/WorkerInfo.h"

// The names a worker filter expression reads, with the worker's values as
// texts: WID, JOB, CORE, ORG, EXIP, INIP, CPU, RAM, INOPS, FLOPS, BIP,
// BPORT, VM ("Yes" or "No"), OS, DES.
VariableTable workerVariables(const tarn::client::WorkerInfo& worker);
