#ifndef BESCHREIBUNGSDELEGATE_H
#define BESCHREIBUNGSDELEGATE_H

#include <QStyledItemDelegate>

// Editor of a description cell: one line, no ";" and no longer than a line
// of the description file can carry. Read-only columns get no editor.
class BeschreibungsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    BeschreibungsDelegate(bool bearbeitbar, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    bool mBearbeitbar;
};

#endif
