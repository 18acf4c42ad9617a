#pragma once

#include "support/FakeDocumentHost.h"

#include <functional>
#include <vector>

// A document host for window tests: records like FakeDocumentHost and hands
// every update hint to the views under test, in the order they were added.
class ViewTestHost : public FakeDocumentHost {
public:
    void notifyViews(const UpdateHint& hint) override
    {
        FakeDocumentHost::notifyViews(hint);
        for (const auto& view : views)
            view(hint);
    }

    std::vector<std::function<void(const UpdateHint&)>> views;
};
