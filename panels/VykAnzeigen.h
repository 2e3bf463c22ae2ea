#ifndef VYKANZEIGEN_H
#define VYKANZEIGEN_H

#include <QDialog>

// The function-key pad. For now an empty dialog.
class VykAnzeigen : public QDialog
{
    Q_OBJECT
public:
    explicit VykAnzeigen(QWidget* parent = nullptr);
};

#endif
