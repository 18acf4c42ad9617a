#pragma once

#include "grid/JobOperationInterfaceExtension.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn::client {

// What the grid client's agent offers the rest of the program: the job
// operations of the search, and the session operations of the grid windows.
// Results are those of OperationInterface.
class OperationInterfaceExtension : public JobOperationInterfaceExtension {
public:
    virtual int login(const std::string& name, const std::string& password, const std::string& description)
        = 0;
    virtual int relogin() = 0;
    // Empties the worker and job lists and logs out.
    virtual int disconnect() = 0;
    virtual int askInfo() = 0;
    virtual int askInfo(const std::string& organization) = 0;
    virtual int askInfo(const std::vector<std::int32_t>& workerIds) = 0;
};

} // namespace tarn::client
