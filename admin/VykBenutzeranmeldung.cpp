/*
 * Sets up the login dialog at a fixed size; its button only accepts the dialog.
 */
#include "VykBenutzeranmeldung.h"

VykBenutzeranmeldung::VykBenutzeranmeldung(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    setFixedSize(size());
    connect(ui.pushButtonAnmelden, &QPushButton::clicked, this, &QDialog::accept);
}

VykBenutzeranmeldung::~VykBenutzeranmeldung() = default;
