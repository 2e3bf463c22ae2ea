/*
 * Limits what a description cell accepts. An editable delegate hands out a frameless line edit
 * whose length cap and validator keep out ";" and overlong text, and every value written back to
 * the model first passes through BeschreibungsDatei::Bereinigt.
 */
#include "BeschreibungsDelegate.h"

#include "dateien/BeschreibungsDatei.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

BeschreibungsDelegate::BeschreibungsDelegate(bool bearbeitbar, QObject* parent)
    : QStyledItemDelegate(parent), mBearbeitbar(bearbeitbar)
{
}

QWidget* BeschreibungsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                             const QModelIndex&) const
{
    // With no editor returned, the view has nothing to edit with, so cells of this delegate stay
    // read-only.
    if (!mBearbeitbar)
        return nullptr;
    auto* e = new QLineEdit(parent);
    e->setFrame(false);
    e->setMaxLength(BeschreibungsDatei::MaxTextLaenge);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), e));
    return e;
}

void BeschreibungsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = qobject_cast<QLineEdit*>(editor);
    if (!e)
        return;
    model->setData(index, BeschreibungsDatei::Bereinigt(e->text()), Qt::EditRole);
}
