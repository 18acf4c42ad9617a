#pragma once

// A bar or a group of bars that the "Toolbars" menu shows and hides.
class Showable {
public:
    virtual ~Showable() = default;
    // Shows it when hidden, hides it when shown.
    virtual void toggleVisible() = 0;
    // Whether the user asked to see it (independent of the main window
    // being on screen).
    virtual bool isVisible() const = 0;
};
