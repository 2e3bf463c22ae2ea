/*
 * Builds the rights dialog from its form at the form's own fixed size; OK only accepts it, and the
 * caller reads the boxes.
 */
#include "BenutzerrechteVergabe.h"

BenutzerrechteVergabe::BenutzerrechteVergabe(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    setFixedSize(size());
    connect(ui.pushButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

BenutzerrechteVergabe::~BenutzerrechteVergabe() = default;
