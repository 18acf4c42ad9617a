#pragma once

#include "joblevel/JobLevelControl.h"
#include "ui/common/DocumentView.h"

#include <QWidget>
#include <functional>
#include <optional>

class CBaseEditorDoc;
class QLabel;
class QTableWidget;

// The content of the "Node Information Dialog" tool window: the job-level
// statistics of the current move (of the move above it when the current
// node heads a variation) as label and value rows, and below them one row
// per child position with its statistics and the move that leads there.
// It follows the document's current node and the run's new nodes while it
// is shown, asking the source (the last run's tables) afresh each time.
class NodeInformationDialog : public QWidget, public DocumentView {
    Q_OBJECT
public:
    using Source = std::function<std::optional<job_level::JobLevelControl::NodeReport>(BaseNode*)>;

    // The document must outlive the window.
    NodeInformationDialog(CBaseEditorDoc& document, Source source, QWidget* parent = nullptr);

    // Asks the source about the current node and shows the answer.
    void refresh();

    // DocumentView
    void onUpdate(const UpdateHint& hint) override;
    void currentNodeChanged(BaseNode* node) override;

    // The node whose statistics are shown; null when none are.
    BaseNode* shownNode() const { return shownNode_; }
    QTableWidget& statistics() const { return *statistics_; }
    QTableWidget& children() const { return *children_; }
    // What the window says when it shows no statistics.
    QString note() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showNothing(const QString& why);
    // The node the window describes for the current node.
    BaseNode* describedNode() const;

    CBaseEditorDoc& document_;
    Source source_;
    QLabel* title_;
    QTableWidget* statistics_;
    QTableWidget* children_;
    BaseNode* shownNode_ = nullptr;
};
