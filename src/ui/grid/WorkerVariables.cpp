/*
 * Builds the table of variables that a worker filter expression reads. Numbers become decimal
 * text, JOB is the size of the worker's job list, and the virtual-machine flag becomes Yes or No.
 */
#include "ui/grid/WorkerVariables.h"

VariableTable workerVariables(const tarn::client::WorkerInfo& worker)
{
    return {
        {"WID", std::to_string(worker.workerId)},
        {"JOB", std::to_string(worker.jobs.size())},
        {"CORE", std::to_string(worker.coreNumber)},
        {"ORG", worker.organization},
        {"EXIP", worker.externalIp},
        {"INIP", worker.internalIp},
        {"CPU", worker.cpuSpeed},
        {"RAM", worker.ramSize},
        {"INOPS", worker.intOps},
        {"FLOPS", worker.floatOps},
        {"BIP", worker.brokerIp},
        {"BPORT", worker.brokerPort},
        {"VM", worker.virtualMachine ? "Yes" : "No"},
        {"OS", worker.os},
        {"DES", worker.description},
    };
}
