#pragma once

#include <QTableView>
#include <QWidget>
#include <set>
#include <utility>
#include <vector>

class QVBoxLayout;

// What the job and worker windows share: a report list over a model, with
// full-row selection, column widths set once from the header texts (never
// recomputed per row), a context menu whose items show and hide columns,
// and the hidden columns kept in the per-user store under the window's
// section ("HiddenColumnIds"), read when the window opens and written when
// it closes.
class GridListWindow : public QWidget {
    Q_OBJECT
public:
    // menuItems: the context menu's captions with the column each toggles.
    GridListWindow(
        const QString& title, const QString& section, std::vector<std::pair<QString, int>> menuItems);

    QTableView& list() { return *list_; }
    const std::set<int>& hiddenColumns() const { return hidden_; }
    // Hides a shown column or shows a hidden one, as the menu does.
    void toggleColumn(int column);
    // The context menu's items, checked while their column is visible.
    const std::vector<std::pair<QString, int>>& menuItems() const { return menuItems_; }

protected:
    // Called once the model is set: widths from the header texts, hidden
    // columns from the store.
    void setUpColumns(const std::vector<int>& minimumCharacters);
    // Whether the column is shown now (not hidden by the user nor by the window).
    virtual bool columnShown(int column) const { return !hidden_.count(column); }
    // Hides or shows every column as columnShown says.
    void applyColumns();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QVBoxLayout* layout_;

private:
    void openMenu(const QPoint& position);

    QString section_;
    std::vector<std::pair<QString, int>> menuItems_;
    QTableView* list_;
    std::set<int> hidden_;
};
