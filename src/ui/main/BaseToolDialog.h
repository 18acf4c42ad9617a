#pragma once

#include "config/SettingsIni.h"

#include <QWidget>

class QVBoxLayout;

// The four tool windows of the main frame, in the order they are created.
enum class ToolWindow { NodeInformation, Console, Tag, Replay };

// A floating tool window beside the main window. It floats on its own (no
// parent window), keeps its rectangle in "EditorSettings.ini" and starts
// hidden; the parts that fill it hand it their widget.
class BaseToolDialog : public QWidget {
    Q_OBJECT
public:
    struct Definition {
        const char* className;
        const char* title;
        const char* section;
        int left, top, width, height;
        // A small-caption window kept above ordinary windows.
        bool toolWindow;
    };

    static const Definition& definition(ToolWindow window);

    // rect holds the window's four values and must outlive it.
    BaseToolDialog(const Definition& definition, SettingsIni::ToolWindowRect& rect);

    // Places the window at its stored rectangle; done once.
    void create();
    // Shows the window and remembers that the user wants it.
    void showWindow();
    // The default rectangle, stored and applied.
    void resetPlacement();
    // The user asked to see it and has not closed it since.
    bool isMarkedShown() const { return shown_; }
    bool isCreated() const { return created_; }

    // Puts the content in the window (replacing an earlier one, which is deleted).
    void setContentWidget(QWidget* content);
    QWidget* contentWidget() const { return content_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Left and top are the frame's position (what move() takes); width and
    // height the size inside the frame (what resize() takes), so a stored
    // rectangle puts the window back exactly where it was.
    void storeGeometry();
    void place(int left, int top, int width, int height);

    const Definition& definition_;
    SettingsIni::ToolWindowRect& rect_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    bool shown_ = false;
    bool created_ = false;
};
