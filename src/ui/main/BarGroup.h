#pragma once

#include "ui/main/Showable.h"

#include <string>
#include <vector>

// A named group of bars, shown and hidden together.
class BarGroup : public Showable {
public:
    struct Member {
        std::string name;
        Showable* bar; // not owned
    };

    explicit BarGroup(std::string name)
        : name_(std::move(name))
    {
    }

    void add(const std::string& name, Showable& bar) { members_.push_back({name, &bar}); }

    // Hides every bar when all are visible; otherwise shows the hidden ones.
    void toggleVisible() override;
    // Every bar of the group is visible.
    bool isVisible() const override;

    const std::string& name() const { return name_; }
    const std::vector<Member>& members() const { return members_; }

private:
    std::string name_;
    std::vector<Member> members_;
};
