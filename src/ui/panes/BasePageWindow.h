#pragma once

#include <QWidget>

// A page of the tab pane: a plain child window; each page lays out its own
// controls when it is resized.
class BasePageWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};
