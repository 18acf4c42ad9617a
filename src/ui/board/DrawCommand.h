#pragma once

class QPainter;

// One step of painting the board view.
class DrawCommand {
public:
    virtual ~DrawCommand() = default;
    virtual void execute(QPainter& surface) = 0;
};

// A draw step that is a member function of a view.
template <class View> class DrawCommandImplementation : public DrawCommand {
public:
    using Step = void (View::*)(QPainter&);

    DrawCommandImplementation(View& view, Step step)
        : view_(view)
        , step_(step)
    {
    }

    void execute(QPainter& surface) override { (view_.*step_)(surface); }

private:
    View& view_;
    Step step_;
};
