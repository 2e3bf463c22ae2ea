#ifndef BENUTZERRECHTEVERGABE_H
#define BENUTZERRECHTEVERGABE_H

#include "ui_BenutzerrechteVergabe.h"

#include <QDialog>

// The rights dialog: one check box per right of the manager and of the panel
// program. The status window fills and reads the boxes.
class BenutzerrechteVergabe : public QDialog
{
    Q_OBJECT
public:
    explicit BenutzerrechteVergabe(QWidget* parent = nullptr);
    ~BenutzerrechteVergabe() override;

    Ui::BenutzerrechteVergabe ui;
};

#endif
